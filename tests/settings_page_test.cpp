// The settings screen as a user sees it: its rows and what they change, the
// maker's other applications from the cache and from a loopback server, the
// keyboard focus once a drop-down's list closes, the rows of its own kinds
// (switch, selection, value rows, other-app rows), and the server's texts
// in its rows and in the main page's update banner.

#include "tests/support/blocked_directory.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/png_image.h"
#include "tests/support/screens_test_bed.h"
#include "tests/support/user_journeys.h"
#include "tests/support/widget_testing.h"

#include "app/main.h"
#include "app/ui/my_icon.h"
#include "app/ui/search_page.h"
#include "app/ui/select_row.h"
#include "app/ui/settings_page.h"
#include "app/ui/switch_row.h"
#include "app/ui/update_notice.h"
#include "engine/method_channel.h"
#include "protocol/channels.h"
#include "toolkit/framework/route.h"
#include "toolkit/framework/theme_switcher.h"
#include "toolkit/material/app_bar.h"
#include "toolkit/material/dropdown_button.h"
#include "toolkit/material/icon_button.h"
#include "toolkit/material/switch.h"
#include "toolkit/services/network_image.h"

#include <QCborMap>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <stdexcept>

// Readable QString values in failure messages.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

using testing_support::HttpAnswer;
using testing_support::LoopbackHttpServer;

namespace {

namespace channels = protocol;

const QList<std::pair<QByteArray, QByteArray>> jsonType = {{"Content-Type", "application/json"}};

QJsonObject titled(const char *title)
{
    return QJsonObject{{QStringLiteral("title"), QString::fromLatin1(title)}};
}

// The texts of the labels in view under root, top to bottom.
QStringList shownTexts(const QWidget *root)
{
    QList<QLabel *> labels;
    for (QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty())
            labels.append(label);
    std::stable_sort(labels.begin(), labels.end(), [root](const QLabel *a, const QLabel *b) {
        return a->mapTo(root, QPoint()).y() < b->mapTo(root, QPoint()).y();
    });
    QStringList texts;
    for (const QLabel *label : labels)
        texts << label->text();
    return texts;
}

// The image views' disk cache stays in the cache location of its first
// use for the rest of the program: one cache home for every test.
void useTheTestsCacheHome()
{
    static QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toLocal8Bit());
}

class SettingsTestBed : public ScreensTestBed
{
protected:
    SettingsTestBed() { useTheTestsCacheHome(); }
};

class SettingsPageTest : public SettingsTestBed
{
protected:
    SettingsPageTest()
    {
        // The running version and the URL opener are the test's own; the
        // version is answered at once unless the test holds it back.
        engine::MethodChannel(messenger(), channels::package_info::name)
            .setMethodCallHandler([this](const engine::MethodCall &, engine::MethodResult result) {
                if (holdVersion)
                    heldVersion = std::make_shared<engine::MethodResult>(std::move(result));
                else
                    answerVersion(std::move(result));
            });
        engine::MethodChannel(messenger(), channels::url_launcher::name)
            .setMethodCallHandler([this](const engine::MethodCall &call, engine::MethodResult result) {
                if (call.method == channels::url_launcher::launch)
                    launched.append(call.arguments.toMap().value(channels::url_launcher::url).toString());
                result.success(true);
            });
        await(await(platform::SharedPreferences::getInstance())->remove(QStringLiteral("otherApps")));
    }

    static void answerVersion(engine::MethodResult result)
    {
        result.success(QCborMap{{channels::package_info::version, QStringLiteral("2.1.0")},
                                {channels::package_info::buildNumber, QStringLiteral("17")}});
    }

    // The application with its main page, in a window of windowSize unless
    // one is open already, the settings screen pushed over it.
    QWidget *openSettings(QSize windowSize = {600, 1000})
    {
        if (!window())
            showWindow(app::MyApp::build(mainPageServices()), windowSize);
        QWidget *main = topPage();
        QWidget *settings = app::SettingsPage{}.createState(server.url());
        app::pushPage(main, settings);
        // Input goes to the page once it has slid in.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const auto *route = qobject_cast<toolkit::Route *>(settings->parentWidget());
                return route && route->isAtRest();
            },
            5000));
        settle();
        return settings;
    }

    void closeSettings()
    {
        QPointer<QWidget> settings = topPage();
        window()->findChild<toolkit::Navigator *>()->pop();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !settings; }, 5000));
        settle();
    }

    // Waits until the list of other applications shows appTitle.
    bool waitForApp(QWidget *page, const QString &appTitle)
    {
        return waitUntil([&] { return shownTexts(page).contains(appTitle); }, 5000);
    }

    static app::SearchPageServices mainPageServices()
    {
        return {[] { return QtFuture::makeReadyFuture(); },
                [](const QString &, const QString &) { return QtFuture::makeReadyFuture(QList<app::SearchResult>()); },
                [](const QString &) { return QtFuture::makeReadyFuture(QList<app::SearchResult>()); },
                [] {
                    return QtFuture::makeReadyFuture();
                }};
    }

    static QString storedOtherApps() { return app::Settings::otherApps(); }

    static QByteArray appsJson(const QJsonArray &apps) { return QJsonDocument(apps).toJson(QJsonDocument::Compact); }

    LoopbackHttpServer server;
    QStringList launched;
    bool holdVersion = false;
    std::shared_ptr<engine::MethodResult> heldVersion;
};

