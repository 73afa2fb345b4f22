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
QEasingCurve easeIn();           // (0.42, 0, 1, 1)
QEasingCurve easeOut();          // (0, 0, 0.58, 1)
QEasingCurve easeOutBack();      // (0.175, 0.885, 0.32, 1.275)
QEasingCurve fastOutSlowIn();    // (0.4, 0, 0.2, 1)
QEasingCurve legacyDecelerate(); // (0, 0, 0.2, 1)

} // namespace toolkit::Curves
