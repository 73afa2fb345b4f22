/*
 * Builds the settings screen: a dark-mode switch, two select rows, information rows and a list of
 * other apps with a footer. SettingsPageState makes every widget once in initState. Each build
 * pushes the current settings, theme and version into those widgets, and remakes the app list only
 * when the list or the theme's darkness has changed. The apps come first from loadOtherApps and
 * then from the server, after the running version is read. Both asynchronous steps hold the state
 * through a QPointer and write to it only while it still exists. A change of grid icon size is
 * broadcast through gridIconSizeChanged.
 */
#include "app/ui/settings_page.h"

#include "app/icon_index.h"
#include "app/model/settings.h"
#include "app/platform/package_info.h"
#include "app/ui/bottomsheet.h"
#include "app/ui/my_icon.h"
#include "app/ui/select_row.h"
#include "app/ui/settings_row.h"
#include "app/ui/switch_row.h"
#include "app/ui/uiutil.h"
#include "app/util/server_text.h"
#include "app/util/url_opener.h"
#include "toolkit/framework/child_widgets.h"
#include "toolkit/framework/future.h"
#include "toolkit/framework/navigator.h"
#include "toolkit/framework/scaffold.h"
#include "toolkit/framework/single_child.h"
#include "toolkit/framework/state.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/framework/theme_switcher.h"
#include "toolkit/material/app_bar.h"
#include "toolkit/material/elided_label.h"
#include "toolkit/material/icon_button.h"
#include "toolkit/material/ink.h"
#include "toolkit/material/ink_well.h"
#include "toolkit/material/overlay_scroll_bar.h"
#include "toolkit/services/network_image.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