TEST_F(SettingsPageTest, ShowsItsRowsInOrderAndTheBuiltInAppThenTheServersList)
{
    const QJsonArray served{QJsonObject{{QStringLiteral("title"), QStringLiteral("Lens")},
                                        {QStringLiteral("desc"), QStringLiteral("Measures things")},
                                        {QStringLiteral("ios_url"), QStringLiteral("https://apps.example.com/lens")},
                                        {QStringLiteral("android_url"), QString()},
                                        {QStringLiteral("flutter"), QStringLiteral("ios")},
                                        {QStringLiteral("extra"), 1}}};
    server.answer("/otherapps/info.php", {200, appsJson(served), jsonType});
    QWidget *page = openSettings();
    const QStringList builtIn = [] {
        QStringList titles;
        for (const app::OtherApp &app : app::loadOtherApps())
            titles << app.title.value_or(QString());
        return titles;
    }();
    ASSERT_EQ(builtIn.size(), 1);
    ASSERT_TRUE(waitForApp(page, QStringLiteral("Lens")));

    EXPECT_EQ(page->findChild<toolkit::AppBar *>()->title(), QStringLiteral("Settings"));
    EXPECT_EQ(shownTexts(page),
              (QStringList{"Dark Mode", "Maximum Search Results", "Grid Icon Size", "Flutter Glyphhound Information",
                           "Available Platforms", "Mac / iOS / Android / Linux", "Version", "2.1.0 (17)", "Developer",
                           app::developerMailAddress(), "Other Apps by Quorvane", "Lens", "Measures things", "( ",
                           " : made with Flutter )"}));
    const QList<app::SelectRowState *> selections = page->findChildren<app::SelectRowState *>();
    ASSERT_EQ(selections.size(), 2);
    EXPECT_EQ(selections[0]->dropdown()->value(), QVariant(100));
    EXPECT_EQ(selections[1]->dropdown()->value(), QVariant(70));
    EXPECT_EQ(server.requests().value(0).target, "/otherapps/info.php?app=gzh&o=m&v=2.1.0");
    // The answer is stored as it came, every key kept.
    EXPECT_EQ(QJsonDocument::fromJson(storedOtherApps().toUtf8()).array(), served);
}

TEST_F(SettingsPageTest, FirstShowsTheCachedListAndTheVersionOnceRead)
{
    holdVersion = true;
    QWidget *page = openSettings();
    const QString builtInTitle = app::loadOtherApps().value(0).title.value_or(QString());
    EXPECT_TRUE(shownTexts(page).contains(builtInTitle));
    EXPECT_TRUE(shownTexts(page).contains(QStringLiteral(" ()")));
    // The developer's mail, before the version is known.
    auto *developer = page->findChildren<app::SubPageRow *>().value(2);
    ASSERT_TRUE(developer);
    testing_support::click(developer, QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !launched.isEmpty(); }, 5000));
    EXPECT_EQ(launched.value(0), app::developerMailLink(QString()));
    EXPECT_TRUE(launched.value(0).endsWith(QStringLiteral("?subject=Flutter%20Glyphhound%20%20macos")));
    EXPECT_EQ(server.requests().size(), 0) << "no request before the version is read";

    answerVersion(std::move(*heldVersion));
    EXPECT_TRUE(waitUntil([&] { return shownTexts(page).contains(QStringLiteral("2.1.0 (17)")); }, 5000));
}

TEST_F(SettingsPageTest, AClosedScreenStillStoresALateAnswerAndListsItAtTheNextOpening)
{
    server.answer("/otherapps/info.php", {200, appsJson({titled("Late")}), jsonType});
    holdVersion = true;
    openSettings();
    closeSettings();
    answerVersion(std::move(*heldVersion));
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedOtherApps().contains(QStringLiteral("Late")); }, 5000));

    // The next opening lists it before its own request answers.
    holdVersion = true;
    QWidget *page = openSettings();
    EXPECT_TRUE(shownTexts(page).contains(QStringLiteral("Late")));
}

TEST_F(SettingsPageTest, AnEmptyListPutsTheFooterRightUnderTheHeading)
{
    server.answer("/otherapps/info.php", {200, "[]", jsonType});
    QWidget *page = openSettings();
    const auto afterHeading = [page] {
        const QStringList texts = shownTexts(page);
        return texts.mid(texts.indexOf(QStringLiteral("Other Apps by Quorvane")) + 1);
    };
    EXPECT_TRUE(waitUntil(
        [&] {
            return afterHeading() == QStringList{"( ", " : made with Flutter )"};
        },
        5000))
        << afterHeading().join(u'|').toStdString();
    EXPECT_EQ(storedOtherApps(), QStringLiteral("[]"));
    EXPECT_TRUE(page->findChildren<app::AppRow *>().isEmpty());
}

TEST_F(SettingsPageTest, AFailedOrInvalidAnswerLeavesTheListAndTheCacheAsTheyWere)
{
    for (const HttpAnswer &answer : {HttpAnswer{404, "[]", jsonType}, HttpAnswer{200, "not json", {}},
                                     HttpAnswer{200, R"([{"title": 3}])", jsonType}}) {
        app::Settings::setOtherApps(appsJson({titled("Kept")}));
        server.answer("/otherapps/info.php", answer);
        const qsizetype asked = server.requests().size();
        QWidget *page = openSettings();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() > asked; }, 5000));
        QTest::qWait(100);
        settle();
        EXPECT_TRUE(shownTexts(page).contains(QStringLiteral("Kept"))) << answer.body.constData();
        EXPECT_EQ(storedOtherApps(), appsJson({titled("Kept")}));
        closeSettings();
    }
}

