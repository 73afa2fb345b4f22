/*
 * Builds the side drawer: a scrolling column with one button per icon set, a faint line, Favorites
 * and Settings entries, and a failure line that starts hidden. MyDrawerState makes the views once
 * in initState and then starts the set-name query. Its result arrives through setState, and
 * build() replaces the set buttons only when the names differ from those already shown. Every
 * entry closes the drawer first and then pushes its page. DrawerButton and PackageButton are flat
 * buttons of fixed height that paint their own ink in a stadium shape and draw white text in sizes
 * merged over the theme's bodyMedium.
 */
#include "app/ui/drawer.h"

#include "app/icon_index.h"
#include "app/ui/favorites_page.h"
#include "app/ui/my_icon.h"
#include "app/ui/settings_page.h"
#include "app/ui/uiutil.h"
#include "app/util/fileutil.h"
#include "toolkit/framework/child_widgets.h"
#include "toolkit/framework/future.h"
#include "toolkit/framework/navigator.h"
#include "toolkit/framework/state.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/divider.h"
#include "toolkit/material/ink.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>

namespace app {

namespace {

// Fixed height of every flat entry; DrawerButton centres its glyph in it at y = (53 - 18) / 2 =
// 17.
constexpr int buttonHeight = 53;
// The flat text button's padding at its sides.
constexpr int buttonPadding = 12;
constexpr int entryGlyphSize = 18;
constexpr int entryGap = 5;
constexpr qreal entryTitleSize = 20;
constexpr qreal setKeySize = 18;
constexpr qreal versionSize = 10;
constexpr qreal countSize = 13;
constexpr qreal countLineHeight = 0.7; // times the font size
// Alpha values handed to withAlpha over white, for the version text, the count line (and failure
// line) and the dividing line.
constexpr int versionAlpha = 100;
constexpr int countAlpha = 130;
constexpr int lineAlpha = 50;

const QColor white(Qt::white);

// Only the size is set; every other attribute comes from the current theme's bodyMedium, read
// again on each call, so sizeHint and paintEvent follow the theme in force when they run.
QFont fontOfSize(qreal size)
{
    toolkit::TextStyle style;
    style.fontSize = size;
    return style.merged(toolkit::Theme::current().textTheme.bodyMedium).font();
}

// The state layers and the focus ring of a flat button whose content is
// white, in the button's stadium shape.
void paintButtonInk(QWidget *button, const toolkit::InkResponse *ink)
{
    QPainter painter(button);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = button->rect();
    // Half the height as corner radius makes both ends semicircles; a 53-high button gets radius
    // 26.5.
    const qreal radius = box.height() / 2;
    QPainterPath stadium;
    stadium.addRoundedRect(box, radius, radius);
    ink->paint(painter, stadium, toolkit::InkColors::fromContentColor(white));
    ink->paintFocusRing(painter, stadium, white);
}

void setUpFlatButton(QAbstractButton *button)
{
    // Tab focus only, so a mouse click does not move focus; WA_Hover makes Qt send the hover
    // events the ink needs for its hover layer.
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setAttribute(Qt::WA_Hover);
    // Expanding width lets each entry span the drawer, while the fixed height keeps every row at
    // 53.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(buttonHeight);
}

// Closes the drawer that holds context, then pushes page over the main page.
QFuture<QVariant> closeDrawerAndPush(QWidget *context, QWidget *page)
{
    // Navigator::of is used without a null check, so context must sit under a navigator.
    toolkit::Navigator::of(context)->pop();
    return pushPage(context, page);
}

class MyDrawerState : public toolkit::State
{
    Q_OBJECT

public:
    // The services are passed on to every PackageButton; the query is called once, from initState.
    MyDrawerState(SearchPageServices pageServices, MyDrawer::PackageNamesQuery getPackageNames)
        : m_pageServices(std::move(pageServices))
        , m_getPackageNames(std::move(getPackageNames))
    {}

protected:
    void initState() override
    {
        // The views must exist before the load starts, because the continuation's setState leads
        // to build(), which uses m_setsColumn and m_failureLine.
        makeViews();
        toolkit::unawaited(getPackageNames());
    }

