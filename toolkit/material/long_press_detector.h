#pragma once

// Adds a long press to a child widget such as an icon button: holding the
// left button for 500 ms without moving more than 18 px emits longPressed();
// the press then belongs to the long press, so the child's click on release
// is suppressed (for a QAbstractButton child) and its ink is cancelled. A
// shorter click reaches the child as usual.
//
// From the keyboard, the long press is the context menu's: the Menu key
// (which Qt hands to the focused child as a QContextMenuEvent of reason
// Keyboard) or Shift+F10 on the focused child emits longPressed(). Return,
// Enter and Space stay plain presses, however long they are held.
//
//     auto *toggle = new toolkit::IconButton(listGlyph);
//     auto *detector = new toolkit::LongPressDetector(toggle);
//     connect(toggle, &QAbstractButton::clicked, this, &Page::toggleListView);
//     connect(detector, &toolkit::LongPressDetector::longPressed, this, &Page::onToggleLongPress);
//     appBar->setActions({detector});

#include <QPoint>
#include <QTimer>
#include <QWidget>

namespace toolkit {

class LongPressDetector : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLongPressTimeoutMs = 500;
    static constexpr int kTouchSlop = 18;

    explicit LongPressDetector(QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

    QSize sizeHint() const override;

signals:
    void longPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fire();

    QWidget *m_child;
    QTimer m_timer;
    QPoint m_pressPosition;
    bool m_fired = false;
};

} // namespace toolkit
