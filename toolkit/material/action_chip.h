#pragma once

// A Material 3 action chip: a compact button naming an action on the
// content it stands near (a word of an icon's name that starts a search).
// 32 high, radius 8, 1 px outlineVariant border, the surface colour inside,
// the label in labelLarge onSurface with 16 px either side, one line;
// the theme's ink on hover, focus and press. No elevation.
//
//     auto *chip = new toolkit::ActionChip("home");
//     connect(chip, &QAbstractButton::clicked, this, [=] { pushWordPage("home"); });

#include <QAbstractButton>

namespace toolkit {

class InkResponse;

class ActionChip : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 32;

    explicit ActionChip(const QString &label, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    InkResponse *m_ink;
};

} // namespace toolkit