TEST_F(SettingsPageTest, DarkModeSwitchesTheWholeApplicationAndIsStored)
{
    QWidget *page = openSettings();
    auto *row = page->findChild<app::SwitchRowState *>();
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->value());
    testing_support::click(row, QPoint(30, 20)); // on the title
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            settle();
            return toolkit::Theme::current().isDark();
        },
        5000));
    EXPECT_TRUE(row->findChild<toolkit::Switch *>()->value());
    auto *store = await(platform::SharedPreferences::getInstance());
    EXPECT_TRUE(QTest::qWaitFor([&] { return store->getBool(QStringLiteral("isDark")) == true; }, 5000));

    testing_support::click(row->findChild<toolkit::Switch *>(), QPoint(30, 20));
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            settle();
            return !toolkit::Theme::current().isDark();
        },
        5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return store->getBool(QStringLiteral("isDark")) == false; }, 5000));
}

// A theme that cannot be stored stays in effect, and the foot of the screen
// says so, in that theme.
TEST_F(SettingsPageTest, ADarkModeThatCannotBeStoredIsToldAtTheFootOfTheScreen)
{
    QWidget *page = openSettings();
    auto *row = page->findChild<app::SwitchRowState *>();
    ASSERT_TRUE(row);
    const auto themeAfterClick = [&] {
        testing_support::click(row, QPoint(30, 20)); // on the title
        QTest::qWait(400);                           // the cross-fade and the bar's rise
        settle();
        return toolkit::Theme::current().isDark();
    };
    {
        const testing_support::BlockedDirectory blocked(homePath(QStringLiteral("XDG_CONFIG_HOME")));
        EXPECT_TRUE(themeAfterClick());
        const testing_support::FootBar bar = testing_support::footBar(shownImage());
        EXPECT_GT(bar.height, 28);
        EXPECT_GE(bar.inkLeft, 24);
    }
    EXPECT_FALSE(themeAfterClick()) << "stored, which ends the failures";
}

