/*
 * Turns a Material elevation level into three stacked box shadows and paints such shadows around a
 * rounded rectangle. elevationShadows looks levels up in a fixed table. paintShadows either paints
 * a layered approximation of each blur directly or, when the painter only translates, renders it
 * once into a pixmap. That pixmap is kept in QPixmapCache under a key built from the size,
 * sub-pixel offset, radius and shadows, and is then drawn at the whole-pixel position.
 */
#include "toolkit/material/elevation.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>
#include <map>

namespace toolkit {

namespace {

BoxShadow shadow(qreal dy, qreal blur, qreal spread, QRgb color)
{
    return {QPointF(0, dy), blur, spread, QColor::fromRgba(color)};
}

QList<BoxShadow> umbraPenumbraAmbient(qreal uY, qreal uB, qreal uS, qreal pY, qreal pB, qreal pS, qreal aY, qreal aB,
                                      qreal aS)
{
    // Umbra, penumbra and ambient layers, each black with its own fixed alpha.
    return {shadow(uY, uB, uS, 0x33000000), shadow(pY, pB, pS, 0x24000000), shadow(aY, aB, aS, 0x1F000000)};
}

qreal smoothstep(qreal t)
{
    t = std::clamp(t, 0.0, 1.0);
    // Cubic ease 3t²−2t³: 0 at 0, 0.5 at 0.5 and 1 at 1, with flat ends.
    return t * t * (3 - 2 * t);
}

} // namespace

QList<BoxShadow> elevationShadows(int elevation)
{
    static const std::map<int, QList<BoxShadow>> table = {
        {1, umbraPenumbraAmbient(2, 1, -1, 1, 1, 0, 1, 3, 0)},
        {2, umbraPenumbraAmbient(3, 1, -2, 2, 2, 0, 1, 5, 0)},
        {3, umbraPenumbraAmbient(3, 3, -2, 3, 4, 0, 1, 8, 0)},
        {4, umbraPenumbraAmbient(2, 4, -1, 4, 5, 0, 1, 10, 0)},
        {6, umbraPenumbraAmbient(3, 5, -1, 6, 10, 0, 1, 18, 0)},
        {8, umbraPenumbraAmbient(5, 5, -3, 8, 10, 1, 3, 14, 2)},
        {9, umbraPenumbraAmbient(5, 6, -3, 9, 12, 1, 3, 16, 2)},
        {12, umbraPenumbraAmbient(7, 8, -4, 12, 17, 2, 5, 22, 4)},
        {16, umbraPenumbraAmbient(8, 10, -5, 16, 24, 2, 6, 30, 5)},
        {24, umbraPenumbraAmbient(11, 15, -7, 24, 38, 3, 9, 46, 8)},
    };
    // Zero or negative means no shadow, which also keeps std::prev off the table's first entry.
    if (elevation <= 0)
        return {};
    // A level between table entries takes the next lower one: for 5, upper_bound finds 6, so level
    // 4's shadows are used; 30 gets level 24's.
    auto it = table.upper_bound(elevation);
    return std::prev(it)->second;
}

namespace {

// Paints the layers of every shadow straight onto the painter.
void paintLayers(QPainter &painter, const QRectF &rect, qreal radius, const QList<BoxShadow> &shadows)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const BoxShadow &shadow : shadows) {
        const QRectF base = rect.translated(shadow.offset)
                                .adjusted(-shadow.spreadRadius, -shadow.spreadRadius, shadow.spreadRadius,
                                          shadow.spreadRadius);
        const qreal alpha = shadow.color.alphaF();
        // Layers from the outer edge of the blur inwards, 0.5 px apart; the
        // combined alpha at distance d outside `base` is alpha·smoothstep.
        const qreal blur = std::max(shadow.blurRadius, 0.5);
        qreal covered = 0;
        for (qreal d = blur; d >= -blur; d -= 0.5) {
            const qreal target = alpha * smoothstep((blur - d) / (2 * blur));
            // Each layer's alpha is chosen so that, drawn over the layers already painted, the
            // combined alpha reaches target: covered + layer·(1−covered) = target.
            const qreal layer = (target - covered) / (1 - covered);
            covered = target;
            if (layer <= 0)
                continue;
            QColor color = shadow.color;
            color.setAlphaF(layer);
            painter.setBrush(color);
            // A negative d shrinks the box inward, and a box that shrinks to nothing is skipped.
            const QRectF box = base.adjusted(-d, -d, d, d);
            if (box.width() <= 0 || box.height() <= 0)
                continue;
            const qreal r = std::max(0.0, radius + d);
            painter.drawRoundedRect(box, r, r);
        }
    }
    painter.restore();
}

