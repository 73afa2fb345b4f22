#pragma once

// The widget style of the application: Qt's Fusion, except that the stock
// icons of the menu bar's and tool bar's overflow buttons are drawn rather
// than read from image files. Reading one (every menu bar reads its
// overflow chevron as it is made) loads every image-format plug-in, which
// costs a window's opening a few milliseconds; nothing else in the
// application reads an image file.
//
// An OverlayScrollBar is a transient scroll bar (SH_ScrollBar_Transient):
// a strip 12 wide over its view's right edge, on which the style draws, while
// the bar is in use (State_On), the Material thumb: 8 wide, 2 in from the
// edge, at least 48 long, with round ends, in the scheme's onSurface at 30 %
// opacity, 50 % while the pointer is over the strip and 60 % while the
// thumb is dragged. The strip has no arrow buttons and no context menu.
//
// A menu bar's item that the keyboard stands on (after a lone Alt, or
// Escape from its menu) is highlighted as the item of an open menu is, where
// Fusion would show it only while its menu is open.
//
// Call useApplicationStyle() before the first window is made; the theme
// calls it too.
//
//     QApplication application(argc, argv);
//     toolkit::useApplicationStyle();

#include <QProxyStyle>

namespace toolkit {

class ApplicationStyle : public QProxyStyle
{
    Q_OBJECT
public:
    ApplicationStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    void polish(QWidget *widget) override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

// Makes an ApplicationStyle the application's style, unless it already is.
void useApplicationStyle();

} // namespace toolkit
