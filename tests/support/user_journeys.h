#pragma once

// The ways a user goes through the screens, for the tests that follow them
// over the main page in a window of 1000 by 720 (programs whose main is
// widget_test_main.cpp): the drawer and its entries, a result's detail
// sheet and its buttons, and the back button. Animations run in real time
// unless the test drives them with a manual clock (useClock()); the waits
// then pass its time frame by frame.

#include "tests/support/screens_test_bed.h"
#include "tests/support/widget_testing.h"

#include "app/db.h"
#include "app/model/favorites.h"
#include "app/ui/drawer.h"
#include "app/ui/my_icon.h"
#include "toolkit/framework/route.h"
#include "toolkit/material/app_bar.h"
#include "toolkit/material/card.h"
#include "toolkit/material/icon_button.h"

#include <algorithm>
#include <functional>

class UserJourneys : public ScreensTestBed
{
protected:
    UserJourneys() { await(app::copyDatabaseFromAsset()); }

    // From now on the waits move animations on by passing clock's time.
    void useClock(testing_support::ManualAnimationClock *clock) { m_clock = clock; }

    toolkit::Navigator *navigator() const { return window()->findChild<toolkit::Navigator *>(); }

    QWidget *openMainPage() { return hostMainPage({1000, 720}); }

    // The route widgets, bottom first; leaving ones too.
    QList<toolkit::Route *> routes() const
    {
        return navigator()->findChildren<toolkit::Route *>(Qt::FindDirectChildrenOnly);
    }

    // No route moves, and none is leaving.
    bool motionsEnded() const
    {
        const QList<toolkit::Route *> all = routes();
        return std::all_of(all.begin(), all.end(), [](const toolkit::Route *route) { return route->isAtRest(); });
    }

    // Handles events and builds, and passes a frame of the clock if the
    // test has one, until done() holds; false when it never does.
    bool waitFor(const std::function<bool()> &done, int timeoutMs = 5000)
    {
        return waitUntil(
            [&] {
                if (m_clock)
                    m_clock->pass(16);
                return done();
            },
            timeoutMs);
    }

    // Paints what is due, as the event loop does at the end of a frame.
    void paintFrame()
    {
        settle();
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(window(), &request);
    }

    void waitForRest()
    {
        ASSERT_TRUE(waitFor([&] { return motionsEnded(); }));
        settle();
    }

    static void tap(QWidget *widget) { testing_support::click(widget, widget->rect().center()); }

    void tapMenu(QWidget *page) { tap(page->findChild<toolkit::AppBar *>()->leading()); }

    void openDrawer(QWidget *page)
    {
        tapMenu(page);
        ASSERT_TRUE(waitFor([&] { return motionsEnded() && !visible<app::DrawerButton>(window()).isEmpty(); }));
    }

    // The drawer's entry or set button that matches, once it is shown.
    template<typename Button>
    Button *drawerButton(const std::function<bool(const Button *)> &matches)
    {
        Button *found = nullptr;
        waitFor([&] {
            for (Button *button : visible<Button>(window()))
                if (matches(button))
                    found = button;
            return found != nullptr;
        });
        return found;
    }

    app::PackageButton *setButton(const QString &setKey)
    {
        return drawerButton<app::PackageButton>(
            [&](const app::PackageButton *button) { return button->packageName() == setKey; });
    }

    app::DrawerButton *entryButton(const QString &title)
    {
        return drawerButton<app::DrawerButton>(
            [&](const app::DrawerButton *button) { return button->text() == title; });
    }

    // Opens the drawer, taps the button and waits for its page at rest.
    void tapInDrawer(QWidget *page, const std::function<QWidget *()> &button)
    {
        openDrawer(page);
        QWidget *found = button();
        ASSERT_TRUE(found);
        tap(found);
        waitForRest();
    }

    void openSetFromDrawer(QWidget *page, const QString &setKey)
    {
        tapInDrawer(page, [&] { return setButton(setKey); });
    }

    void openDrawerEntry(QWidget *page, const QString &title)
    {
        tapInDrawer(page, [&] { return entryButton(title); });
    }

    // The item at position 0 of the page's result view, once it is there.
    app::ResultItem *firstItem(const QWidget *page)
    {
        app::ResultItem *first = nullptr;
        waitFor(
            [&] {
                first = item(page, 0);
                return first != nullptr;
            },
            10000);
        return first;
    }

    void tapFirstResult(QWidget *page)
    {
        app::ResultItem *item = firstItem(page);
        ASSERT_TRUE(item);
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(item->width() / 2, item->height() / 2));
    }

    // The detail sheet on show, null when none is.
    QWidget *shownSheet() const
    {
        for (QWidget *state : visible<toolkit::State>(window()))
            if (state->findChild<toolkit::Card *>())
                return state;
        return nullptr;
    }

    // Taps the page's first result and waits for the detail sheet at rest.
    QWidget *openSheetOfFirstResult(QWidget *page)
    {
        tapFirstResult(page);
        waitForRest();
        return shownSheet();
    }

    static toolkit::IconButton *buttonWithGlyph(const QWidget *root, const char16_t *iconKey)
    {
        const app::IconGlyph *glyph = app::iconIndex().find(iconKey);
        for (toolkit::IconButton *button : visible<toolkit::IconButton>(root)) {
            const auto *icon = button->findChild<app::MyIcon *>();
            if (icon && icon->glyph() == glyph)
                return button;
        }
        return nullptr;
    }

    static toolkit::IconButton *openPackageButton(const QWidget *sheet)
    {
        return buttonWithGlyph(sheet, u"MdiIcons.arrowRightBox");
    }

    void tapOpenPackage(QWidget *sheet)
    {
        toolkit::IconButton *openPackage = openPackageButton(sheet);
        ASSERT_TRUE(openPackage);
        tap(openPackage);
        waitForRest();
    }

    void tapBack(QWidget *page)
    {
        tap(page->findChild<toolkit::AppBar *>()->leading());
        waitForRest();
    }

    // The rectangle of widget in the window's pixels.
    QRect inWindow(const QWidget *widget, QRect rect) const
    {
        return QRect(widget->mapTo(window(), rect.topLeft()), rect.size());
    }

    static void storeTwoFavourites()
    {
        app::Favorites::singleton().add(QStringLiteral("Icons.ten_k"));
        app::Favorites::singleton().add(QStringLiteral("MdiIcons.abTesting"));
    }

private:
    testing_support::ManualAnimationClock *m_clock = nullptr;
};

// Journeys for tests that read the window frame by frame: the animations
// move only when the test passes m_clock's time, and the text caret does not
// blink, which would change the window between a frame and its check.
class FrameByFrameJourneys : public UserJourneys
{
protected:
    FrameByFrameJourneys()
        : m_flashTime(QApplication::cursorFlashTime())
    {
        QApplication::setCursorFlashTime(0);
        useClock(&m_clock);
    }

    ~FrameByFrameJourneys() override { QApplication::setCursorFlashTime(m_flashTime); }

    testing_support::ManualAnimationClock m_clock;

private:
    const int m_flashTime;
};
