#pragma once

// The rendering of one glyph view, for the icon font and glyph view tests.

#include "app/ui/my_icon.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cstdlib>

namespace testing_support {

inline QPalette paletteWithIconColor(const QColor &color)
{
    QPalette palette;
    palette.setColor(QPalette::WindowText, color);
    return palette;
}

// The view at its own size on a transparent image, drawn in the icon colour.
inline QImage renderIcon(const app::IconGlyph *glyph, qreal glyphSize, const QColor &iconColor = Qt::black)
{
    ensureApplication<QApplication>();
    app::MyIcon icon(glyph, glyphSize);
    icon.setPalette(paletteWithIconColor(iconColor));
    icon.resize(icon.sizeHint());
    QImage image(icon.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    icon.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Pixels with any ink.
inline int inkedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

// The share of the solid ink of glyph, a view inside host, that host shows:
// the glyph is drawn alone and unclipped where the view stands, and each of
// its solid pixels must look different in host drawn with the view than in
// host drawn without it.
inline double glyphInkShown(QWidget *host, app::MyIcon *glyph)
{
    QImage alone(host->size(), QImage::Format_ARGB32_Premultiplied);
    alone.fill(Qt::transparent);
    {
        QPainter painter(&alone);
        glyph->paintAt(painter, glyph->mapTo(host, QPoint(0, 0)));
    }
    const auto drawn = [host] {
        QImage image(host->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        host->render(&image);
        return image;
    };
    glyph->hide();
    const QImage without = drawn();
    glyph->show();
    const QImage with = drawn();
    int solid = 0, shown = 0;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x) {
            if (qAlpha(alone.pixel(x, y)) < 200)
                continue;
            ++solid;
            const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
            shown += std::max(
                         {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))})
                > 60;
        }
    return solid ? double(shown) / solid : 0;
}

} // namespace testing_support
