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

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QGraphicsEffect;

namespace toolkit {

class Shimmer : public QWidget
{
    Q_OBJECT

public:
    Shimmer(QWidget *child, const QColor &base, const QColor &highlight, QWidget *parent = nullptr);

    void setColors(const QColor &base, const QColor &highlight);
    QColor baseColor() const { return m_base; }
    QColor highlightColor() const { return m_highlight; }
    void setPeriod(int milliseconds);
    int period() const { return m_periodMs; }
    QWidget *child() const { return m_child; }

    // The sweep's phase now, 0..1; setPhase() stops the sweep at a phase
    // (for still pictures), resume() restarts it.
    qreal phase() const;
    void setPhase(qreal phase);
    void resume();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend class ShimmerEffect;

    QWidget *m_child;
    QColor m_base;
    QColor m_highlight;
    int m_periodMs = 3000;
    QElapsedTimer m_clock;
    QTimer m_ticker;
    qreal m_stoppedPhase = -1;
};

} // namespace toolkit
