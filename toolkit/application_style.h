#pragma once

// The widget style of the application: Qt's Fusion, except that the stock
// icons of the menu bar's and tool bar's overflow buttons are drawn rather
// than read from image files. Reading one (every menu bar reads its
// overflow chevron as it is made) loads every image-format plug-in, which
// costs a window's opening a few milliseconds; nothing else in the
// application reads an image file.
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
};

// Makes an ApplicationStyle the application's style, unless it already is.
void useApplicationStyle();

} // namespace toolkit