    void build() override
    {
        QPalette surface = palette();
        // The surface colour is applied on every build so a changed primary colour shows; the fill
        // itself comes from setAutoFillBackground in makeViews.
        surface.setColor(backgroundRole(), toolkit::Theme::current().primaryColor);
        setPalette(surface);
        // QStringList compares by value, so a reply equal to the names already shown leaves the
        // existing buttons, and any focus among them, untouched.
        if (m_shownNames != m_packageNames)
            showPackageButtons();
        m_failureLine->setVisible(m_failed);
    }

private:
    // The column of the drawer, made once; build() fills in the set buttons.
    void makeViews()
    {
        setAutoFillBackground(true);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        m_sets = new QWidget;
        m_setsColumn = new QVBoxLayout(m_sets);
        m_setsColumn->setContentsMargins(0, 0, 0, 0);
        m_setsColumn->setSpacing(0);
        // The trailing stretch keeps the set buttons packed at the top; showPackageButtons inserts
        // each button before it.
        m_setsColumn->addStretch();
        auto *scroller = new QScrollArea;
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        // The wheel scrolls the list; a native scroll bar would stand out on
        // the drawer's colour.
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // An Ignored vertical policy keeps the list's own height from setting the drawer's; the
        // scroller takes whatever height the column grants.
        scroller->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        // The drawer's surface shows through the list, its rounded corner
        // too: the scroll area gives the list a fill of its own, taken away
        // once it holds the list.
        scroller->setWidget(m_sets);
        scroller->viewport()->setAutoFillBackground(false);
        m_sets->setAutoFillBackground(false);
        scrollToFocus(scroller);

        auto *line = new toolkit::Divider;
        line->setHeight(1);
        line->setColor(toolkit::withAlpha(white, lineAlpha));

        auto *favorites = new DrawerButton(QStringLiteral("Favorites"), iconIndex().find(u"MdiIcons.heart"));
        connect(favorites, &QAbstractButton::clicked, this,
                [this] { toolkit::unawaited(closeDrawerAndPush(this, FavoritesPage{}.createState())); });
        auto *settings = new DrawerButton(QStringLiteral("Settings"), iconIndex().find(u"Icons.settings"));
        connect(settings, &QAbstractButton::clicked, this,
                [this] { toolkit::unawaited(closeDrawerAndPush(this, SettingsPage{}.createState())); });

        // Shown by build() only after the name query has failed, under the two entries.
        m_failureLine = new QLabel(QStringLiteral("The icon sets could not be loaded."));
        // Side margins equal to buttonPadding line the text up with the set keys above.
        m_failureLine->setContentsMargins(buttonPadding, 0, buttonPadding, 8);
        m_failureLine->setFont(fontOfSize(countSize));
        toolkit::setContentColor(m_failureLine, toolkit::withAlpha(white, countAlpha));
        m_failureLine->hide();

        // The set list takes nearly all the height left; the two gaps around
        // the line share the rest, one to ten.
        column->addWidget(scroller, 1000);
        column->addStretch(1);
        column->addWidget(line);
        column->addStretch(10);
        column->addWidget(favorites);
        column->addWidget(settings);
        column->addWidget(m_failureLine);
    }

    QFuture<void> getPackageNames()
    {
        // With this as context, the continuation runs on this object's thread and is dropped if
        // the object is destroyed first; mounted() also covers a state that is still alive but no
        // longer mounted.
        return m_getPackageNames().then(this, [this](QFuture<QStringList> loaded) {
            try {
                // result() on a failed future rethrows its exception, which sends control to the
                // catch below.
                const QStringList names = loaded.result();
                if (mounted())
                    setState([&] { m_packageNames = names; });
            } catch (...) {
                // The reason goes on to the console; the drawer tells the
                // user that its empty list is no empty catalogue.
                if (mounted())
                    setState([this] { m_failed = true; });
                // Rethrowing keeps the returned future failed after the flag is set.
                throw;
            }
        });
    }

