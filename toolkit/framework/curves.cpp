/*
 * Builds each named easing curve as one cubic Bézier segment from (0,0) to (1,1), with the four
 * numbers passed to cubic as its two control points; linear is Qt's own curve.
 */
#include "toolkit/framework/curves.h"

#include <QPointF>

namespace toolkit::Curves {

namespace {

QEasingCurve cubic(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

} // namespace

QEasingCurve linear()
{
    return QEasingCurve(QEasingCurve::Linear);
}

QEasingCurve ease()
{
    return cubic(0.25, 0.1, 0.25, 1);
}

QEasingCurve easeIn()
{
    return cubic(0.42, 0, 1, 1);
}

QEasingCurve easeOut()
{
    return cubic(0, 0, 0.58, 1);
}

QEasingCurve easeOutBack()
{
    // The second control point's y of 1.275 lies above 1, so the value overshoots the end before
    // it settles back.
    return cubic(0.175, 0.885, 0.32, 1.275);
}

QEasingCurve fastOutSlowIn()
{
    return cubic(0.4, 0, 0.2, 1);
}

QEasingCurve legacyDecelerate()
{
    return cubic(0, 0, 0.2, 1);
}

} // namespace toolkit::Curves
