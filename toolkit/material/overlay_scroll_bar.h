#pragma once

// The vertical scroll bar of a view whose items fill its whole width: a thin
// Material thumb that the application style (ApplicationStyle) draws over
// the right edge of the view, taking no width from the items, and only while
// the bar is in use: while the view scrolls, while the pointer is over the
// view, while the thumb is dragged, and for 600 ms after the last of these.
// Over the edge it behaves as any QScrollBar: a drag of the thumb scrolls, a
// press beside it moves a page towards the pointer.
//
//     new toolkit::OverlayScrollBar(listView); // now listView->verticalScrollBar()

#include <QScrollBar>
#include <QTimer>

class QAbstractScrollArea;

namespace toolkit {

class OverlayScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    // Becomes area's vertical scroll bar, shown whenever there is something to scroll.
    explicit OverlayScrollBar(QAbstractScrollArea *area);

    // Whether the thumb shows now; the style reads it as State_On.
    bool isInUse() const;

    void initStyleOption(QStyleOptionSlider *option) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void sliderChange(SliderChange change) override;

private:
    // Keeps the thumb shown for the 600 ms after now.
    void keepShowing();

    QAbstractScrollArea *m_area;
    QTimer m_lingering;
};

} // namespace toolkit
