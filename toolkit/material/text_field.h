#pragma once

// A one-line Material text field: text in the theme's body-large style (its
// colour included), a hint in onSurfaceVariant, no frame or fill of its own,
// and an underline (outline 1 px; onSurface on hover; primary 2 px with the
// focus; onSurface at 12 % when disabled), or no border at all. Content
// padding: 8 above and below the text line, none at the sides; at least 48
// high with the underline.
//
// Prefix and suffix widgets stand inline left and right of the text and are
// shown, and take the pointer, only while the field has the focus or holds
// text (a search icon before the text, a clear button after it). Clicking
// them does not give the field the focus. An icon button among them keeps
// its own colour (unset, onSurfaceVariant: the colour of a field's icons),
// also where the field stands in an app bar. The editor is a QLineEdit, the
// field's focus proxy: its text, selection and signals are the field's.
//
// The text is one line whichever way it comes in (typed, pasted, dropped,
// composed or set by the program): a line break or a tab becomes a space
// and other control characters are dropped, as oneLineText() does.
//
//     auto *field = new toolkit::TextField;
//     field->setBorder(toolkit::TextField::Border::None);
//     field->setPrefix(searchIcon);   // owned by the field
//     field->setSuffix(clearButton);  // e.g. an IconButton
//     connect(field->lineEdit(), &QLineEdit::textEdited, this, &Page::onChanged); // the user's edits only
//     field->lineEdit()->setText(word);                                          // no textEdited

#include <QLineEdit>

namespace toolkit {

// text as one line: each line break (CR LF counts as one), tab or other
// control character that stands for white space becomes a space; every
// other control character, NUL among them, is dropped.
QString oneLineText(const QString &text);

class TextField : public QWidget
{
    Q_OBJECT

public:
    enum class Border { Underline, None };

    explicit TextField(QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_edit; }
    QString text() const;

    void setBorder(Border border);
    Border border() const { return m_border; }

    // Inline widgets before and after the text (owned by the field); nullptr: none.
    void setPrefix(QWidget *widget);
    void setSuffix(QWidget *widget);
    QWidget *prefix() const { return m_prefix; }
    QWidget *suffix() const { return m_suffix; }
    // Whether prefix and suffix are shown: the field has the focus or holds text.
    bool showsDecorations() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void applyTheme();
    void relayout();
    void setDecoration(QWidget *&slot, QWidget *widget);

    QLineEdit *m_edit = nullptr;
    Border m_border = Border::Underline;
    QWidget *m_prefix = nullptr;
    QWidget *m_suffix = nullptr;
    bool m_hovered = false;
};

} // namespace toolkit