// Opens the drop-down of row and chooses the option at index with the
// keyboard: up to the first option, then down to it.
void choose(app::SelectRowState *row, int index)
{
    testing_support::ManualAnimationClock clock;
    toolkit::DropdownButton *dropdown = row->dropdown();
    QTest::mouseClick(dropdown, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(dropdown->menu());
    for (qsizetype step = 0; step <= dropdown->items().size(); ++step)
        QTest::keyClick(dropdown->menu(), Qt::Key_Up);
    for (int step = 0; step < index; ++step)
        QTest::keyClick(dropdown->menu(), Qt::Key_Down);
    QTest::keyClick(dropdown->menu(), Qt::Key_Return);
    clock.pass(75); // the menu fades out
    EXPECT_FALSE(dropdown->menu());
    QCoreApplication::processEvents();
    toolkit::State::flushBuilds();
}

TEST_F(SettingsPageTest, TheSelectionRowsStoreTheirChoiceAndTheGridSizeIsAnnounced)
{
    QWidget *page = openSettings();
    const QList<app::SelectRowState *> rows = page->findChildren<app::SelectRowState *>();
    ASSERT_EQ(rows.size(), 2);
    int announced = 0;
    const auto listener = app::gridIconSizeChanged().addListener([&] { ++announced; });

    choose(rows[0], 3); // 500
    EXPECT_EQ(app::Settings::maxSearchResults(), 500);
    choose(rows[1], 3); // 140
    EXPECT_EQ(app::Settings::gridViewIconSize(), 140);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(rows[1]->dropdown()->value(), QVariant(140));
    app::gridIconSizeChanged().removeListener(listener);
}

// The columns of image in which something other than background is drawn
// within area, left to right.
QList<int> drawnColumns(const QImage &image, const QRect &area, const QColor &background)
{
    QList<int> columns;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (image.pixelColor(x, y) != background) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

// Of a list of any length, answered or stored, the screen opens with the
// first 100 applications; an answer is stored with only those.
TEST_F(SettingsPageTest, AListOfAnyLengthOpensWithItsFirstHundredApps)
{
    QJsonArray many;
    for (int i = 0; i < 100000; ++i)
        many.append(QJsonObject{{QStringLiteral("title"), QStringLiteral("App %1").arg(i)}});
    QJsonArray first;
    for (int i = 0; i < 100; ++i)
        first.append(many.at(i));
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered" : "stored");
        if (answered) {
            server.answer("/otherapps/info.php", {200, appsJson(many), jsonType});
        } else {
            server.answer("/otherapps/info.php", {404, "[]", jsonType});
            app::Settings::setOtherApps(QString::fromUtf8(appsJson(many)));
        }
        QWidget *page = openSettings();
        ASSERT_TRUE(waitForApp(page, QStringLiteral("App 99")));
        EXPECT_EQ(page->findChildren<app::AppRow *>().size(), 100);
        EXPECT_FALSE(shownTexts(page).contains(QStringLiteral("App 100")));
        if (answered) {
            EXPECT_EQ(QJsonDocument::fromJson(storedOtherApps().toUtf8()).array(), first);
        }
        closeSettings();
    }
}

// A name or a description of any length stays within its row, at the
// window's width: the dark-mode switch keeps its place and its look.
TEST_F(SettingsPageTest, ALongNameOrDescriptionLeavesTheOtherRowsInPlace)
{
    const QString sentence = QStringLiteral(
        "Pick, name and copy the colours of your Flutter themes, keep every palette "
        "you made in a history, and share them with the rest of your team at once. ");
    const auto repeated = [&](qsizetype length) {
        return sentence.repeated(length / sentence.size() + 1).left(length);
    };
    struct Case
    {
        QString title, description;
    };
    const Case longTexts[] = {{QStringLiteral("Swatches"), repeated(154)}, {repeated(100000), repeated(100000)}};
    const auto storeApps = [](const Case &second) {
        QJsonArray apps;
        for (const Case &app : {Case{"One", "First"}, second, Case{"Three", "Third"}})
            apps.append(QJsonObject{{QStringLiteral("title"), app.title}, {QStringLiteral("desc"), app.description}});
        app::Settings::setOtherApps(QString::fromUtf8(appsJson(apps)));
    };
    // Where the switch lies in the window, and what is drawn there.
    const auto darkModeSwitch = [&](QWidget *page) {
        const QWidget *toggle = page->findChild<app::SwitchRowState *>()->findChild<toolkit::Switch *>();
        const QRect at(toggle->mapTo(window(), QPoint()), toggle->size());
        return std::pair{at, window()->grab().toImage().copy(at)};
    };
    for (const int width : {1000, 480}) {
        storeApps({QStringLiteral("Two"), QStringLiteral("Second")});
        QWidget *page = openSettings({width, 720});
        window()->resize(width, 720);
        settle();
        const auto [shortAt, shortLook] = darkModeSwitch(page);
        closeSettings();
        for (const Case &c : longTexts) {
            SCOPED_TRACE(testing::Message() << width << " px, a description of " << c.description.size());
            storeApps(c);
            page = openSettings();
            const auto [at, look] = darkModeSwitch(page);
            EXPECT_EQ(at.topLeft(), shortAt.topLeft());
            EXPECT_TRUE(look == shortLook) << "the switch's pixels";
            for (const app::AppRow *row : page->findChildren<app::AppRow *>())
                EXPECT_LE(row->mapTo(window(), QPoint(row->width(), 0)).x(), width);
            closeSettings();
        }
    }
}

// The width that text takes where label draws it in shown: from its first
// to its last column drawn over background.
int drawnWidth(const QImage &shown, const QLabel *label, const QColor &background)
{
    const QList<int> columns = drawnColumns(shown, QRect(label->mapTo(label->window(), QPoint()), label->size()),
                                            background);
    return columns.isEmpty() ? 0 : columns.last() - columns.first() + 1;
}

// Names and descriptions from the server show as plain text, without the
// characters that would change the text around them; the direction marks,
// which act only within their own text, stay.
TEST_F(SettingsPageTest, AppTextsShowAsPlainTextWithoutControlCharacters)
{
    const QString link = QStringLiteral("<a href=\"https://example.com\">Lens</a>");
    const QString image = QStringLiteral("<img src=\"%1\">").arg(server.url("/lens.png"));
    // "Lens document scanner" in Hebrew: the right-to-left mark makes it a
    // right-to-left text although it begins with a Latin word.
    const QString hebrew = QStringLiteral(
        "\u200FLens\u200E \u05E1\u05D5\u05E8\u05E7 \u05DE\u05E1\u05DE\u05DB\u05D9\u05DD");
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Lens\u202E v2"), QStringLiteral("Lens v2")},
        {QStringLiteral("\u202BLens\u202C \u202DPro\u202C"), QStringLiteral("Lens Pro")},
        {QStringLiteral("\u200FLens\u200E"), QStringLiteral("\u200FLens\u200E")},
        {QStringLiteral("\u061C\u0644\u064A\u0646\u0632 2"), QStringLiteral("\u061C\u0644\u064A\u0646\u0632 2")},
        {hebrew, hebrew},
        {QStringLiteral("Le") + QChar(0) + QStringLiteral("ns"), QStringLiteral("Lens")},
        {QStringLiteral("\u2067Lens\u2069 Pro \u2066\u2068v2\u2069"), QStringLiteral("Lens Pro v2")},
        {QStringLiteral("Lens\nPro\tMax"), QStringLiteral("Lens Pro Max")},
        {QStringLiteral("<b>Lens</b>"), QStringLiteral("<b>Lens</b>")},
        {image, image},
        {link, link},
    };
    QJsonArray served;
    for (const auto &[sent, shown] : cases)
        served.append(QJsonObject{{QStringLiteral("title"), sent}, {QStringLiteral("desc"), sent}});
    server.answer("/otherapps/info.php", {200, appsJson(served), jsonType});
    // Tall enough to show every row.
    QWidget *page = openSettings({1000, 1300});
    ASSERT_TRUE(
        waitUntil([&] { return page->findChildren<app::AppRow *>().size() == qsizetype(std::size(cases)); }, 5000));
    const QImage shown = window()->grab().toImage();
    const QList<app::AppRow *> rows = page->findChildren<app::AppRow *>();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].second.toStdString());
        const QList<QLabel *> texts = rows[i]->findChildren<QLabel *>();
        ASSERT_EQ(texts.size(), 2);
        const QColor band = shown.pixelColor(rows[i]->mapTo(window(), QPoint(10, 2)));
        for (const QLabel *text : texts) {
            EXPECT_EQ(text->text(), cases[i].second);
            const qreal advance = QFontMetricsF(text->font()).horizontalAdvance(cases[i].second);
            EXPECT_NEAR(drawnWidth(shown, text, band), advance, 3);
        }
    }
}

