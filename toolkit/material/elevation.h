#pragma once

// Material shadows, painted below a rounded rectangle. Box shadows are
// painted as layered rounded rectangles whose combined alpha falls off
// smoothly over the blur radius; elevationShadows() gives the Material
// shadow set of an elevation (the engine's physical shadows approximated
// with the framework's box-shadow table).
//
//     paintShadows(painter, surface, 12, elevationShadows(1)); // then fill the surface

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace toolkit {

struct BoxShadow
{
    QPointF offset;
    qreal blurRadius = 0;
    qreal spreadRadius = 0;
    QColor color;
};

// The Material box shadows of an elevation (1, 2, 3, 4, 6, 8, 9, 12, 16 or
// 24; others use the next lower one; 0 or less: none).
QList<BoxShadow> elevationShadows(int elevation);

// Paints `shadows` for the rounded rectangle `rect` with corner `radius`.
// Under a painter that only translates, the shadows of a rectangle are
// painted once into a picture (in QPixmapCache) that later calls draw.
void paintShadows(QPainter &painter, const QRectF &rect, qreal radius, const QList<BoxShadow> &shadows);

} // namespace toolkit