namespace app {

// One notifier for the whole process, made on the first call; the grid icon size row notifies it
// after storing a new size.
toolkit::SimpleNotifier &gridIconSizeChanged()
{
    static toolkit::SimpleNotifier notifier;
    return notifier;
}

QColor flutterColor()
{
    static const QColor colour = QColor::fromRgba(0xFF41D0FD);
    return colour;
}

namespace {

const IconGlyph *glyphOf(QStringView iconKey)
{
    // Looks a key up in the shared icon index; every glyph on this screen goes through it.
    return iconIndex().find(iconKey);
}

// The size of an icon when nothing else is said.
constexpr qreal defaultIconSize = 24;

} // namespace

// ---------------------------------------------------------------------------

SubPageRow::SubPageRow(const QString &title, const QString &value, bool hasAction, QWidget *parent)
    : QAbstractButton(parent)
    , m_hasAction(hasAction)
    , m_title(new QLabel(title))
    , m_value(new QLabel)
{
    // Laid out as a row, not as a push button.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::NoFocus);
    QHBoxLayout *layout = makeSettingsRowFrame(this, m_title);
    layout->addWidget(m_value);
    // Only rows with an action get the chevron and the ink. Without ink, paintEvent draws nothing,
    // and hitButton refuses every press, so the row stays plain text.
    if (m_hasAction) {
        m_chevron = new MyIcon(glyphOf(u"Icons.chevron_right"), defaultIconSize);
        layout->addWidget(m_chevron);
        m_ink = new toolkit::InkResponse(this);
    }
    setValue(value);
    // applyTheme runs once here; the settings page's build calls it again for its rows after a
    // theme change.
    applyTheme();
}

void SubPageRow::setValue(const QString &value)
{
    m_value->setText(value);
    // An empty value hides the label, so the title keeps the whole row.
    m_value->setVisible(!value.isEmpty());
}

QString SubPageRow::value() const
{
    return m_value->text();
}

void SubPageRow::applyTheme()
{
    const toolkit::ThemeData &theme = toolkit::Theme::current();
    applyTextStyle(m_title, theme.textTheme.bodyMedium);
    applyTextStyle(m_value, theme.textTheme.bodyMedium);
    if (m_chevron)
        toolkit::setContentColor(m_chevron, theme.iconColor);
}

bool SubPageRow::hitButton(const QPoint &pos) const
{
    // A row made without an action never counts as hit, so it never emits clicked, whatever the
    // pointer does.
    return m_hasAction && QAbstractButton::hitButton(pos);
}

void SubPageRow::paintEvent(QPaintEvent *)
{
    if (!m_ink)
        return;
    // Only the keyboard's focus shows: the pointer's hover and press leave
    // the row as it is.
    QPainter painter(this);
    QPainterPath shape;
    shape.addRect(rect());
    const QColor none = Qt::transparent;
    const toolkit::ThemeData &theme = toolkit::Theme::current();
    m_ink->paint(painter, shape, {none, theme.focusColor, none, none});
    m_ink->paintFocusRing(painter, shape, toolkit::focusRingColor(theme, theme.scaffoldBackgroundColor));
}

// ---------------------------------------------------------------------------

SettingsHeader::SettingsHeader(const QString &title, QWidget *parent)
    : QLabel(title, parent)
{
    setAlignment(Qt::AlignCenter);
    setMargin(8);
    applyTheme();
}

void SettingsHeader::applyTheme()
{
    // The italic is set on the font that the text style leaves, so it must follow applyTextStyle.
    applyTextStyle(this, toolkit::Theme::current().textTheme.bodyMedium);
    QFont italic = font();
    italic.setItalic(true);
    setFont(italic);
}

// ---------------------------------------------------------------------------

namespace {

// The row's area, 60 high: the main line, with the platform icons laid over
// its top right corner, 5 below its top edge. The main line ends where the
// icons begin, so that a text cut at its end is not hidden under them.
class AppRowArea : public QWidget
{
public:
    AppRowArea(QWidget *mainLine, QWidget *platformIcons)
        : m_platformIcons(platformIcons)
    {
        setFixedHeight(60);
        auto *layout = new QHBoxLayout(this);
        // The icons are not in the layout: they are a raised child that resizeEvent places, and
        // this right margin of their width is the room they take.
        layout->setContentsMargins(0, 0, m_platformIcons->sizeHint().width(), 0);
        layout->addWidget(mainLine);
        m_platformIcons->setParent(this);
        m_platformIcons->raise();
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const QSize size = m_platformIcons->sizeHint();
        // Pinned to the right edge at their preferred size on every resize; for example, a width
        // of 300 and icons 80 wide give an x of 220.
        m_platformIcons->setGeometry(width() - size.width(), 5, size.width(), size.height());
    }

private:
    QWidget *m_platformIcons;
};

} // namespace

AppRow::AppRow(const OtherApp &app, std::function<void()> onTap, const QColor &backgroundColor, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_backgroundColor(backgroundColor)
{
    const toolkit::ThemeData &theme = toolkit::Theme::current();
    const QColor textColour = bodyMediumColor();

    auto *platformIcons = new QWidget;
    auto *iconRow = new QHBoxLayout(platformIcons);
    iconRow->setContentsMargins(0, 0, 0, 0);
    iconRow->setSpacing(0);
    // Each platform icon appears only for a non-empty store link; with neither, the area holds the
    // main line alone and the reserved margin is zero.
    if (!m_app.androidStoreUrl.value_or(QString()).isEmpty())
        iconRow->addWidget(m_androidIcon = buildAndroidIcon());
    if (!m_app.iosStoreUrl.value_or(QString()).isEmpty())
        iconRow->addWidget(m_iosIcon = buildIOSIcon());

    // An absent image URL passes an empty string; the image is 40 by 40 with corners of radius 8.
    auto *image = new toolkit::NetworkImage(m_app.imageUrl.value_or(QString()), QSize(40, 40));
    image->setCornerRadius(8);
    // The server's texts, each on one line cut at the row's width.
    auto *title = new toolkit::ElidedLabel(plainServerText(m_app.title.value_or(QString())));
    applyTextStyle(title, theme.textTheme.bodyMedium, textColour);
    auto *description = new toolkit::ElidedLabel(plainServerText(m_app.description.value_or(QString())));
    // The description reuses the title's colour at alpha 120, so it reads as secondary.
    applyTextStyle(description, theme.textTheme.bodyLarge, toolkit::withAlpha(textColour, 120));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addStretch(1);
    texts->addWidget(title);
    texts->addWidget(description);
    texts->addStretch(1);
    auto *mainLine = new QWidget;
    auto *line = new QHBoxLayout(mainLine);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(image, 0, Qt::AlignVCenter);
    line->addLayout(texts);
    // The stretch keeps the image and texts at the left when the texts are narrower than the row.
    line->addStretch(1);

    auto *content = new QWidget;
    auto *frame = new QVBoxLayout(content);
    frame->setContentsMargins(20, 4, 20, 4);
    frame->addWidget(new AppRowArea(mainLine, platformIcons));
    auto *well = new toolkit::InkWell(content);
    // The callback is moved into the lambda; an empty one makes the tap do nothing.
    connect(well, &toolkit::InkWell::tapped, this, [this, onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    toolkit::setSoleChild(this, well);
    // 68 is the area's 60 plus the 4 above and 4 below from the frame's margins.
    setFixedHeight(68);
}

QWidget *AppRow::buildIOSIcon()
{
    return buildPlatformIcon(u"MdiIcons.apple", u"ios", m_app.iosStoreUrl.value_or(QString()));
}

QWidget *AppRow::buildAndroidIcon()
{
    return buildPlatformIcon(u"Icons.android", u"android", m_app.androidStoreUrl.value_or(QString()));
}

QWidget *AppRow::buildPlatformIcon(QStringView glyphKey, QStringView word, const QString &storeUrl)
{
    // A case-sensitive substring test: a flutterPlatforms of "ios,android" colours both icons,
    // "iOS" colours neither, and an absent value colours none.
    const bool madeWithFlutter = m_app.flutterPlatforms.value_or(QString()).contains(word, Qt::CaseSensitive);
    auto *glyph = new MyIcon(glyphOf(glyphKey), defaultIconSize);
    toolkit::setContentColor(glyph, madeWithFlutter ? flutterColor() : toolkit::Theme::current().iconColor);
    auto *padded = new QWidget;
    auto *layout = new QHBoxLayout(padded);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(glyph);
    auto *well = new toolkit::InkWell(padded);
    // The URL is copied into the lambda; the launch is started and not awaited, so its outcome is
    // not checked here.
    connect(well, &toolkit::InkWell::tapped, well, [storeUrl] { toolkit::unawaited(launchWebUrlStr(storeUrl)); });
    return well;
}

void AppRow::paintEvent(QPaintEvent *)
{
    // Only fills the background; the children draw over it.
    QPainter(this).fillRect(rect(), m_backgroundColor);
}

// ---------------------------------------------------------------------------

FlutterAppsFooter::FlutterAppsFooter(QWidget *parent)
    : QWidget(parent)
{
    const toolkit::ThemeData &theme = toolkit::Theme::current();
    // The footer's text is the body colour at alpha 150.
    const QColor textColour = toolkit::withAlpha(bodyMediumColor(), 150);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(0);
    layout->addStretch(1);
    auto *open = new QLabel(QStringLiteral("( "));
    applyTextStyle(open, theme.textTheme.bodyMedium, textColour);
    layout->addWidget(open);
    // Both glyphs always take the highlight colour that the rows use for a platform made with that
    // framework.
    for (QStringView key : {u"Icons.android", u"MdiIcons.apple"}) {
        auto *glyph = new MyIcon(glyphOf(key), defaultIconSize);
        toolkit::setContentColor(glyph, flutterColor());
        layout->addWidget(glyph);
    }
    auto *close = new QLabel(QStringLiteral(" : made with Flutter )"));
    applyTextStyle(close, theme.textTheme.bodyMedium, textColour);
    layout->addWidget(close);
    layout->addStretch(1);
}

// ---------------------------------------------------------------------------

namespace {

// The background of every other-app row: blue 0x2196F3 at alpha 50.
const QColor appRowBackground = QColor::fromRgba(0x322196F3);

class SettingsPageState : public toolkit::State
{
    Q_OBJECT

public:
    explicit SettingsPageState(const QString &serverUrl)
        : m_serverUrl(serverUrl)
    {}

private:
    void initState() override
    {
        // makeViews comes first because build uses every widget it makes without a null check;
        // loadApps then gives the locally stored list for the first build.
        makeViews();
        loadApps();
        // The version read and the request that follows it run on when the
        // screen closes meanwhile, so that a late answer is still stored.
        QPointer<SettingsPageState> self(this);
        // The server request starts only after the version is known, since the version is sent
        // with it. serverUrl is copied, so the request needs nothing of the state.
        toolkit::unawaited(readSystemVersion(self).then(qApp, [self, serverUrl = m_serverUrl](const QString &version) {
            toolkit::unawaited(loadAppsFromServer(self, version, serverUrl));
        }));
    }

    // Synchronous, so the stored list is there before the first build.
    void loadApps() { m_apps = loadOtherApps(); }

    // Reads the running version and build number, shows them while the
    // screen is open, and gives the version text.
    static QFuture<QString> readSystemVersion(QPointer<SettingsPageState> self)
    {
        // The version is returned even when the screen is gone, so the server request still
        // follows.
        return platform::PackageInfo::fromPlatform().then(qApp, [self](const platform::PackageInfo &info) {
            if (self)
                self->setState([&] {
                    self->m_version = info.version;
                    self->m_buildNumber = info.buildNumber;
                });
            return info.version;
        });
    }

    // The other-apps request: the answer is stored by
    // loadOtherAppsFromServer; it replaces the list shown while the screen
    // is open.
    static QFuture<void> loadAppsFromServer(QPointer<SettingsPageState> self, const QString &version,
                                            const QString &serverUrl)
    {
        // A server list replaces the local one in full; build then sees the difference and remakes
        // the rows.
        return loadOtherAppsFromServer(version, serverUrl).then(qApp, [self](const QList<OtherApp> &apps) {
            if (self)
                self->setState([&] { self->m_apps = apps; });
        });
    }

    void makeViews()
    {
        auto *appBar = new toolkit::AppBar;
        appBar->setTitle(QStringLiteral("Settings"));
        auto *back = new toolkit::IconButton(new MyIcon(glyphOf(u"Icons.arrow_back"), defaultIconSize));
        // Pops the navigator found from this page, closing the screen.
        connect(back, &QAbstractButton::clicked, this, [this] { toolkit::Navigator::of(this)->pop(); });
        appBar->setLeading(back);

        m_darkMode = new SwitchRowState(darkModeRow());
        m_maxSearchResults = new SelectRowState(maxSearchResultsRow());
        m_gridIconSize = new SelectRowState(gridIconSizeRow());
        m_platformsHeader = new SettingsHeader(QStringLiteral("Flutter Glyphhound Information"));
        m_platforms = new SubPageRow(QStringLiteral("Available Platforms"),
                                     QStringLiteral("Mac / iOS / Android / Linux"), true);
        connect(m_platforms, &QAbstractButton::clicked, this,
                [] { toolkit::unawaited(launchUrlStr(makerHomePage())); });
        // Filled by build from the version and the build number.
        m_versionRow = new SubPageRow(QStringLiteral("Version"), {});
        m_developer = new SubPageRow(QStringLiteral("Developer"), developerMailAddress(), true);
        connect(m_developer, &QAbstractButton::clicked, this,
                [this] { toolkit::unawaited(launchUrlStr(developerMailLink(m_version))); });
        m_appsHeader = new SettingsHeader(QStringLiteral("Other Apps by Quorvane"));
        m_appsList = new QWidget;
        m_appsLayout = new QVBoxLayout(m_appsList);
        m_appsLayout->setContentsMargins(0, 0, 0, 0);
        m_appsLayout->setSpacing(0);

        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(m_darkMode);
        layout->addWidget(m_maxSearchResults);
        layout->addWidget(m_gridIconSize);
        layout->addSpacing(blankGap);
        layout->addWidget(m_platformsHeader);
        layout->addWidget(m_platforms);
        layout->addWidget(m_versionRow);
        layout->addWidget(m_developer);
        layout->addSpacing(blankGap);
        layout->addWidget(m_appsHeader);
        layout->addWidget(m_appsList);
        layout->addStretch(1);
        column->setAutoFillBackground(false);

        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        new toolkit::OverlayScrollBar(scroll);
        // The column follows the viewport's width; with the horizontal bar off, long texts are cut
        // by their labels instead of scrolling.
        scroll->setWidgetResizable(true);
        scroll->setWidget(column);
        // With the viewport unfilled, the scaffold's background shows behind the rows.
        scroll->viewport()->setAutoFillBackground(false);
        scrollToFocus(scroll);

        auto *scaffold = new toolkit::Scaffold;
        scaffold->setAppBar(appBar);
        scaffold->setBody(scroll);
        toolkit::setSoleChild(this, scaffold);
    }

    void build() override
    {
        // Fresh rows at each build carry the current brightness and stored settings; the select
        // rows keep their own shown value.
        m_darkMode->setRow(darkModeRow());
        m_maxSearchResults->setRow(maxSearchResultsRow());
        m_gridIconSize->setRow(gridIconSizeRow());
        // Example: version 3.2.0 and build 41 show "3.2.0 (41)"; before the version is read, the
        // row shows " ()".
        m_versionRow->setValue(m_version + QStringLiteral(" (") + m_buildNumber + QStringLiteral(")"));
        // These rows and headers read the theme only when asked, so each build reapplies it after
        // a theme change.
        for (SubPageRow *row : {m_platforms, m_versionRow, m_developer})
            row->applyTheme();
        m_platformsHeader->applyTheme();
        m_appsHeader->applyTheme();
        buildAppsList();
    }

    SwitchRow darkModeRow() const
    {
        auto *switcher = toolkit::ThemeSwitcher::of(this);
        // With no switcher found, the switch shows off; any brightness other than light counts as
        // dark.
        const bool isDark = switcher && switcher->brightness() != toolkit::Brightness::light;
        return {QStringLiteral("Dark Mode"), isDark, [this](bool on) {
                    toolkit::unawaited(toolkit::ThemeSwitcher::of(this)->setBrightness(
                        on ? toolkit::Brightness::dark : toolkit::Brightness::light));
                }};
    }

    static SelectRow maxSearchResultsRow()
    {
        // Four fixed counts; the stored count is cast to int to match the option values.
        return {QStringLiteral("Maximum Search Results"),
                {{QStringLiteral("50"), 50},
                 {QStringLiteral("100"), 100},
                 {QStringLiteral("200"), 200},
                 {QStringLiteral("500"), 500}},
                int(Settings::maxSearchResults()),
                [](int count) {
                    Settings::maxSearchResults(count);
                }};
    }

    static SelectRow gridIconSizeRow()
    {
        QList<SelectOption> sizes;
        for (const GridIconSizeOption &option : Settings::gridIconSizeOptions())
            sizes.append({option.label, option.size});
        // The options come from Settings in its order, each label paired with its size.
        return {QStringLiteral("Grid Icon Size"), sizes, int(Settings::gridViewIconSize()), [](int size) {
                    Settings::gridViewIconSize(size);
                    // Notified after storing, so listeners that read Settings see the new size.
                    gridIconSizeChanged().notifyListeners();
                }};
    }

    // The other-app rows and the footer, made anew when the list or the
    // theme has changed since they were made.
    void buildAppsList()
    {
        const bool isDark = toolkit::Theme::current().isDark();
        // m_shownApps starts empty, so the first build always fills the list, even when m_apps is
        // empty.
        if (m_shownApps == m_apps && m_shownDark == isDark)
            return;
        m_shownApps = m_apps;
        m_shownDark = isDark;
        // Each taken item's widget is deleted with it, so the old rows and footer are freed before
        // new ones go in.
        while (QLayoutItem *item = m_appsLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (const OtherApp &app : m_apps)
            m_appsLayout->addWidget(new AppRow(
                app, [] {}, appRowBackground));
        // The footer follows the rows, also when there are none.
        m_appsLayout->addWidget(new FlutterAppsFooter);
    }

    // Pixels of space before each header.
    static constexpr int blankGap = 20;

    QString m_serverUrl;
    QList<OtherApp> m_apps;
    QString m_version;
    QString m_buildNumber;

    SwitchRowState *m_darkMode = nullptr;
    SelectRowState *m_maxSearchResults = nullptr;
    SelectRowState *m_gridIconSize = nullptr;
    SettingsHeader *m_platformsHeader = nullptr;
    SubPageRow *m_platforms = nullptr;
    SubPageRow *m_versionRow = nullptr;
    SubPageRow *m_developer = nullptr;
    SettingsHeader *m_appsHeader = nullptr;
    QWidget *m_appsList = nullptr;
    QVBoxLayout *m_appsLayout = nullptr;
    std::optional<QList<OtherApp>> m_shownApps;
    bool m_shownDark = false;
};

} // namespace

toolkit::State *SettingsPage::createState(const QString &serverUrl) const
{
    // A new state on each call, without a parent; whoever places it owns it.
    return new SettingsPageState(serverUrl);
}

} // namespace app

#include "settings_page.moc"
