#pragma once

// The Material ink of a pressable surface: the hover, keyboard-focus and
// pressed state layers with their fades, and the ripple that spreads from a
// press.
//
// Ink holds that look for one surface and is moved by its owner, which says
// when the surface is hovered, focused or pressed and paints the ink in its
// paintEvent(), clipped to the surface's shape; the owner of several painted
// surfaces (the items of an open drop-down list) keeps one Ink for each.
// InkResponse drives an Ink from the events of a whole widget: widgets that
// react to the pointer own one and paint it in their paintEvent().
//
//     MyButton::MyButton(QWidget *parent) : QWidget(parent), m_ink(new toolkit::InkResponse(this)) {}
//     void MyButton::paintEvent(QPaintEvent *)
//     {
//         QPainter painter(this);
//         painter.setRenderHint(QPainter::Antialiasing);
//         m_ink->paint(painter, toolkit::stadium(rect()), toolkit::InkColors::fromTheme(toolkit::Theme::current()));
//     }
//
// InkResponse's host becomes a pressable: it takes keyboard focus by Tab (a
// click leaves the focus where it is) and shows the pointing-hand cursor
// while enabled. The focus layer shows while the keyboard focus came by Tab
// or Backtab; focus that a popup, the menu strip or another window takes and
// gives back (Qt::PopupFocusReason, Qt::MenuBarFocusReason or
// Qt::ActiveWindowFocusReason) comes back with the layer as it was.
//
// While the focus layer shows, the owner also paints Material's focus
// indicator with paintFocusRing(): a ring 3 px wide along the inside of the
// shape it gives, in a colour that stands out 3:1 or more from the ground
// around it (focusRingColor(); on a coloured bar, the bar's foreground), so
// that the keyboard's place can be seen from a distance.
//
// Return, the keypad's Enter and Space press InkResponse's focused host as a
// tap does: the pressed layer and a ripple from the centre while the key is
// held, the tap when it is released, once however long the key repeats. A
// button (QAbstractButton) is pressed and clicked as Space alone would;
// any other host hears activated() and does what its tap does.
//
// Timings: hover and focus layers fade in and out in 50 ms, the pressed layer
// in 200 ms; a ripple fades in over 75 ms and grows, with the ease curve, from
// 30 % of half the box diagonal to 5 px past it: over 1 s while held, within
// 225 ms once released, its centre moving from the press to the box centre;
// after release it fades out during the last 150 ms of 375 ms, a cancelled
// one (pointer released outside, widget disabled) within 75 ms. The ink
// moves on Qt's animation clock and asks for no frames once it is still.

#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QPointF>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QPainter;
class QWidget;

namespace toolkit {

struct ThemeData;

// The colours of the four ink layers.
struct InkColors
{
    QColor hover, focus, highlight, splash;

    // The theme's ink colours: list tiles, chips, menus, plain ink wells.
    static InkColors fromTheme(const ThemeData &theme);
    // The state layers of a Material 3 button: 8 % of its content colour on
    // hover, 10 % on focus and on press (highlight and ripple alike).
    static InkColors fromContentColor(const QColor &content);
};

// The width of the keyboard focus ring.
constexpr qreal kFocusRingWidth = 3;

// The colour of a keyboard focus ring on `ground`: the theme's primary
// colour where it stands out 4.5:1 or more from the ground, else black or
// white, whichever stands out more. A focus ring must stand out 3:1 at
// least; the margin keeps that at its soft edges and under a shadow that
// falls on the control (the first result under the search band's).
QColor focusRingColor(const ThemeData &theme, const QColor &ground);

// A rectangle with fully rounded ends (a circle when square): the shape of
// buttons.
QPainterPath stadium(const QRectF &box);

class Ink
{
public:
    // repaint is called at each frame while the ink moves.
    explicit Ink(std::function<void()> repaint);
    ~Ink();
    Ink(const Ink &) = delete;
    Ink &operator=(const Ink &) = delete;

    void setHovered(bool hovered);
    void setFocused(bool focused);
    // The pressed layer, and a ripple from position (in the coordinates of
    // the shape painted).
    void press(const QPointF &position);
    // Ends the press: a confirmed ripple spreads over the whole shape as it
    // fades, any other fades at once.
    void release(bool confirmed);
    bool isPressed() const { return m_pressed; }

    // Paints the state layers and ripples inside shape.
    void paint(QPainter &painter, const QPainterPath &shape, const InkColors &colors) const;
    // Paints the focus ring in color along the inside of shape, a band
    // kFocusRingWidth wide, shown and faded with the focus layer; the owner
    // paints it after its own content, so nothing of the surface covers it.
    void paintFocusRing(QPainter &painter, const QPainterPath &shape, const QColor &color) const;

private:
    // A value moving linearly towards 0 or 1 at 1/duration per millisecond.
    class Fade
    {
    public:
        explicit Fade(int durationMs);
        void setTarget(bool on, qint64 now);
        qreal value(qint64 now) const;
        bool isMoving(qint64 now) const;

    private:
        int m_duration;
        bool m_on = false;
        qreal m_from = 0;
        qint64 m_since = 0;
    };

    struct Ripple
    {
        QPointF origin;
        qint64 start = 0;
        qint64 confirmedAt = -1;   // release time; -1 while held
        qreal radiusAtConfirm = 0; // growth fraction at release
        qint64 fadeStart = -1;     // -1 until released or cancelled
        int fadeDuration = 0;
        qreal radiusFraction(qint64 now) const;
        qreal alpha(qint64 now) const; // 0..1
        bool isDone(qint64 now) const;
        bool isMoving(qint64 now) const; // a held one stands once grown
    };

    class Clock;

    qint64 now() const;
    void animate();
    bool isAnimating() const;

    std::function<void()> m_repaint;
    std::unique_ptr<Clock> m_clock;
    bool m_pressed = false;
    Fade m_hover{50};
    Fade m_focus{50};
    Fade m_highlight{200};
    std::vector<Ripple> m_ripples;
};

class InkResponse : public QObject
{
    Q_OBJECT

public:
    // Watches `host` (hover, keyboard focus, left-button presses, enabling).
    explicit InkResponse(QWidget *host);

    // Paints the state layers and ripples inside `shape` (host coordinates).
    void paint(QPainter &painter, const QPainterPath &shape, const InkColors &colors) const
    {
        m_ink.paint(painter, shape, colors);
    }
    void paintFocusRing(QPainter &painter, const QPainterPath &shape, const QColor &color) const
    {
        m_ink.paintFocusRing(painter, shape, color);
    }

    // Whether the pointer is over the host, it has keyboard focus, or is pressed.
    bool isHovered() const { return m_hovered; }
    bool hasKeyboardFocus() const { return m_focused; }
    bool isPressed() const { return m_ink.isPressed(); }

    // Ends a press without confirming it: the pressed layer fades and the
    // ripple is cancelled (a long press that took over the gesture).
    void cancelPress();

signals:
    // Return, Enter or Space was pressed and released on a host that is no
    // button.
    void activated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Return, Enter and Space; true when the ink took the event.
    bool keyEvent(QKeyEvent *event);
    void release(bool confirmed);

    QWidget *m_host;
    Ink m_ink;
    bool m_hovered = false;
    bool m_focused = false;
    bool m_litWhileAway = false;  // lit as the focus last left, and it left for a popup or another window
    int m_pressKey = 0;           // the key that holds the press down; 0 for none
    bool m_forwardingKey = false; // a button hears a press key as Space
};

} // namespace toolkit
