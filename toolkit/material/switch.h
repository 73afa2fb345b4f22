#pragma once

// The Material 3 switch, a controlled on/off control: it shows value() and,
// when the user clicks it (or presses Space on it), emits changed() with the
// opposite position without moving; its owner answers with setValue(),
// which slides the thumb over. 60×40: a 52×32 track (radius 16) with a
// 2 px outline while off, a thumb of 16 px off and 24 px on (28 while
// pressed, a 34×22 pill mid-travel), and a 20 px overlay circle around the
// thumb on hover (8 %), focus and press (10 %) of primary (on) or onSurface
// (off). Toggle motion 300 ms: position easeOutBack, colours easeOut/easeIn.
// The theme's switchThumbColor and switchTrackColor, when set, colour the
// thumb and track in every state.
//
//     auto *toggle = new toolkit::Switch;
//     toggle->setValue(isDark);
//     connect(toggle, &toolkit::Switch::changed, this, [=](bool on) {
//         onChanged(on);
//         toggle->setValue(on);
//     });

#include <QAbstractButton>

namespace toolkit {

class InkResponse;
class Motion;

class Switch : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr QSize kSize{60, 40};

    explicit Switch(QWidget *parent = nullptr);

    bool value() const { return m_value; }
    // Shows `value`, moving the thumb over 300 ms while visible.
    void setValue(bool value);

    // What is drawn now (for tests and still pictures): the track and thumb
    // colours and the thumb's box, in widget coordinates.
    QColor trackColor() const;
    QColor thumbColor() const;
    QRectF thumbRect() const;
    // The thumb's size at `progress` (0..1) of a toggle, pressed or not aside.
    static QSizeF thumbSizeAt(qreal progress, bool turningOn);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void changed(bool value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal progress() const; // 0..1 of the running toggle; 1 when settled
    qreal position() const; // 0 off … 1 on, with the overshoot of the curve
    qreal colorPosition() const;
    QSizeF thumbSize() const;
    void setPressed(bool pressed);

    InkResponse *m_ink;
    bool m_value = false;
    bool m_pressed = false;
    Motion *m_toggle; // 0..1 of the running toggle, linear; 1 when settled
    Motion *m_press;  // 0..1 since the last press or release, linear
};

} // namespace toolkit
