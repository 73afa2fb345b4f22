// Every glyph of the index whose family has a font is drawable from the
// built font: per font at least as many code points as its recipe promises;
// and the README names every icon that is drawn without its glyph.

#include "tests/support/icon_rendering.h"

#include "app/icon_index.h"
#include "app/icon_table_data.h"
#include "toolkit/services/icon_font_registry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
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

// The icons of one set, and the names of those drawn without their glyph.
struct SetCoverage
{
    int icons = 0;
    QStringList undrawn;
};

// A row of the README's table of sets whose icons are drawn without their
// glyph: "| set | icons | all |", or with the count and the names of those
// icons when the set draws the others.
QString readmeRow(const QString &set, const SetCoverage &coverage)
{
    QStringList undrawn = coverage.undrawn;
    undrawn.sort();
    const QString which = undrawn.size() == coverage.icons
        ? QStringLiteral("all")
        : QStringLiteral("%1: %2").arg(undrawn.size()).arg(undrawn.join(QStringLiteral(", ")));
    return QStringLiteral("| %1 | %2 | %3 |").arg(set).arg(coverage.icons).arg(which);
}

TEST(IconFontCoverageTest, EveryFontDrawsWhatItsRecipePromises)
{
    testing_support::ensureApplication<QApplication>();
    const std::map<FontKey, Recipe> recipes = readRecipes();
    ASSERT_EQ(recipes.size(), 26u);

    auto &registry = toolkit::IconFontRegistry::instance();
    std::map<FontKey, Coverage> byFont;
    std::map<QString, SetCoverage> bySet;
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
        SetCoverage &setCoverage = bySet[set];
        ++setCoverage.icons;
        if (!drawable)
            setCoverage.undrawn.append(key.mid(set.size() + 1).toString());
    }

    std::printf("%-24s %8s %8s\n", "set", "drawable", "icons");
    int undrawnIcons = 0;
    QStringList readmeRows;
    for (const QString &set : setOrder) {
        const SetCoverage &coverage = bySet[set];
        std::printf("%-24s %8d %8d\n", qPrintable(set), coverage.icons - int(coverage.undrawn.size()), coverage.icons);
        undrawnIcons += int(coverage.undrawn.size());
        if (!coverage.undrawn.isEmpty())
            readmeRows.append(readmeRow(set, coverage));
    }
    readmeRows.sort();

    QFile readme(QStringLiteral(GLYPHHOUND_README));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text)) << GLYPHHOUND_README;
    const QString text = QString::fromUtf8(readme.readAll());
    static const QRegularExpression tableRow(QStringLiteral("^\\| \\w+ \\| \\d+ \\| (all|\\d+: .*) \\|$"),
                                             QRegularExpression::MultilineOption);
    QStringList statedRows;
    for (const QRegularExpressionMatch &row : tableRow.globalMatch(text))
        statedRows.append(row.captured(0));
    statedRows.sort();
    EXPECT_EQ(statedRows.join(u'\n').toStdString(), readmeRows.join(u'\n').toStdString());
    const QLocale english(QLocale::English);
    const QString counts = QStringLiteral("%1 icons are drawn with their own glyph; %2 are not")
                               .arg(english.toString(qsizetype(app::icontables::entryRows.size()) - undrawnIcons),
                                    english.toString(undrawnIcons));
    EXPECT_TRUE(text.simplified().contains(counts)) << counts.toStdString();

    EXPECT_EQ(byFont.size(), recipes.size());
    for (const auto &[font, coverage] : byFont) {
        const Recipe &recipe = recipes.at(font);
        const qsizetype promised = recipe.promised < 0 ? coverage.needed.size() : recipe.promised;
        EXPECT_GE(coverage.drawable.size(), promised) << font.package.toStdString() << " " << font.family.toStdString()
                                                      << " (" << recipe.method.toStdString() << ")";
    }
}

} // namespace
