#pragma once

// The root of an application's views: its title and a Navigator with the home
// page, on the theme's page background. The theme is the current one
// (Theme::current(), set by a ThemeSwitcher above the shell); services that
// every screen reads (Provider) stand above the shell, so that pages, sheets
// and the drawer all reach them. The shell starts hover tracking
// (useHoverTracking()): hover stays on what lies under the pointer while
// views scroll and routes move, and keeps Tab in reading order
// (useReadingOrder()).
//
//     auto *shell = new toolkit::ApplicationShell(QStringLiteral("Glyphhound for Flutter"), new SearchPage(...));
//     auto *root = new toolkit::ThemeSwitcher(settings,
//         new toolkit::Provider<Favorites>([] { return &Favorites::singleton(); }, shell));

#include <QWidget>

namespace toolkit {

class Navigator;

class ApplicationShell : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of home, the first page of the navigator.
    ApplicationShell(const QString &title, QWidget *home, QWidget *parent = nullptr);

    QString title() const { return windowTitle(); }
    Navigator *navigator() const { return m_navigator; }

private:
    Navigator *m_navigator;
};

} // namespace toolkit