    // One button per set key, all made at once, in list order.
    void showPackageButtons()
    {
        // Deleting a widget also takes it out of the layout, so only the trailing stretch remains
        // before the new buttons go in.
        for (PackageButton *button : std::as_const(m_packageButtons))
            delete button;
        m_packageButtons.clear();
        // Recorded before the buttons are made, so build() does not rebuild them again for the
        // same list.
        m_shownNames = m_packageNames;
        for (const QString &packageName : std::as_const(m_packageNames)) {
            auto *button = new PackageButton(packageName, m_pageServices);
            // count() - 1 is always the stretch's slot. For names [a, b], a goes in at 0 and b at
            // 1, and the stretch stays last.
            m_setsColumn->insertWidget(m_setsColumn->count() - 1, button);
            m_packageButtons.append(button);
        }
    }

    const SearchPageServices m_pageServices;
    const MyDrawer::PackageNamesQuery m_getPackageNames;

    // Changed only through setState; m_shownNames holds the list the current buttons were made
    // from.
    QStringList m_packageNames;
    bool m_failed = false;

    QStringList m_shownNames;
    QList<PackageButton *> m_packageButtons;
    QWidget *m_sets = nullptr;
    QVBoxLayout *m_setsColumn = nullptr;
    QLabel *m_failureLine = nullptr;
};

} // namespace

toolkit::State *MyDrawer::createState(const SearchPageServices &pageServices, PackageNamesQuery getPackageNames) const
{
    return new MyDrawerState(pageServices, std::move(getPackageNames));
}

// The glyph is an 18-square child at (12, 17) that ignores the mouse, so clicks reach the button;
// the title is drawn by paintEvent, not by a child.
DrawerButton::DrawerButton(const QString &title, const IconGlyph *glyph, QWidget *parent)
    : QAbstractButton(parent)
    , m_ink(new toolkit::InkResponse(this))
{
    setUpFlatButton(this);
    setText(title);
    auto *icon = new MyIcon(glyph, entryGlyphSize, this);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    toolkit::setContentColor(icon, white);
    icon->setGeometry(buttonPadding, (buttonHeight - entryGlyphSize) / 2, entryGlyphSize, entryGlyphSize);
}

QSize DrawerButton::sizeHint() const
{
    const QFontMetricsF metrics(fontOfSize(entryTitleSize));
    // Width is padding on both sides, glyph, gap and rounded-up title advance: for an advance of
    // 80.3 it is 24 + 18 + 5 + 81 = 128.
    return {buttonPadding * 2 + entryGlyphSize + entryGap + qCeil(metrics.horizontalAdvance(text())), buttonHeight};
}

void DrawerButton::paintEvent(QPaintEvent *)
{
    // Ink is painted before the text so the white title stays above the state layer.
    paintButtonInk(this, m_ink);
    QPainter painter(this);
    painter.setFont(fontOfSize(entryTitleSize));
    painter.setPen(white);
    const int left = buttonPadding + entryGlyphSize + entryGap;
    painter.drawText(QRect(left, 0, width() - left - buttonPadding, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}

PackageButton::PackageButton(const QString &packageName, const SearchPageServices &pageServices, QWidget *parent)
    : QAbstractButton(parent)
    , m_packageName(packageName)
    , m_ink(new toolkit::InkResponse(this))
{
    const IconSetInfo *info = packageInfoMap().find(packageName);
    // A set key missing from the registry throws here, inside showPackageButtons during build().
    if (!info)
        throw std::runtime_error("no icon set " + packageName.toStdString() + " in the registry");
    m_version = info->value(u"version").toString();
    // QVariant::toLongLong gives 0 when the value does not convert, so a non-numeric count reads
    // "0 icons" and a non-numeric fontSize drops the size part.
    m_countLine = QString::number(info->value(u"iconCount").toLongLong()) + QStringLiteral(" icons");
    const qint64 fontSize = info->value(u"fontSize").toLongLong();
    if (fontSize > 0)
        m_countLine += QStringLiteral(" / ") + prettyFileSize(fontSize);
    setUpFlatButton(this);
    // The accessible name carries both painted lines, joined by a newline.
    setAccessibleName(firstLine() + u'\n' + m_countLine);
    // pageServices is captured by copy because the constructor's reference does not outlive the
    // call; the page is titled with the set key and limited to that set.
    connect(this, &QAbstractButton::clicked, this, [this, pageServices] {
        const SearchPage page{.title = m_packageName, .packageName = m_packageName};
        toolkit::unawaited(closeDrawerAndPush(this, page.createState(pageServices)));
    });
}

QString PackageButton::firstLine() const
{
    return m_packageName + u' ' + m_version;
}

QSize PackageButton::sizeHint() const
{
    const QFontMetricsF key(fontOfSize(setKeySize));
    const QFontMetricsF version(fontOfSize(versionSize));
    // Only the first line is measured; the count line is elided at paint time instead of widening
    // the button.
    const qreal width = key.horizontalAdvance(m_packageName) + version.horizontalAdvance(u' ' + m_version);
    return {buttonPadding * 2 + qCeil(width), buttonHeight};
}

// The two lines stand centred in the button together: the first as high as
// its set key's line, the second 0.7 times its font size, its glyphs shared
// evenly over and under that box.
void PackageButton::paintEvent(QPaintEvent *)
{
    paintButtonInk(this, m_ink);
    QPainter painter(this);
    const QFont keyFont = fontOfSize(setKeySize);
    const QFont versionFont = fontOfSize(versionSize);
    const QFont countFont = fontOfSize(countSize);
    const QFontMetricsF keyMetrics(keyFont);
    const QFontMetricsF versionMetrics(versionFont);
    const QFontMetricsF countMetrics(countFont);

    const qreal firstHeight = keyMetrics.ascent() + keyMetrics.descent();
    const qreal secondHeight = countSize * countLineHeight;
    const qreal top = (height() - firstHeight - secondHeight) / 2;
    const qreal firstBaseline = top + keyMetrics.ascent();
    // If the key line's ascent plus descent is 24, top = (53 - 24 - 9.1) / 2 = 9.95. A count font
    // whose box is taller than 9.1 spills evenly above and below its slot, because the offset (9.1
    // - box) / 2 goes negative.
    const qreal secondBaseline = top + firstHeight + (secondHeight - countMetrics.ascent() - countMetrics.descent()) / 2
        + countMetrics.ascent();
    const qreal available = width() - 2 * buttonPadding;

    painter.setFont(keyFont);
    painter.setPen(white);
    const QString key = keyMetrics.elidedText(m_packageName, Qt::ElideRight, available);
    painter.drawText(QPointF(buttonPadding, firstBaseline), key);
    // The version is drawn only when the key fits whole; it starts at the key's full width and is
    // elided into the width that is left.
    if (key == m_packageName) {
        const qreal keyWidth = keyMetrics.horizontalAdvance(m_packageName);
        painter.setFont(versionFont);
        painter.setPen(toolkit::withAlpha(white, versionAlpha));
        painter.drawText(QPointF(buttonPadding + keyWidth, firstBaseline),
                         versionMetrics.elidedText(u' ' + m_version, Qt::ElideRight, available - keyWidth));
    }

    painter.setFont(countFont);
    painter.setPen(toolkit::withAlpha(white, countAlpha));
    // The count line gets the full width between the paddings and is elided on its own, apart from
    // the first line.
    painter.drawText(QPointF(buttonPadding, secondBaseline),
                     countMetrics.elidedText(m_countLine, Qt::ElideRight, available));
}

} // namespace app

#include "drawer.moc"