// In the smallest window the screen scrolls under the thin thumb that the
// other scrolling views show: 8 wide, 2 in from the right edge, over the
// rows, which keep their 20 of inset at the right, before and after a scroll.
TEST_F(SettingsPageTest, InASmallWindowTheRowsScrollUnderAThinThumbAndKeepTheirInset)
{
    QWidget *page = openSettings({480, 360});
    auto *scroll = page->findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    const int right = window()->width();
    const QRect viewport(scroll->viewport()->mapTo(window(), QPoint()), scroll->viewport()->size());
    const QRect strip(right - 20, viewport.top(), 20, viewport.height());
    const QList<int> thumb{right - 10, right - 9, right - 8, right - 7, right - 6, right - 5, right - 4, right - 3};
    const QColor background = toolkit::Theme::current().scaffoldBackgroundColor;
    toolkit::DropdownButton *dropdown = page->findChildren<app::SelectRowState *>().value(1)->dropdown();
    // The columns drawn in the right strip, and the last column drawn in the
    // grid size row left of the thumb's 12 wide strip: the end of its
    // drop-down's underline, which runs to the drop-down's right edge.
    const auto look = [&] {
        const QImage shown = window()->grab().toImage();
        const QRect row(0, dropdown->mapTo(window(), QPoint()).y(), right - 12, dropdown->height());
        const QList<int> inRow = drawnColumns(shown, row, background);
        return std::pair{drawnColumns(shown, strip, background), inRow.isEmpty() ? -1 : inRow.last()};
    };

    // At rest the thumb shows only while the pointer is over the screen.
    auto [atRest, rowEnd] = look();
    atRest.removeIf([&](int column) { return thumb.contains(column); });
    EXPECT_EQ(atRest, QList<int>());
    EXPECT_EQ(rowEnd, right - 21);

    const QPoint at = scroll->viewport()->rect().center();
    QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(scroll->viewport(), &wheel);
    settle();
    ASSERT_GT(scroll->verticalScrollBar()->value(), 0);
    const auto [scrolled, scrolledRowEnd] = look();
    EXPECT_EQ(scrolled, thumb);
    EXPECT_EQ(scrolledRowEnd, right - 21);
}

