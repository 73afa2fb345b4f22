#pragma once

// Plain text on as many lines as its width needs, so that no character is
// ever cut at an edge: lines break between words, and inside a word (a long
// path or address) only where that word alone is wider than a line. Markup
// shows as the characters it is made of. The height follows the width
// (heightForWidth), so in a resizable scroll area a text taller than the
// view scrolls.
//
//     auto *message = new toolkit::WrappedLabel(failure);
//     message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

#include <QLabel>

class QTextLayout;

namespace toolkit {

class WrappedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit WrappedLabel(const QString &text = {}, QWidget *parent = nullptr);

    // One line of text with the margins; narrower widths take more lines.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The space around the text: the contents margins and the margin.
    QMargins textMargins() const;
    // Lays the text out in lines of width, one under the other from 0;
    // returns their height.
    qreal layOut(QTextLayout &layout, qreal width) const;
};

} // namespace toolkit
