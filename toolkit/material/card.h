#pragma once

// A Material 3 card: a rounded (radius 12) surface in surfaceContainerLow
// with the soft shadow of elevation 1, 4 px of margin around it, holding one
// child that fills it (the child is not clipped). Use it to set one item's
// content apart: a grid tile, the detail sheet's body.
//
//     auto *card = new toolkit::Card(tileContent);
//     // tileContent fills the card's inside; the card adds its margin.

#include <QWidget>

namespace toolkit {

class Card : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMargin = 4;
    static constexpr qreal kRadius = 12;

    explicit Card(QWidget *child = nullptr, QWidget *parent = nullptr);

    // Replaces the child (owned by the card; the old one is deleted).
    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }
    // The card's surface, inside its margin.
    QRect surfaceRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_child = nullptr;
};

} // namespace toolkit
