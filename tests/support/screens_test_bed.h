#pragma once

// Shared by the search screen tests, programs whose main is
// widget_test_main.cpp: a test bed whose preferences are real
// (the plug-ins in process, over a temporary home), a window that hosts a
// page the way the application does (favourites provision, shell and
// navigator, light theme), and what a user sees of it: the rows or tiles in
// view, the help panel, the spinner, a line of text, the window's pixels.

#include "app/model/favorites.h"
#include "app/model/preference_writes.h"
#include "app/model/settings.h"
#include "app/model/theme.h"
#include "app/platform/shared_preferences.h"
#include "app/ui/my_icon.h"
#include "app/ui/result_view.h"
#include "app/ui/search_page.h"
#include "tests/support/plugin_test_bed.h"
#include "tests/support/widget_testing.h"
#include "toolkit/framework/application_shell.h"
#include "toolkit/framework/navigator.h"
#include "toolkit/framework/provider.h"
#include "toolkit/framework/route.h"
#include "toolkit/framework/state.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/progress_indicator.h"
#include "toolkit/material/text_field.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

class ScreensTestBed : public PluginTestBed
{
protected:
    // The program's main (widget_test_main.cpp) makes the application object.
    static void SetUpTestSuite() {}

    ScreensTestBed()
    {
        await(app::Settings::loadSettings());
        // The store's in-memory copy and the record of its writes live as
        // long as the process: start every test with nothing stored and
        // outside a failure streak, which a write that succeeds ends.
        auto *store = await(platform::SharedPreferences::getInstance());
        for (const char *key : {"gridviewIconSize", "isListView", "maxSearchResults", "isDark"})
            await(app::preferenceWrites().follow(store->remove(QString::fromLatin1(key))));
        toolkit::Theme::setCurrent(app::lightThemeWithSize());
    }

    ~ScreensTestBed() override
    {
        if (m_window)
            toolkit::State::disposeTree(m_window.get());
        m_window.reset();
        // The one favourites store lives on from test to test: leave it empty.
        app::Favorites &favorites = app::Favorites::singleton();
        while (favorites.favoriteKeys().size() > 1 || !favorites.favoriteKeys().value(0).isEmpty())
            favorites.remove(favorites.favoriteKeys().last());
    }

    // Shows home as the application shows its home page, in a window of size.
    QWidget *host(QWidget *home, QSize size = {800, 600})
    {
        auto *shell = new toolkit::ApplicationShell(QStringLiteral("Glyphhound for Flutter"), home);
        showWindow(new toolkit::Provider<app::Favorites>([] { return &app::Favorites::singleton(); }, shell), size);
        return home;
    }

    // The search pages' services over the shipped catalogue; the version
    // check, which would ask the maker's server, does nothing.
    static app::SearchPageServices catalogueServices()
    {
        app::SearchPageServices services = app::SearchPageServices::standard();
        services.checkVersion = [] {
            return QtFuture::makeReadyFuture();
        };
        return services;
    }

    // The main page over the shipped catalogue, hosted as the application
    // hosts it, once the catalogue is installed (its spinner gone).
    QWidget *hostMainPage(QSize size = {800, 600})
    {
        QWidget *page = host(
            app::SearchPage{.title = QStringLiteral("Glyphhound for Flutter")}.createState(catalogueServices()), size);
        EXPECT_TRUE(waitUntil([&] { return !showsSpinner(page); }, 10000));
        return page;
    }

    void showWindow(QWidget *window, QSize size = {800, 600})
    {
        m_window.reset(window);
        m_window->resize(size);
        m_window->show();
        settle();
    }

    QWidget *window() const { return m_window.get(); }

    // What the window shows, as the screen has it: the window's backing store
    // holds what was painted for the screen, where QWidget::grab() would
    // paint the widgets afresh.
    QImage shownImage() const { return window()->screen()->grabWindow(window()->winId()).toImage(); }

    // The glyph as its view draws it on its own, in its box.
    static QImage glyphAlone(const app::MyIcon *glyph)
    {
        QImage alone(glyph->size(), QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::transparent);
        QPainter painter(&alone);
        glyph->paintAt(painter, QPointF(0, 0));
        return alone;
    }

    // The colour counted most often.
    static QColor mostCommon(const std::map<QRgb, int> &counts)
    {
        return QColor::fromRgb(std::max_element(counts.begin(), counts.end(), [](auto &a, auto &b) {
                                   return a.second < b.second;
                               })->first);
    }

