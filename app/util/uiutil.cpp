/*
 * Supports the icon screens: it builds a glyph's code snippet and copies it with a snack-bar
 * notice, chooses the favourite heart's glyph and colour, and puts a glyph on an icon button.
 * LicenseBox is a fixed-size widget that shows a license name inside a rounded frame. It measures
 * and paints with the same style from licenseStyle(), so its size hint matches the text it draws.
 */
#include "app/util/uiutil.h"

#include "app/ui/my_icon.h"
#include "toolkit/icon_button.h"
#include "toolkit/scaffold.h"
#include "toolkit/theme_data.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPromise>

#include <cmath>

namespace app {

namespace {

const QColor red(0xF4, 0x43, 0x36);
const QColor grey(0x9E, 0x9E, 0x9E);

constexpr qreal iconButtonIconSize = 24;

const IconGlyph *fixedGlyph(QStringView iconKey)
{
    return iconIndex().find(iconKey);
}

toolkit::TextStyle licenseStyle()
{
    toolkit::TextStyle style;
    style.fontSize = 10;
    return style.merged(toolkit::Theme::current().textTheme.bodyMedium);
}

} // namespace

QString codeSnippet(const QString &setKey, const QString &iconName)
{
    // For set "MdiIcons" and name "home" this gives "Icon(MdiIcons.home)".
    return QStringLiteral("Icon(") + setKey + u'.' + iconName + u')';
}

QFuture<void> copyToClipboard(QWidget *context, const QString &setKey, const QString &iconName)
{
    const QString snippet = codeSnippet(setKey, iconName);
    // The clipboard takes the text at once; the message follows.
    QGuiApplication::clipboard()->setText(snippet);
    toolkit::Scaffold::showSnackBar(context, snippet + QStringLiteral("\ncopied to clipboard"),
                                    std::chrono::seconds(3));
    // Nothing here waits, so the future is already finished and only lets callers chain on it.
    return QtFuture::makeReadyFuture();
}

GlyphIcon favoriteIcon(bool isFavorite)
{
    const IconGlyph *heart = fixedGlyph(u"Icons.favorite");
    if (isFavorite)
        return {heart, red};
    const auto bodyLarge = toolkit::Theme::current().textTheme.bodyLarge.color;
    // When the icon is not a favourite, its colour is the theme's bodyLarge colour, or black if
    // the theme sets none, passed through withAlpha with 50.
    return {heart, toolkit::withAlpha(bodyLarge.value_or(Qt::black), 50)};
}

void showGlyphIcon(toolkit::IconButton *button, const GlyphIcon &icon)
{
    // An existing MyIcon is reused so repeated calls only swap the glyph; otherwise a new one is
    // created and given to the button.
    auto *view = qobject_cast<MyIcon *>(button->iconWidget());
    if (view) {
        view->setGlyph(icon.glyph, iconButtonIconSize);
    } else {
        view = new MyIcon(icon.glyph, iconButtonIconSize);
        button->setIconWidget(view);
    }
    button->setIconColor(icon.color);
}

LicenseBox::LicenseBox(const QString &license, QWidget *parent)
    : QWidget(parent)
    , m_license(license)
{
    // With a fixed policy, the box keeps its sizeHint and layouts never stretch it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

LicenseBox *buildLicenseBox(const QString &license)
{
    return new LicenseBox(license);
}

void LicenseBox::setLicense(const QString &license)
{
    if (license == m_license)
        return;
    m_license = license;
    // sizeHint depends on the text's width, so the layout must be told that the size changed.
    updateGeometry();
    update();
}

QColor LicenseBox::frameColor() const
{
    // Only the exact text "GPL" gets the red frame; "gpl" or "GPL-3.0" get grey.
    return m_license == QStringLiteral("GPL") ? red : grey;
}

QSize LicenseBox::sizeHint() const
{
    const toolkit::TextStyle style = licenseStyle();
    const QFontMetricsF metrics(style.font());
    // The text's width and line height are rounded up, and 2 is added to each for the 1-pixel
    // frame on both sides.
    return {int(std::ceil(metrics.horizontalAdvance(m_license))) + 2, int(std::ceil(style.lineHeight())) + 2};
}

void LicenseBox::paintEvent(QPaintEvent *)
{
    const toolkit::TextStyle style = licenseStyle();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(frameColor(), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the 1-pixel pen on the outermost pixels, so the frame is not
    // clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);

    const QFont font = style.font();
    const QFontMetricsF metrics(font);
    // The line box is style.lineHeight() high with the leading split evenly.
    const qreal baseline = 1 + (style.lineHeight() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
    painter.setFont(font);
    painter.setPen(style.color.value_or(palette().color(QPalette::WindowText)));
    painter.drawText(QPointF(1, baseline), m_license);
}

} // namespace app
