/*
 * Implements the shared helpers: the snippet text and its clipboard copy with a snack-bar
 * confirmation, the favourite heart's glyph and colour, a framed licence label that sizes and
 * paints itself from one size-10 style, and scroll areas that follow keyboard focus. Glyphs are
 * looked up in the icon index by key, and icon buttons get them at size 24.
 */
#include "app/ui/uiutil.h"

#include "app/ui/my_icon.h"
#include "toolkit/framework/scaffold.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/icon_button.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPromise>
#include <QScrollArea>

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

// Font size 10 merged with the theme's body-medium style; sizeHint and paintEvent both call it, so
// the measured and the painted text agree.
toolkit::TextStyle licenseStyle()
{
    toolkit::TextStyle style;
    style.fontSize = 10;
    return style.merged(toolkit::Theme::current().textTheme.bodyMedium);
}

} // namespace

QString codeSnippet(const QString &setKey, const QString &iconName)
{
    return QStringLiteral("Icon(") + setKey + u'.' + iconName + u')';
}

namespace {

// Lines of text, each cut with an ellipsis where it does not fit.
class ElidedLines : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QFontMetricsF metrics(font());
        const qreal lineHeight = toolkit::Theme::current().textTheme.bodyMedium.lineHeight();
        qreal top = 0;
        painter.setPen(palette().color(QPalette::WindowText));
        for (const QString &line : text().split(u'\n')) {
            // Each line box is lineHeight high with the text's ascent and descent centred in it:
            // lineHeight 20, ascent 12 and descent 4 put the baseline (20 - 12 - 4) / 2 + 12 = 14
            // below the line's top.
            const qreal baseline = top + (lineHeight - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
            painter.drawText(QPointF(0, baseline), metrics.elidedText(line, Qt::ElideRight, width()));
            top += lineHeight;
        }
    }

    QSize sizeHint() const override
    {
        const qreal lineHeight = toolkit::Theme::current().textTheme.bodyMedium.lineHeight();
        // The width is as QLabel measures it; the height is one lineHeight per line, so two lines
        // at 20 give 40, matching what paintEvent draws.
        return {QLabel::sizeHint().width(), int(std::ceil(lineHeight * (text().count(u'\n') + 1)))};
    }
};

// The confirmation of a copy: the clipboard-check glyph in the message's
// colour, a gap 20 wide, and the snippet over "copied to clipboard".
QWidget *copiedMessage(const QString &snippet)
{
    auto *message = new QWidget;
    auto *row = new QHBoxLayout(message);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    row->addWidget(new MyIcon(fixedGlyph(u"MdiIcons.clipboardCheck"), iconButtonIconSize), 0, Qt::AlignVCenter);
    row->addWidget(new ElidedLines(snippet + QStringLiteral("\ncopied to clipboard")), 1);
    return message;
}

} // namespace

QFuture<void> copyToClipboard(QWidget *context, const QString &setKey, const QString &iconName)
{
    const QString snippet = codeSnippet(setKey, iconName);
    // The clipboard takes the text at once; the message follows, on the
    // screen of context if it still stands.
    QGuiApplication::clipboard()->setText(snippet);
    toolkit::Scaffold::showSnackBar(context, copiedMessage(snippet), std::chrono::seconds(3));
    return QtFuture::makeReadyFuture();
}

GlyphIcon favoriteIcon(bool isFavorite)
{
    const IconGlyph *heart = fixedGlyph(u"Icons.favorite");
    if (isFavorite)
        return {heart, red};
    const auto bodyLarge = toolkit::Theme::current().textTheme.bodyLarge.color;
    // The theme's body-large colour, or black when the theme sets none, at alpha 50.
    return {heart, toolkit::withAlpha(bodyLarge.value_or(Qt::black), 50)};
}

void showGlyphIcon(toolkit::IconButton *button, const GlyphIcon &icon)
{
    // An existing MyIcon is reused and only its glyph is changed; any other icon widget, or none,
    // is replaced by a new MyIcon.
    auto *view = qobject_cast<MyIcon *>(button->iconWidget());
    if (view) {
        view->setGlyph(icon.glyph, iconButtonIconSize);
    } else {
        view = new MyIcon(icon.glyph, iconButtonIconSize);
        button->setIconWidget(view);
    }
    // The colour is set only when it differs, so showing the same heart again leaves the button's
    // colour alone.
    if (button->effectiveIconColor() != icon.color)
        button->setIconColor(icon.color);
}

LicenseBox::LicenseBox(const QString &license, QWidget *parent)
    : QWidget(parent)
    , m_license(license)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

LicenseBox *buildLicenseBox(const QString &license)
{
    return new LicenseBox(license);
}

void LicenseBox::setLicense(const QString &license)
{
    // An equal text returns early; a new one asks for a relayout, since the width follows the
    // text, and for a repaint.
    if (license == m_license)
        return;
    m_license = license;
    updateGeometry();
    update();
}

QColor LicenseBox::frameColor() const
{
    return m_license == QStringLiteral("GPL") ? red : grey;
}

QSize LicenseBox::sizeHint() const
{
    const toolkit::TextStyle style = licenseStyle();
    const QFontMetricsF metrics(style.font());
    // One of frame on each side: text 30.2 wide with line height 13.5 gives ceil(30.2) + 2 = 33 by
    // ceil(13.5) + 2 = 16.
    return {int(std::ceil(metrics.horizontalAdvance(m_license))) + 2, int(std::ceil(style.lineHeight())) + 2};
}

void LicenseBox::paintEvent(QPaintEvent *)
{
    const toolkit::TextStyle style = licenseStyle();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(frameColor(), 1));
    painter.setBrush(Qt::NoBrush);
    // The rectangle is inset by half a pixel so that the 1-wide pen falls inside the widget
    // instead of being cut at its edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);

    const QFont font = style.font();
    const QFontMetricsF metrics(font);
    // The line box is style.lineHeight() high with the leading split evenly.
    const qreal baseline = 1 + (style.lineHeight() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
    painter.setFont(font);
    painter.setPen(style.color.value_or(palette().color(QPalette::WindowText)));
    painter.drawText(QPointF(1, baseline), m_license);
}

void scrollToFocus(QScrollArea *area)
{
    area->setFocusPolicy(Qt::NoFocus);
    // Listens to every focus change in the application while area lives, since area is the
    // connection's context; only widgets inside area's content make it scroll.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget *, QWidget *now) {
        if (now && area->widget() && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now, 0, 0);
    });
}

} // namespace app
