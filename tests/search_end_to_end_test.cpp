// The search screens over the shipped catalogue and fonts, through the real
// plug-ins: the main page after the install, a word typed key by key, and a
// whole set on its package page; text pasted into the field.

#include "tests/support/console_lines.h"
#include "tests/support/icon_rendering.h"
#include "tests/support/screens_test_bed.h"

#include "app/db.h"
#include "app/ui/my_icon.h"
#include "app/ui/search_page.h"
#include "toolkit/material/lazy_grid_view.h"

#include <QClipboard>

namespace {

using namespace testing_support;

class SearchEndToEndTest : public ScreensTestBed
{
protected:
    static void waitUntilLoaded(const QWidget *page)
    {
        EXPECT_TRUE(waitUntil([&] { return !showsSpinner(page); }, 30000));
    }
};

TEST_F(SearchEndToEndTest, HomeTypedKeyByKeyShowsEveryHitWithItsGlyph)
{
    QWidget *page = host(
        app::SearchPage{.title = QStringLiteral("Glyphhound for Flutter")}.createState(catalogueServices()),
        {1000, 720});
    waitUntilLoaded(page);
    ASSERT_TRUE(showsHelp(page));

    type(page, QStringLiteral("home"));
    const QList<app::SearchResult> expected = await(app::dbSearch(QStringLiteral("home")));
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_TRUE(waitUntil(
        [&] {
            return !shownKeys(page).isEmpty()
                && shownKeys(page).first() == expected.first().packageName + u'.' + expected.first().icon;
        },
        10000));

    const QImage marker = renderIcon(nullptr, 30);
    const QList<app::ResultItem *> rows = visible<app::ResultItem>(page);
    ASSERT_GE(rows.size(), 10);
    for (const app::ResultItem *row : rows) {
        SCOPED_TRACE(row->iconKey().toStdString());
        const auto *glyph = row->findChild<app::MyIcon *>();
        ASSERT_TRUE(glyph->glyph()) << "every hit has a glyph in the index";
        const QImage drawn = renderIcon(glyph->glyph(), glyph->glyphSize());
        EXPECT_GT(inkedPixels(drawn), 20);
        EXPECT_NE(drawn, marker);
    }
    EXPECT_EQ(visible<toolkit::LazyGridView>(page).value(0)->itemCount(), expected.size());
}

// The field is one line: what a paste brings in shows and searches as the
// text a user would type, whose hits the page then shows.
TEST_F(SearchEndToEndTest, PastedTextShowsAndFindsWhatItsTypedFormFinds)
{
    QWidget *page = host(
        app::SearchPage{.title = QStringLiteral("Glyphhound for Flutter")}.createState(catalogueServices()),
        {1000, 720});
    waitUntilLoaded(page);
    QLineEdit *field = searchField(page);
    ASSERT_TRUE(field);

    const struct
    {
        QString pasted;
        QString shown; // the field's text after the paste
        QString typed; // the text whose hits the paste finds
    } cases[] = {
        {"home\n", "home ", "home"},
        {"home\narrow", "home arrow", "home arrow"},
        {"home\tarrow", "home arrow", "home arrow"},
        {QString::fromUtf16(u"home ho\0xx", 10), "home hoxx", "home hoxx"},
        {QString::fromUtf16(u"home\u00A0arrow"), QString::fromUtf16(u"home\u00A0arrow"), "home arrow"},
    };
    for (const auto &[pasted, shown, typed] : cases) {
        SCOPED_TRACE(typed.toStdString());
        QStringList expected;
        for (const app::SearchResult &result : await(app::dbSearch(typed)))
            expected.append(result.packageName + u'.' + result.icon);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        ConsoleLines console;
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);

        EXPECT_EQ(field->text(), shown);
        const QString found = shown + QStringLiteral(" found ") + QString::number(expected.size());
        EXPECT_TRUE(waitUntil([&] { return console.lines().contains(found); }, 10000))
            << console.lines().join(u'|').toStdString();
        settle();
        const QStringList keys = shownKeys(page);
        EXPECT_EQ(keys.isEmpty(), expected.isEmpty());
        EXPECT_EQ(keys, expected.mid(0, keys.size()));
    }
}

TEST_F(SearchEndToEndTest, IconsPackagePageListsTheWholeSetBuildingOnlyWhatIsInView)
{
    // The install runs once, at the main page.
    await(app::copyDatabaseFromAsset());
    QWidget *page = host(
        app::SearchPage{.title = QStringLiteral("Icons"), .packageName = QStringLiteral("Icons")}.createState(
            catalogueServices()),
        {1000, 720});
    waitUntilLoaded(page);
    auto *list = visible<toolkit::LazyGridView>(page).value(0);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->itemCount(), 8825);
    EXPECT_LT(list->builtItems().size(), 30);
    const QList<app::SearchResult> listed = await(app::dbListPackage(QStringLiteral("Icons")));
    EXPECT_EQ(shownKeys(page).first(), QStringLiteral("Icons.") + listed.first().icon);
}

} // namespace
