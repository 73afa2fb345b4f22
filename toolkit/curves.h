#pragma once

// The standard motion curves of Material, for QVariantAnimation and
// QPropertyAnimation (setEasingCurve) or to map a linear progress by hand
// (curve.valueForProgress(t)).
//
//     animation->setEasingCurve(toolkit::Curves::fastOutSlowIn());

#include <QEasingCurve>

namespace toolkit::Curves {

QEasingCurve linear();
QEasingCurve ease();             // (0.25, 0.1, 0.25, 1)
QEasingCurve fastOutSlowIn();    // (0.4, 0, 0.2, 1)
QEasingCurve legacyDecelerate(); // (0, 0, 0.2, 1)

} // namespace toolkit::Curves
