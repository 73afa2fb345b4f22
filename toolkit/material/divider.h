#pragma once

// A Material divider: a box 16 high (or as set) with a 1 px line across its
// width, centred vertically, in outlineVariant or the colour set; optional
// indents at either end. Use it between groups of a list or column.
//
//     column->addWidget(new toolkit::Divider);
//     auto *line = new toolkit::Divider;   // the detail sheet's thin grey line
//     line->setHeight(11);
//     line->setColor(toolkit::withAlpha(QColor(0x9E9E9E), 50));

#include <QColor>
#include <QWidget>

#include <optional>

namespace toolkit {

class Divider : public QWidget
{
    Q_OBJECT

public:
    explicit Divider(QWidget *parent = nullptr);

    void setHeight(int height);
    void setThickness(qreal thickness);
    void setIndents(int indent, int endIndent);
    // Unset: the scheme's outlineVariant.
    void setColor(std::optional<QColor> color);
    QColor effectiveColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_height = 16;
    qreal m_thickness = 1;
    int m_indent = 0;
    int m_endIndent = 0;
    std::optional<QColor> m_color;
};

} // namespace toolkit
