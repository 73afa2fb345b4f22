// Every glyph of the index whose family has a font is drawable from the
// built font: per font at least as many code points as its recipe promises.

#include "tests/support/icon_rendering.h"

#include "app/icon_index.h"
#include "app/icon_table_data.h"
#include "toolkit/services/icon_font_registry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <cstdio>
#include <map>
#include <tuple>

namespace {

struct FontKey
{
    QString package;
    QString family;
    bool operator<(const FontKey &other) const
    {
        return std::tie(package, family) < std::tie(other.package, other.family);
    }
};

// The code points of one font that the index uses, and those it can draw.
struct Coverage
{
    QSet<char32_t> needed;
    QSet<char32_t> drawable;
};

struct Recipe
{
    QString method;
    int promised = -1; // code points a composed font covers; -1: all of them
};

std::map<FontKey, Recipe> readRecipes()
{
    QFile file(QStringLiteral(GLYPHHOUND_FONT_RECIPES));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << GLYPHHOUND_FONT_RECIPES;
    std::map<FontKey, Recipe> recipes;
    file.readLine(); // header
    static const QRegularExpression coverageNote(QStringLiteral("^(\\d+) of \\d+ code points"));
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).chopped(1).split(QLatin1Char('\t'));
        Recipe recipe{fields.at(2)};
        if (recipe.method == QLatin1String("none"))
            recipe.promised = 0;
        else if (recipe.method == QLatin1String("compose"))
            recipe.promised = coverageNote.match(fields.at(4)).captured(1).toInt();
        recipes[{fields.at(0), fields.at(1)}] = recipe;
    }
    return recipes;
}

TEST(IconFontCoverageTest, EveryFontDrawsWhatItsRecipePromises)
{
    testing_support::ensureApplication<QApplication>();
    const std::map<FontKey, Recipe> recipes = readRecipes();
    ASSERT_EQ(recipes.size(), 26u);

    auto &registry = toolkit::IconFontRegistry::instance();
    std::map<FontKey, Coverage> byFont;
    std::map<QString, std::pair<int, int>> bySet; // set key -> (drawable, all) entries
    QList<QString> setOrder;
    for (const auto &entry : app::icontables::entryRows) {
        const QStringView key = app::icontables::entryKey(entry);
        const app::IconGlyph *glyph = app::iconIndex().find(key);
        ASSERT_NE(glyph, nullptr) << key.toString().toStdString();
        const FontKey font{glyph->fontPackage.value_or(QString()), glyph->fontFamily};
        ASSERT_TRUE(recipes.contains(font)) << font.family.toStdString();
        const bool drawable = registry.glyph(font.package, font.family, glyph->codePoint, 32).isDrawable();
        Coverage &coverage = byFont[font];
        coverage.needed.insert(glyph->codePoint);
        if (drawable)
            coverage.drawable.insert(glyph->codePoint);
        const QString set = key.left(key.indexOf(QLatin1Char('.'))).toString();
        if (!bySet.contains(set))
            setOrder.append(set);
        bySet[set].first += drawable;
        ++bySet[set].second;
    }

    std::printf("%-24s %8s %8s\n", "set", "drawable", "icons");
    for (const QString &set : setOrder)
        std::printf("%-24s %8d %8d\n", qPrintable(set), bySet[set].first, bySet[set].second);

    EXPECT_EQ(byFont.size(), recipes.size());
    for (const auto &[font, coverage] : byFont) {
        const Recipe &recipe = recipes.at(font);
        const qsizetype promised = recipe.promised < 0 ? coverage.needed.size() : recipe.promised;
        EXPECT_GE(coverage.drawable.size(), promised) << font.package.toStdString() << " " << font.family.toStdString()
                                                      << " (" << recipe.method.toStdString() << ")";
    }
}

} // namespace
