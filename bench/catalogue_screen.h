#pragma once

// What the benchmarks of the real screens share: the app's services over a
// temporary home with the shipped catalogue installed, and a window of
// 1000 by 720 that shows a search page as the application does.
//
//     int main(int argc, char **argv)
//     {
//         QApplication application(argc, argv);
//         const bench::CatalogueApp app;
//         return bench::runBenchmarks(argc, argv);
//     }
//     ...
//     bench::Screen screen({.title = QStringLiteral("Glyphhound for Flutter")});

#include "app/db.h"
#include "app/model/favorites.h"
#include "app/model/settings.h"
#include "app/model/theme.h"
#include "app/ui/search_page.h"
#include "bench/benchmark_main.h"
#include "tests/support/await_future.h"
#include "tests/support/client_platform.h"
#include "toolkit/framework/application_shell.h"
#include "toolkit/framework/provider.h"
#include "toolkit/framework/state.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/lazy_grid_view.h"
#include "toolkit/material/text_field.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <memory>

namespace bench {

// The app's plug-ins over a temporary home, its settings loaded, the light
// theme and the shipped catalogue installed, for the object's lifetime.
class CatalogueApp
{
public:
    CatalogueApp()
    {
        hideInformationLines();
        testing_support::await(app::Settings::loadSettings());
        toolkit::Theme::setCurrent(app::lightThemeWithSize());
        testing_support::await(app::copyDatabaseFromAsset());
    }

private:
    testing_support::ClientPlatform m_platform;
};

// The search page's services over the catalogue, without the version check,
// which would ask the maker's server.
inline app::SearchPageServices catalogueOnly()
{
    app::SearchPageServices services = app::SearchPageServices::standard();
    services.checkVersion = [] {
        return QtFuture::makeReadyFuture();
    };
    return services;
}

// A window of 1000 by 720 that shows one search page as the application does.
class Screen
{
public:
    explicit Screen(const app::SearchPage &page)
    {
        m_page = page.createState(catalogueOnly());
        auto *shell = new toolkit::ApplicationShell(QStringLiteral("Glyphhound for Flutter"), m_page);
        m_window.reset(new toolkit::Provider<app::Favorites>([] { return &app::Favorites::singleton(); }, shell));
        m_window->resize(1000, 720);
        m_window->show();
    }

    ~Screen() { toolkit::State::disposeTree(m_window.get()); }

    QWidget *page() const { return m_page; }
    QWidget *window() const { return m_window.get(); }

    // Runs the events and builds that are due, then paints the window.
    void paint()
    {
        QCoreApplication::processEvents();
        toolkit::State::flushBuilds();
        m_window->repaint();
    }

    // Runs the events and builds that are due and paints what they changed,
    // as the event loop's next frame does.
    void paintChanges()
    {
        QCoreApplication::processEvents();
        toolkit::State::flushBuilds();
        QCoreApplication::processEvents();
    }

    // Runs the event loop until the page's result view holds count items.
    toolkit::LazyGridView *waitForItems(qsizetype count)
    {
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            toolkit::State::flushBuilds();
            for (auto *view : m_page->findChildren<toolkit::LazyGridView *>()) {
                if (view->isVisible() && view->itemCount() == count)
                    return view;
            }
        }
    }

    // Runs the event loop until the search field shows (the install has ended).
    QLineEdit *waitForField()
    {
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            toolkit::State::flushBuilds();
            auto *field = m_page->findChild<toolkit::TextField *>();
            if (field && field->isVisible())
                return field->lineEdit();
        }
    }

private:
    std::unique_ptr<QWidget> m_window;
    QWidget *m_page;
};

} // namespace bench
