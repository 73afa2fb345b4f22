#pragma once

// The rendering of one glyph view, for the icon font and glyph view tests.

#include "app/ui/my_icon.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QImage>
#include <QPalette>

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

} // namespace testing_support
