#pragma once

// One line of plain text that keeps to the width its layout gives it: what
// does not fit is cut with an ellipsis at the end, so a text of any length
// never widens the row, column or window that holds it. Markup shows as the
// characters it is made of. text() is the whole text as given.
//
//     auto *name = new toolkit::ElidedLabel(record.title);
//     row->addWidget(name, 1);

#include <QLabel>

namespace toolkit {

class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(const QString &text = {}, QWidget *parent = nullptr);

    // As wide as the text (up to the longest part that any screen could
    // show) and one line high; it can shrink to no width at all.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The beginning of the text that is measured and drawn.
    QStringView shownPart() const;
};

} // namespace toolkit
