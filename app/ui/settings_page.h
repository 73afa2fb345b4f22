#pragma once

// The settings screen: the theme, the maximum number of search results and
// the grid icon size; the application's platforms, version and developer;
// and the maker's other applications, shown at once from their cache (the
// "otherApps" preference) and refreshed from the maker's server each time
// the screen opens, after the running version has been read. A late answer
// is stored even when the screen has closed meanwhile; it is shown only
// while the screen is open.
//
//     app::pushPage(context, app::SettingsPage{}.createState());
//
// Also the one announcement of a new grid icon size, and the views of the
// screen's other-app list (AppRow, FlutterAppsFooter).

#include "app/model/other_app.h"
#include "app/util/build_settings.h"
#include "toolkit/framework/change_notifier.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>

namespace toolkit {
class InkResponse;
class State;
} // namespace toolkit

namespace app {

// Notified after a new grid icon size has been stored; the search and
// favourites screens listen while they exist and redraw their grids.
toolkit::SimpleNotifier &gridIconSizeChanged();

struct SettingsPage
{
    // The screen's view, with a state of its own; serverUrl is the maker's
    // server that the other-apps list is asked of.
    toolkit::State *createState(const QString &serverUrl = makerServerUrl()) const;
};

// The colour of a platform icon whose version is made with Flutter: 0xFF41D0FD.
QColor flutterColor();

// A row of the settings screen: the title at the left, then, at the right,
// the value (when not empty) and, when the row has an action, a chevron; a
// tap anywhere on such a row emits clicked(). Such a row is also a Tab stop
// that shows the theme's focus layer while the keyboard holds it, and Return
// or Space taps it; it shows no hover or press. A row without an action
// takes no taps and no keyboard focus.
class SubPageRow : public QAbstractButton
{
    Q_OBJECT

public:
    SubPageRow(const QString &title, const QString &value, bool hasAction = false, QWidget *parent = nullptr);

    void setValue(const QString &value);
    QString value() const;
    bool hasAction() const { return m_hasAction; }
    // The theme's styles, applied anew after a theme change.
    void applyTheme();

protected:
    bool hitButton(const QPoint &pos) const override;
    // The row's labels and chevron draw it; it has no look of its own.
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hasAction;
    QLabel *m_title;
    QLabel *m_value;
    QWidget *m_chevron = nullptr;
    toolkit::InkResponse *m_ink = nullptr; // the focus layer of a row with an action
};

// A section heading: the title centred in italic body-medium text, with 8 of
// space on every side.
class SettingsHeader : public QLabel
{
    Q_OBJECT

public:
    explicit SettingsHeader(const QString &title, QWidget *parent = nullptr);
    void applyTheme();
};

// One of the maker's other applications: its icon image (40 by 40, corners
// of radius 8), its name and description, and, in the top right corner, the
// Android and the iOS icon for each store address it has, in flutterColor
// when that version is made with Flutter. The name and the description are
// the server's texts as plainServerText gives them, each on one line cut
// with an ellipsis where the row ends, so that no text widens the screen.
// The row is a band 68 high on its background colour; a tap on a platform
// icon opens that store page, a tap elsewhere runs onTap.
class AppRow : public QWidget
{
    Q_OBJECT

public:
    AppRow(const OtherApp &app, std::function<void()> onTap, const QColor &backgroundColor, QWidget *parent = nullptr);

    // The platform icons shown, left to right (null when not shown).
    QWidget *androidIcon() const { return m_androidIcon; }
    QWidget *iosIcon() const { return m_iosIcon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildIOSIcon();
    QWidget *buildAndroidIcon();
    QWidget *buildPlatformIcon(QStringView glyphKey, QStringView word, const QString &storeUrl);

    OtherApp m_app;
    QColor m_backgroundColor;
    QWidget *m_androidIcon = nullptr;
    QWidget *m_iosIcon = nullptr;
};

// The line under the other-app rows that explains flutterColor:
// "( " Android Apple " : made with Flutter )".
class FlutterAppsFooter : public QWidget
{
    Q_OBJECT

public:
    explicit FlutterAppsFooter(QWidget *parent = nullptr);
};

} // namespace app