// The open list of a drop-down lies over the whole window: Escape, or the
// mouse's back button, closes the list and leaves the screen under it open.
TEST_F(SettingsPageTest, EscapeOrTheMouseBackButtonOnAnOpenListClosesTheListNotTheScreen)
{
    QWidget *page = openSettings();
    toolkit::DropdownButton *dropdown = page->findChildren<app::SelectRowState *>().value(0)->dropdown();
    const std::function<void(QWidget *)> backs[] = {
        [](QWidget *list) { QTest::keyClick(list, Qt::Key_Escape); },
        [](QWidget *list) { testing_support::click(list, QPoint(5, 5), Qt::BackButton); },
    };
    for (const auto &back : backs) {
        QTest::mouseClick(dropdown, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(dropdown->menu());
        back(dropdown->menu());
        EXPECT_TRUE(QTest::qWaitFor([dropdown] { return !dropdown->menu(); }, 5000));
        EXPECT_EQ(window()->findChild<toolkit::Navigator *>()->depth(), 2);
        EXPECT_EQ(topPage(), page);
    }
}

// ---------------------------------------------------------------------------
// The keyboard focus once a drop-down's list closes, on the screen reached
// from the main page's drawer.

enum class Opening { click, keyboard };
enum class Closing { choiceByClick, choiceByKeys, escape, clickOutside, mouseBackButton, windowResize };

struct FocusCase
{
    int row; // 0: Maximum Search Results, 1: Grid Icon Size
    Opening opening;
    Closing closing;
    const char *name;
};

void PrintTo(const FocusCase &c, std::ostream *out)
{
    *out << c.name;
}

class DropdownFocusTest : public UserJourneys, public testing::WithParamInterface<std::tuple<FocusCase, bool>>
{
protected:
    DropdownFocusTest()
    {
        useTheTestsCacheHome();
        useClock(&m_clock);
    }

    // A key pressed and released, as the window hands it to the focus.
    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    // Moves the pointer to point of the window; by two steps, since Qt drops
    // a move to where the pointer is already.
    void movePointer(QPoint point)
    {
        testing_support::move(window(), point + QPoint(1, 0));
        testing_support::move(window(), point);
    }

    // The pixels of widget that shown draws otherwise than colour, leaving
    // out the area of skipped (in the widget's coordinates).
    int pixelsUnlike(const QImage &shown, const QWidget *widget, const QColor &colour, const QRect &skipped = {}) const
    {
        int unlike = 0;
        for (int y = 0; y < widget->height(); ++y)
            for (int x = 0; x < widget->width(); ++x)
                if (!skipped.contains(x, y) && shown.pixelColor(widget->mapTo(window(), QPoint(x, y))) != colour)
                    ++unlike;
        return unlike;
    }

    testing_support::ManualAnimationClock m_clock;
};

// Whichever way its list opened and closed, the focus is back on the
// drop-down, lit only when the keyboard brought it there: the app bar's back
// button shows no focus layer, and Space opens the list again. Only a choice
// reports a value. A change of the window's size (a maximise) moves the
// drop-down to the window's new right edge and closes the list at once.
TEST_P(DropdownFocusTest, GoesBackToTheDropdownWhenItsListCloses)
{
    const auto &[c, dark] = GetParam();
    const toolkit::ThemeData theme = dark ? app::darkThemeWithSize() : app::lightThemeWithSize();
    toolkit::Theme::setCurrent(theme);
    openDrawerEntry(openMainPage(), QStringLiteral("Settings"));
    QWidget *page = topPage();
    toolkit::DropdownButton *dropdown = page->findChildren<app::SelectRowState *>().value(c.row)->dropdown();
    ASSERT_TRUE(dropdown);
    int changes = 0;
    QObject::connect(dropdown, &toolkit::DropdownButton::changed, dropdown, [&changes] { ++changes; });

    if (c.opening == Opening::keyboard) {
        for (int tabs = 0; tabs < 10 && QApplication::focusWidget() != dropdown; ++tabs)
            press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), dropdown);
        press(Qt::Key_Return);
    } else {
        tap(dropdown);
    }
    ASSERT_TRUE(dropdown->menu());
    m_clock.pass(300);
    // The option under the one shown lies 48 below it, over the drop-down.
    const QPoint nextOption = dropdown->rect().center() + QPoint(0, 48);
    const QPoint outside(20, window()->height() - 20);
    switch (c.closing) {
    case Closing::choiceByClick:
        testing_support::click(dropdown, nextOption);
        break;
    case Closing::choiceByKeys:
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        break;
    case Closing::escape:
        press(Qt::Key_Escape);
        break;
    case Closing::clickOutside:
        testing_support::click(window(), outside);
        break;
    case Closing::mouseBackButton:
        testing_support::click(dropdown, dropdown->rect().center(), Qt::BackButton);
        break;
    case Closing::windowResize:
        window()->resize(1400, 900);
        settle();
        break;
    }
    if (c.closing == Closing::windowResize) {
        // The window shows the page alone, though no time has passed.
        const QRect pageArea(page->mapTo(window(), QPoint()), page->size());
        EXPECT_EQ(pageArea, QRect(0, 0, 1400, 900));
        EXPECT_TRUE(shownImage().copy(pageArea).convertToFormat(QImage::Format_RGB32)
                    == page->grab().toImage().convertToFormat(QImage::Format_RGB32))
            << "nothing of the list is left over the page";
    } else {
        ASSERT_TRUE(dropdown->menu()) << "the list fades out";
    }
    EXPECT_EQ(QApplication::focusWidget(), dropdown) << "as the list starts to fade";
    ASSERT_TRUE(waitFor([&] { return !dropdown->menu(); }));
    const bool chosen = c.closing == Closing::choiceByClick || c.closing == Closing::choiceByKeys;
    EXPECT_EQ(changes, chosen ? 1 : 0) << "the values reported";
    if (chosen) {
        EXPECT_EQ(app::Settings::maxSearchResults(), 200);
    }
    // The pointer rests away from the controls; the ink's fades end.
    movePointer(outside);
    m_clock.pass(200);
    settle();

    EXPECT_EQ(topPage(), page);
    QWidget *focus = QApplication::focusWidget();
    EXPECT_EQ(focus, dropdown) << "the focus is on " << (focus ? focus->metaObject()->className() : "nothing");
    const QImage shown = shownImage();
    const auto *back = qobject_cast<toolkit::IconButton *>(page->findChild<toolkit::AppBar *>()->leading());
    ASSERT_TRUE(back);
    EXPECT_EQ(pixelsUnlike(shown, back, theme.appBarBackgroundColor, back->iconWidget()->geometry()), 0)
        << "the back button's circle around its arrow";
    // Above the drop-down's label: its focus layer over the row's ground.
    const QColor ground = shown.pixelColor(dropdown->mapTo(window(), QPoint(-4, 2)));
    const int lit = pixelsUnlike(shown, dropdown, ground, QRect(0, 8, dropdown->width(), dropdown->height()));
    EXPECT_EQ(lit, c.opening == Opening::keyboard ? dropdown->width() * 8 : 0) << "the drop-down's focus layer";

    press(Qt::Key_Space);
    EXPECT_TRUE(dropdown->menu());
    EXPECT_EQ(topPage(), page);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsDropdowns, DropdownFocusTest,
    testing::Combine(testing::Values(FocusCase{0, Opening::click, Closing::choiceByClick, "ClickedChoiceByClick"},
                                     FocusCase{0, Opening::click, Closing::choiceByKeys, "ClickedChoiceByKeys"},
                                     FocusCase{1, Opening::click, Closing::escape, "ClickedEscape"},
                                     FocusCase{0, Opening::click, Closing::clickOutside, "ClickedClickOutside"},
                                     FocusCase{1, Opening::click, Closing::mouseBackButton, "ClickedMouseBackButton"},
                                     FocusCase{0, Opening::keyboard, Closing::choiceByKeys, "TabbedChoiceByKeys"},
                                     FocusCase{1, Opening::keyboard, Closing::escape, "TabbedEscape"},
                                     FocusCase{1, Opening::keyboard, Closing::clickOutside, "TabbedClickOutside"},
                                     FocusCase{0, Opening::keyboard, Closing::mouseBackButton, "TabbedMouseBackButton"},
                                     FocusCase{0, Opening::click, Closing::windowResize, "ClickedWindowResize"},
                                     FocusCase{0, Opening::keyboard, Closing::windowResize, "TabbedWindowResize"}),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<FocusCase, bool>> &info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Dark" : "Light");
    });

// ---------------------------------------------------------------------------
// The rows on their own, in a plain window.

class SettingsRowsTest : public SettingsTestBed
{
protected:
    template<typename Row>
    Row *show(Row *row)
    {
        auto *frame = new QWidget;
        auto *layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(row);
        layout->addStretch(1);
        showWindow(frame, {400, 200});
        return row;
    }
};

