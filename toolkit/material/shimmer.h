#pragma once

// Draws a child through a moving gradient: the child's pixels keep their
// coverage but take the colours of a horizontal gradient base → highlight →
// base, three times the child's width, that sweeps from left to right once
// per period, without end. Use it for a hint that should catch the eye
// without moving its content (the help panel's "Search from …" line).
//
//     auto *line = new QWidget;  // an arrow and a label in a row
//     auto *shimmer = new toolkit::Shimmer(line, Qt::black, toolkit::withAlpha(Qt::black, 66));
//     shimmer->setColors(...);   // when the theme's brightness changes
//
// At phase p (0..1 over the period) the gradient spans [dx − w, dx + 2w]
// with dx = −w + 2w·p, where w is the child's width.
//
// The sweep runs on Qt's animation clock while the shimmer is shown, with
// as many frames a second as its colours need to look smooth (about 21 for
// black to black at alpha 66 over 3 s). A frame repaints the child's
// rectangle only, from a picture of the child taken once and taken again
// when the child or a widget inside it is laid out, resized, shown, hidden
// or restyled (a label given a new text asks for a layout, as does any
// widget whose size hint may change). A child that changes its look in
// another way calls refresh().

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace toolkit {

class ShimmerEffect;

class Shimmer : public QWidget
{
    Q_OBJECT

public:
    Shimmer(QWidget *child, const QColor &base, const QColor &highlight, QWidget *parent = nullptr);

    void setColors(const QColor &base, const QColor &highlight);
    QColor baseColor() const { return m_base; }
    QColor highlightColor() const { return m_highlight; }
    void setPeriod(int milliseconds);
    int period() const;
    QWidget *child() const { return m_child; }

    // The sweep's phase now, 0..1; setPhase() stops the sweep at a phase
    // (for still pictures), resume() restarts it.
    qreal phase() const;
    void setPhase(qreal phase);
    void resume();

    // Takes the picture of the child again.
    void refresh();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void watch(QObject *object);
    // The time between two frames: as long as the gradient takes to move
    // any pixel's colour by a step too small to see.
    int frameMs() const;
    // Repaints when the sweep has moved on by a frame.
    void advance();

    QWidget *m_child;
    ShimmerEffect *m_effect;
    QVariantAnimation *m_sweep;
    QColor m_base;
    QColor m_highlight;
    qreal m_stoppedPhase = -1;
    int m_shownFrame = -1;
};

} // namespace toolkit
