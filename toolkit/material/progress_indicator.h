#pragma once

// The Material circular progress indicator, indeterminate: a 4 px arc in the
// theme's primary colour, square-ended, on a 36×36 circle (stroke centred on
// its edge), no track. Per 1333 ms cycle the head advances 270° during the
// first half (fastOutSlowIn) and the tail catches up during the second half;
// the whole turns once per 2222 ms and advances 90° more per cycle. Use it wherever
// a page waits for its first data; it animates, on Qt's animation clock,
// only while visible.
//
//     auto *spinner = new toolkit::CircularProgressIndicator;
//     layout->addWidget(spinner, 0, Qt::AlignCenter);

#include <QWidget>

class QVariantAnimation;

namespace toolkit {

class CircularProgressIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit CircularProgressIndicator(QWidget *parent = nullptr);

    // The arc at `elapsedMs` since the start: start angle and sweep in
    // degrees, clockwise from 12 o'clock.
    struct Arc
    {
        qreal startDegrees;
        qreal sweepDegrees;
    };
    static Arc arcAt(qint64 elapsedMs);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_spin; // its time is the arc's
};

} // namespace toolkit