// How far the shadows reach beyond the rectangle, on any side.
qreal reachOf(const QList<BoxShadow> &shadows)
{
    qreal reach = 0;
    for (const BoxShadow &shadow : shadows)
        reach = std::max(reach,
                         std::max(std::abs(shadow.offset.x()), std::abs(shadow.offset.y()))
                             + std::max(shadow.spreadRadius, 0.0) + std::max(shadow.blurRadius, 0.5));
    // Rounded up, plus one pixel of room for the sub-pixel shift. For level 1, ambient gives 1 + 0
    // + 3 = 4, umbra 2 + 0 + 1 = 3 and penumbra 1 + 0 + 1 = 2, so the reach is 4 + 1 = 5.
    return std::ceil(reach) + 1;
}

// Names the picture of the shadows of a rectangle of size at a fraction of
// a device pixel.
QString pictureKey(QSizeF size, QPointF fraction, qreal radius, const QList<BoxShadow> &shadows)
{
    QString key = QStringLiteral("toolkit-shadow %1 %2 %3 %4 %5")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(fraction.x())
                      .arg(fraction.y())
                      .arg(radius);
    for (const BoxShadow &shadow : shadows)
        key += QStringLiteral(" %1,%2,%3,%4,%5")
                   .arg(shadow.offset.x())
                   .arg(shadow.offset.y())
                   .arg(shadow.blurRadius)
                   .arg(shadow.spreadRadius)
                   .arg(shadow.color.rgba());
    return key;
}

} // namespace

void paintShadows(QPainter &painter, const QRectF &rect, qreal radius, const QList<BoxShadow> &shadows)
{
    const QTransform device = painter.deviceTransform();
    // Empty input, or a painter that scales or rotates, paints the layers directly, since the
    // cached picture is kept in device pixels.
    if (shadows.isEmpty() || rect.isEmpty() || device.type() > QTransform::TxTranslate) {
        paintLayers(painter, rect, radius, shadows);
        return;
    }
    // The layers cover the whole rectangle many times over: they are painted
    // once into a picture, kept for every rectangle of the same size standing
    // at the same fraction of a pixel (the tiles of a grid, a card repainted).
    const qreal reach = reachOf(shadows);
    const QRectF area = rect.adjusted(-reach, -reach, reach, reach);
    const QPointF onDevice = device.map(area.topLeft());
    const QPointF wholePixels(std::floor(onDevice.x()), std::floor(onDevice.y()));
    // An area whose top-left maps to (10.3, 4.0) gives the whole pixel (10, 4) and the fraction
    // (0.3, 0). The fraction is part of the key because it changes the antialiased edges.
    const QPointF fraction = onDevice - wholePixels;
    const QString key = pictureKey(area.size(), fraction, radius, shadows);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        // The picture is widened by the fraction so that the shifted shadows still fit.
        picture = QPixmap(int(std::ceil(area.width() + fraction.x())), int(std::ceil(area.height() + fraction.y())));
        picture.fill(Qt::transparent);
        QPainter layers(&picture);
        layers.translate(fraction - area.topLeft());
        paintLayers(layers, rect, radius, shadows);
        layers.end();
        QPixmapCache::insert(key, picture);
    }
    painter.save();
    painter.resetTransform();
    painter.drawPixmap(wholePixels - painter.deviceTransform().map(QPointF(0, 0)), picture);
    painter.restore();
}

} // namespace toolkit
