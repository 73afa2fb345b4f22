#pragma once

// A tap area with Material ink: any child (a tile, a row, a banner) that
// answers a click with the theme's hover, focus, highlight and splash
// colours (the ripple clipped to the area, rounded by borderRadius) and
// emits tapped(), also for Return, Enter or Space while it has the keyboard
// focus. Child widgets that take clicks themselves (icon buttons
// on a tile) keep them: a click on them is no tap of the well.
//
//     auto *row = new toolkit::InkWell(rowContent);
//     connect(row, &toolkit::InkWell::tapped, this, [=] { openResultSheet(index); });

#include <QWidget>

namespace toolkit {

class InkResponse;

class InkWell : public QWidget
{
    Q_OBJECT

public:
    explicit InkWell(QWidget *child = nullptr, QWidget *parent = nullptr);

    // Replaces the child, which fills the well (owned; the old one is deleted).
    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }
    void setBorderRadius(qreal radius);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *m_child = nullptr;
    InkResponse *m_ink;
    qreal m_radius = 0;
    bool m_pressed = false;
};

} // namespace toolkit