TEST_F(SettingsRowsTest, TheSwitchRowTellsItsOwnerFirstThenFlips)
{
    QList<bool> calls;
    bool failing = false;
    auto *row = show(new app::SwitchRowState({QStringLiteral("Dark Mode"), false, [&](bool on) {
                                                  calls << on;
                                                  if (failing)
                                                      throw std::runtime_error("refused");
                                              }}));
    EXPECT_EQ(row->height(), 52);
    // Two quick taps, beside the switch and in the insets: on, then off again.
    testing_support::click(row, QPoint(150, 26));
    testing_support::click(row, QPoint(2, 1));
    settle();
    EXPECT_EQ(calls, (QList<bool>{true, false}));
    EXPECT_FALSE(row->value());
    EXPECT_FALSE(row->findChild<toolkit::Switch *>()->value());

    // The switch itself.
    testing_support::click(row->findChild<toolkit::Switch *>(), QPoint(30, 20));
    settle();
    EXPECT_TRUE(row->value());

    // A failing owner keeps the old position.
    failing = true;
    testing_support::click(row, QPoint(150, 26));
    settle();
    EXPECT_EQ(calls.last(), false);
    EXPECT_TRUE(row->value());
    EXPECT_TRUE(row->findChild<toolkit::Switch *>()->value());

    // A new value from the owner does not move the switch.
    row->setRow({QStringLiteral("Dark Mode"), false, [](bool) {
                 }});
    settle();
    EXPECT_TRUE(row->findChild<toolkit::Switch *>()->value());
}

TEST_F(SettingsRowsTest, TheSelectionRowCallsForEveryChoiceAndKeepsItsOwnValue)
{
    QList<int> calls;
    bool failing = false;
    const QList<app::SelectOption> options{{"50", 50}, {"70", 70}, {"100", 100}};
    auto *row = show(new app::SelectRowState({QStringLiteral("Grid Icon Size"), options, 70, [&](int value) {
                                                  calls << value;
                                                  if (failing)
                                                      throw std::runtime_error("refused");
                                              }}));
    EXPECT_EQ(row->height(), 52);
    choose(row, 1); // the option shown, again
    choose(row, 2);
    EXPECT_EQ(calls, (QList<int>{70, 100}));
    EXPECT_EQ(row->dropdown()->value(), QVariant(100));

    // Dismissing the list, or a tap beside the drop-down, changes nothing.
    {
        testing_support::ManualAnimationClock clock;
        QTest::mouseClick(row->dropdown(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(row->dropdown()->menu(), Qt::Key_Escape);
        clock.pass(75);
        EXPECT_FALSE(row->dropdown()->menu());
    }
    testing_support::click(row, QPoint(5, 26));
    settle();
    EXPECT_EQ(calls.size(), 2);

    failing = true;
    choose(row, 1);
    EXPECT_EQ(calls.last(), 70);
    EXPECT_EQ(row->value(), 100);

    row->setRow({QStringLiteral("Grid Icon Size"), options, 50, [](int) {
                 }});
    settle();
    EXPECT_EQ(row->dropdown()->value(), QVariant(100));
}

TEST_F(SettingsRowsTest, AValueRowAnswersTapsOnlyWithAnAction)
{
    struct Case
    {
        QString value;
        bool withAction;
        QStringList shown;
    };
    for (const Case &c :
         {Case{"", false, {"Version"}}, Case{"", true, {"Version"}}, Case{" ()", false, {"Version", " ()"}},
          Case{"2.1.0 (17)", true, {"Version", "2.1.0 (17)"}}}) {
        int taps = 0;
        auto *row = show(new app::SubPageRow(QStringLiteral("Version"), c.value, c.withAction));
        QObject::connect(row, &QAbstractButton::clicked, [&] { ++taps; });
        EXPECT_EQ(shownTexts(row), c.shown);
        EXPECT_EQ(visible<app::MyIcon>(row).size(), c.withAction ? 1 : 0) << "the chevron";
        testing_support::click(row, QPoint(1, 1));
        testing_support::click(row, QPoint(row->width() / 2, 26));
        EXPECT_EQ(taps, c.withAction ? 2 : 0);
    }
}

TEST_F(SettingsRowsTest, PlatformIconsFollowTheStoreAddressesAndFlutterWithCase)
{
    struct Case
    {
        std::optional<QString> android, ios, flutter;
        QList<std::optional<bool>> madeWithFlutter; // android, ios: absent when not shown
    };
    const QString store = QStringLiteral("https://store.example.com/app");
    const QList<Case> cases = {
        {std::nullopt, QString(), QStringLiteral("android ios"), {std::nullopt, std::nullopt}},
        {store, QString(), std::nullopt, {false, std::nullopt}},
        {store, store, QStringLiteral("ios"), {false, true}},
        {store, store, QStringLiteral("Android iOS"), {false, false}},
        {QString(), store, QStringLiteral("android ios"), {std::nullopt, true}},
    };
    const QColor iconColour = toolkit::Theme::current().iconColor;
    for (const Case &c : cases) {
        app::OtherApp record{.title = QStringLiteral("App"),
                             .iosStoreUrl = c.ios,
                             .androidStoreUrl = c.android,
                             .flutterPlatforms = c.flutter};
        auto *row = show(new app::AppRow(
            record, [] {}, QColor::fromRgba(0x322196F3)));
        EXPECT_EQ(row->height(), 68);
        const QList<QWidget *> icons{row->androidIcon(), row->iosIcon()};
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(bool(icons[i]), c.madeWithFlutter[i].has_value()) << i;
            if (!icons[i])
                continue;
            const QColor drawn = icons[i]->findChild<app::MyIcon *>()->palette().color(QPalette::WindowText);
            EXPECT_EQ(drawn, *c.madeWithFlutter[i] ? app::flutterColor() : iconColour) << i;
        }
        // The rightmost icon ends on the area's right edge, 20 in from the row's.
        QWidget *last = icons[1] ? icons[1] : icons[0];
        if (last) {
            EXPECT_EQ(last->mapTo(row, QPoint(last->width(), 0)), QPoint(row->width() - 20, 4 + 5));
        }
    }
}

TEST_F(SettingsRowsTest, APlatformIconOpensItsStoreAndTheRestOfTheRowRunsOnTap)
{
    QStringList launched;
    engine::MethodChannel(messenger(), channels::url_launcher::name)
        .setMethodCallHandler([&](const engine::MethodCall &call, engine::MethodResult result) {
            if (call.method == channels::url_launcher::launch)
                launched.append(call.arguments.toMap().value(channels::url_launcher::url).toString());
            result.success(true);
        });
    int taps = 0;
    app::OtherApp record{.title = QStringLiteral("App"),
                         .androidStoreUrl = QStringLiteral("https://play.example.com/a")};
    auto *row = show(new app::AppRow(
        record, [&] { ++taps; }, QColor::fromRgba(0x322196F3)));
    testing_support::click(row->androidIcon(), QPoint(20, 20));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !launched.isEmpty(); }, 5000));
    EXPECT_EQ(taps, 0);
    testing_support::click(row, QPoint(200, 40));
    EXPECT_TRUE(QTest::qWaitFor([&] { return taps == 1; }, 5000));
    EXPECT_EQ(launched, QStringList{"https://play.example.com/a"});
}

