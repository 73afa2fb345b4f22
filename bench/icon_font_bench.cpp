// Icon fonts as users feel them: the first glyph of a font (its file is read
// then), every font of the application loaded at once, and drawing a screen's
// worth of glyphs.

#include "app/icon_index.h"
#include "app/icon_table_data.h"
#include "app/ui/my_icon.h"
#include "toolkit/services/icon_font_registry.h"

#include "bench/benchmark_main.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

using toolkit::IconFontRegistry;

// The first glyph of every font the index names, one per font.
QList<const app::IconGlyph *> firstGlyphOfEachFont()
{
    QList<const app::IconGlyph *> glyphs;
    QSet<QString> fonts;
    for (const auto &entry : app::icontables::entryRows) {
        const app::IconGlyph *glyph = app::iconIndex().find(app::icontables::entryKey(entry));
        const QString font = IconFontRegistry::fontFileName(glyph->fontPackage.value_or(QString()), glyph->fontFamily);
        if (!fonts.contains(font)) {
            fonts.insert(font);
            glyphs.append(glyph);
        }
    }
    return glyphs;
}

toolkit::IconFontGlyph fontGlyph(IconFontRegistry &registry, const app::IconGlyph &glyph, qreal size)
{
    return registry.glyph(glyph.fontPackage.value_or(QString()), glyph.fontFamily, glyph.codePoint, size);
}

// One font's first use: its file read and its glyph looked up. The largest
// fonts: the composed Material icons (1.4 MB), IcoFont and Material Design Icons.
void BM_FirstUseOfFont(benchmark::State &state, const char *key)
{
    const app::IconGlyph *glyph = app::iconIndex().find(QString::fromLatin1(key));
    for (auto _ : state) {
        IconFontRegistry registry(IconFontRegistry::defaultFontsDirectory());
        benchmark::DoNotOptimize(fontGlyph(registry, *glyph, 30).isDrawable());
    }
}
BENCHMARK_CAPTURE(BM_FirstUseOfFont, MaterialIcons, "Icons.ten_k")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstUseOfFont, IcoFont, "IcoFontIcons.brandAdidas")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstUseOfFont, MaterialDesignIcons, "MdiIcons.abTesting")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstUseOfFont, Brandico, "Brandico.facebook_rect")->Unit(benchmark::kMillisecond);

// Every font at once, as if the start-up loaded them all (it does not: each
// font is read at its first glyph).
void BM_LoadAllFonts(benchmark::State &state)
{
    const QList<const app::IconGlyph *> glyphs = firstGlyphOfEachFont();
    for (auto _ : state) {
        IconFontRegistry registry(IconFontRegistry::defaultFontsDirectory());
        for (const app::IconGlyph *glyph : glyphs)
            benchmark::DoNotOptimize(fontGlyph(registry, *glyph, 30).isDrawable());
    }
    state.counters["fonts"] = double(glyphs.size());
}
BENCHMARK(BM_LoadAllFonts)->Unit(benchmark::kMillisecond);

// 1,000 glyphs of the index, spread over all sets, drawn at the list row's size.
QList<const app::IconGlyph *> thousandGlyphs()
{
    QList<const app::IconGlyph *> glyphs;
    const auto &entries = app::icontables::entryRows;
    for (size_t i = 0; i < 1000; ++i)
        glyphs.append(app::iconIndex().find(app::icontables::entryKey(entries[i * entries.size() / 1000])));
    return glyphs;
}

void BM_Draw1000Glyphs(benchmark::State &state)
{
    const QList<const app::IconGlyph *> glyphs = thousandGlyphs();
    auto &registry = IconFontRegistry::instance();
    QImage image(40 * 40, 40 * 25, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            fontGlyph(registry, *glyphs[i], 30).draw(painter, QPointF(i % 40 * 40, i / 40 * 40), Qt::black);
    }
    state.SetItemsProcessed(state.iterations() * glyphs.size());
}
BENCHMARK(BM_Draw1000Glyphs)->Unit(benchmark::kMillisecond);

// The same through the glyph view, as the list rows draw them.
void BM_Draw1000GlyphViews(benchmark::State &state)
{
    const QList<const app::IconGlyph *> glyphs = thousandGlyphs();
    QImage image(40 * 40, 40 * 25, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            app::MyIcon icon(glyphs[i], 30);
            icon.resize(icon.sizeHint());
            icon.render(&painter, QPoint(int(i % 40) * 40, int(i / 40) * 40), QRegion(), QWidget::RenderFlags());
        }
    }
    state.SetItemsProcessed(state.iterations() * glyphs.size());
}
BENCHMARK(BM_Draw1000GlyphViews)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
