#pragma once

// The Material 3 text button: a low-emphasis button of a text or any row of
// content (an icon and a title), on no fill of its own; the content in the
// foreground colour (primary unless set; onSurface at 38 % when disabled)
// with labelLarge as its font; 12 px at the sides, at least 56×32; a stadium
// shape with state layers of the foreground (hover 8 %, focus 10 %, press
// 10 %) and a ripple. It grows to the width it is given (a drawer's
// full-width entries), its content centred unless aligned otherwise.
//
//     auto *option = new toolkit::TextButton(QStringLiteral("✓ 70"));
//     connect(option, &QAbstractButton::clicked, this, [=] { choose(70); });
//
//     auto *row = new QWidget;  // icon + title in an QHBoxLayout
//     auto *entry = new toolkit::TextButton(row);
//     entry->setForegroundColor(Qt::white);

#include <QAbstractButton>

#include <optional>

class QHBoxLayout;

namespace toolkit {

class InkResponse;

class TextButton : public QAbstractButton
{
    Q_OBJECT

public:
    // A button showing `text` centred in one line.
    explicit TextButton(const QString &text, QWidget *parent = nullptr);
    // A button showing `content` (owned by the button), which fills the
    // space between the side paddings.
    explicit TextButton(QWidget *content, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    void setForegroundColor(std::optional<QColor> color);
    QColor effectiveForegroundColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    QWidget *m_content;
    QHBoxLayout *m_layout;
    InkResponse *m_ink;
    std::optional<QColor> m_foreground;
};

} // namespace toolkit