TEST_F(SettingsRowsTest, RowTextsAndTheFooterTakeTheThemesColours)
{
    for (const toolkit::ThemeData &theme : {app::lightThemeWithSize(), app::darkThemeWithSize()}) {
        toolkit::Theme::setCurrent(theme);
        const QColor text = theme.isDark() ? QColor(Qt::white) : QColor(Qt::black);
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        auto *row = new app::AppRow(
            {.title = QStringLiteral("T"), .description = QStringLiteral("D")}, [] {}, QColor::fromRgba(0x322196F3));
        layout->addWidget(row);
        layout->addWidget(new app::FlutterAppsFooter);
        show(column);
        const auto colourOf = [&](const QString &shown) {
            for (QLabel *label : column->findChildren<QLabel *>())
                if (label->text() == shown)
                    return label->palette().color(QPalette::WindowText);
            return QColor();
        };
        EXPECT_EQ(colourOf(QStringLiteral("T")), text);
        EXPECT_EQ(colourOf(QStringLiteral("D")), toolkit::withAlpha(text, 120));
        EXPECT_EQ(colourOf(QStringLiteral("( ")), toolkit::withAlpha(text, 150));
        const QList<app::MyIcon *> glyphs =
            column->findChildren<app::FlutterAppsFooter *>().value(0)->findChildren<app::MyIcon *>();
        ASSERT_EQ(glyphs.size(), 2);
        for (app::MyIcon *glyph : glyphs)
            EXPECT_EQ(glyph->palette().color(QPalette::WindowText), app::flutterColor());
    }
}

TEST_F(SettingsPageTest, AnAppImageFetchedOnceIsServedFromTheDiskCacheAtTheNextOpening)
{
    server.answer("/icon.png", {200, testing_support::pngOf(QSize(40, 40), Qt::red), {{"Content-Type", "image/png"}}});
    server.answer("/otherapps/info.php",
                  {200,
                   appsJson({QJsonObject{{QStringLiteral("title"), QStringLiteral("Pictured")},
                                         {QStringLiteral("image"), server.url("/icon.png")}}}),
                   jsonType});
    for (int opening = 1; opening <= 2; ++opening) {
        QWidget *page = openSettings();
        ASSERT_TRUE(waitForApp(page, QStringLiteral("Pictured"))) << opening;
        auto *image = page->findChild<toolkit::NetworkImage *>();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), QSize(40, 40));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return image->grab().toImage().pixelColor(20, 20) == QColor(Qt::red); }, 5000))
            << opening;
        closeSettings();
    }
    EXPECT_EQ(server.requestCount("/icon.png"), 1);
}

// ---------------------------------------------------------------------------
// The update banner over the main page. The update notice, once set, stays
// set for the rest of the run: the other tests look at the settings screen.

class UpdateBannerTest : public SettingsPageTest
{};

// The server's version shows as plain text without the characters that
// would turn the banner's own text around, inside an isolate of its own that
// keeps its direction marks from the banner's words, and the banner answers a
// tap.
TEST_F(UpdateBannerTest, ShowsTheVersionAsPlainTextAndAnswersATap)
{
    const QString markup = QStringLiteral("<b>b</b><img src=\"x.png\"><a href=\"https://example.com\">a</a>");
    showWindow(app::MyApp::build(mainPageServices()), {1000, 720});
    app::updateNotice().setUpdate(QStringLiteral("9.9.9\u202E\u200F\u2069") + QChar(0) + markup,
                                  QStringLiteral("https://example.com/download"));
    settle();
    const QString expected = QStringLiteral("Update \u20689.9.9\u200F") + markup
        + QStringLiteral("\u2069 available. Download \u2B07");
    QLabel *banner = nullptr;
    for (QLabel *label : window()->findChildren<QLabel *>())
        if (label->isVisible() && label->text().startsWith(QStringLiteral("Update ")))
            banner = label;
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->text(), expected);
    const QImage shown = window()->grab().toImage();
    const QColor blue = shown.pixelColor(banner->mapTo(window(), QPoint(1, 1)));
    EXPECT_NEAR(drawnWidth(shown, banner, blue), QFontMetricsF(banner->font()).horizontalAdvance(expected), 3);

    testing_support::click(banner, banner->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !launched.isEmpty(); }, 5000));
    EXPECT_EQ(launched, QStringList{"https://example.com/download"});
}

} // namespace