    // The colour of most of image's pixels.
    static QColor mostCommonColour(const QImage &image)
    {
        std::map<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y)];
        return mostCommon(counts);
    }

    // The colour that shown has at most of the pixels that glyph's ink covers
    // whole (the glyph drawn on its own in its box): its ink as a user sees
    // it, over the ground where the ink is translucent.
    QColor shownInkColour(const QImage &shown, const app::MyIcon *glyph) const
    {
        const QImage alone = glyphAlone(glyph);
        int whole = 0;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x)
                whole = std::max(whole, qAlpha(alone.pixel(x, y)));
        if (whole == 0)
            return {};
        const QPoint origin = glyph->mapTo(window(), QPoint(0, 0));
        std::map<QRgb, int> counts;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x)
                if (qAlpha(alone.pixel(x, y)) == whole)
                    ++counts[shown.pixel(origin + QPoint(x, y))];
        return mostCommon(counts);
    }

    // Runs the builds and events that are due.
    static void settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            toolkit::State::flushBuilds();
        }
    }

    // Handles events and builds (animations run in real time) until done()
    // holds; false when it never does within timeoutMs.
    static bool waitUntil(const std::function<bool()> &done, int timeoutMs = 5000)
    {
        return QTest::qWaitFor(
            [&] {
                settle();
                return done();
            },
            timeoutMs);
    }

    // Whether the route that holds widget (a page, a sheet's or a drawer's
    // content) has entered and stands still.
    static bool atRest(const QWidget *widget)
    {
        for (; widget; widget = widget->parentWidget())
            if (const auto *route = qobject_cast<const toolkit::Route *>(widget))
                return route->isAtRest();
        return false;
    }

    // The page on top of the navigation stack.
    QWidget *topPage() const
    {
        const auto *navigator = m_window->findChild<toolkit::Navigator *>();
        QWidget *top = nullptr;
        for (auto *page : navigator->findChildren<toolkit::State *>()) {
            if (page->isVisible() && page->parentWidget() && page->parentWidget()->parentWidget() == navigator)
                top = page;
        }
        return top;
    }

    // The first T below root whose text() is text; null when there is none.
    template<typename T>
    static T *withText(const QWidget *root, const QString &text)
    {
        for (T *widget : root->findChildren<T *>())
            if (widget->text() == text)
                return widget;
        return nullptr;
    }

    template<typename T>
    static QList<T *> visible(const QWidget *root)
    {
        QList<T *> found;
        for (T *widget : root->findChildren<T *>())
            if (widget->isVisible())
                found.append(widget);
        return found;
    }

    // The row or tile in view at position in the list; null when none is.
    static app::ResultItem *item(const QWidget *page, qsizetype position)
    {
        for (app::ResultItem *shown : visible<app::ResultItem>(page))
            if (shown->position() == position)
                return shown;
        return nullptr;
    }

    // The icon keys of the rows or tiles in view, in list order.
    static QStringList shownKeys(const QWidget *page)
    {
        QList<app::ResultItem *> items = visible<app::ResultItem>(page);
        std::sort(items.begin(), items.end(),
                  [](const app::ResultItem *a, const app::ResultItem *b) { return a->position() < b->position(); });
        QStringList keys;
        for (const app::ResultItem *item : items)
            keys << item->iconKey();
        return keys;
    }

    static bool shows(const QWidget *page, const QString &text)
    {
        const QList<QLabel *> labels = visible<QLabel>(page);
        return std::any_of(labels.begin(), labels.end(), [&](QLabel *label) { return label->text() == text; });
    }

    static bool showsTextStartingWith(const QWidget *page, const QString &start)
    {
        const QList<QLabel *> labels = visible<QLabel>(page);
        return std::any_of(labels.begin(), labels.end(),
                           [&](QLabel *label) { return label->text().startsWith(start); });
    }

    static bool showsHelp(const QWidget *page) { return shows(page, QStringLiteral("Search from 32795 icons")); }
    static bool showsSpinner(const QWidget *page)
    {
        return !visible<toolkit::CircularProgressIndicator>(page).isEmpty();
    }
    // Whether a result view stands in the page, with or without items.
    static bool showsResultView(const QWidget *page) { return !visible<app::ResultView>(page).isEmpty(); }

    static QLineEdit *searchField(const QWidget *page)
    {
        const QList<toolkit::TextField *> fields = visible<toolkit::TextField>(page);
        return fields.isEmpty() ? nullptr : fields.first()->lineEdit();
    }

    // Types text into the page's search field, one key at a time.
    static void type(const QWidget *page, const QString &text)
    {
        QLineEdit *field = searchField(page);
        ASSERT_TRUE(field);
        for (const QChar character : text)
            QTest::keyClicks(field, QString(character));
        settle();
    }

private:
    std::unique_ptr<QWidget> m_window;
};
