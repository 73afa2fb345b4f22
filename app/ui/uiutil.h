#pragma once

// Small helpers that the result views and the icon detail sheet share: the
// code snippet and its copy to the clipboard with a confirmation, the heart
// that marks a favourite, the framed licence label, and the keyboard's way
// through a scroll area.

#include "app/icon_index.h"

#include <QColor>
#include <QFuture>
#include <QString>
#include <QWidget>

class QScrollArea;

namespace toolkit {
class IconButton;
}

namespace app {

// "Icon(" + setKey + "." + iconName + ")", from the two parts as given.
QString codeSnippet(const QString &setKey, const QString &iconName);

// Puts the snippet on the system clipboard, then shows, for 3 seconds, the
// bottom message of the screen that holds context: the clipboard-check
// glyph, a gap 20 wide and two lines, the snippet above "copied to
// clipboard". When context has gone by then, or stands under no screen,
// nothing is shown.
QFuture<void> copyToClipboard(QWidget *context, const QString &setKey, const QString &iconName);

// A glyph of the catalogue as an icon, in its colour.
struct GlyphIcon
{
    const IconGlyph *glyph;
    QColor color;
};

// The heart of the glyph "Icons.favorite": red for a favourite, else the
// current theme's body-large text colour with alpha 50.
GlyphIcon favoriteIcon(bool isFavorite);

// Shows icon on button at the button's icon size (24).
void showGlyphIcon(toolkit::IconButton *button, const GlyphIcon &icon);

// A licence text at font size 10 in a frame 1 wide with corners of radius 2:
// red for exactly "GPL", grey for any other text.
class LicenseBox : public QWidget
{
    Q_OBJECT

public:
    explicit LicenseBox(const QString &license = {}, QWidget *parent = nullptr);

    void setLicense(const QString &license);
    QString license() const { return m_license; }
    QColor frameColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_license;
};

LicenseBox *buildLicenseBox(const QString &license);

// Makes area a scroller that the keyboard passes through: it takes no Tab
// stop of its own, and when the focus comes to a control inside it, it
// scrolls by the least that shows the control.
void scrollToFocus(QScrollArea *area);

} // namespace app
