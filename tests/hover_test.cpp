// The hover highlight under a pointer that stands still while the content
// moves, over the main page in a window of 1000 by 720, read from the
// window's pixels: after the wheel turns over the drawer's set list or over
// the results of "home", and after the drawer slides in or away, exactly one
// item shows the highlight, the one under the pointer.

#include "tests/support/user_journeys.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCursor>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

// Readable QString values in failure messages.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

class HoverTest : public UserJourneys
{
protected:
    HoverTest()
    {
        // The pointer starts outside every window, as a user's hand does
        // before it first comes over the window.
        QCursor::setPos(-100, -100);
        useClock(&m_clock);
    }

    // Passes time enough for every hover layer to end its fade.
    void letFadesEnd()
    {
        m_clock.pass(200);
        settle();
    }

    // Leaves the pointer at point of widget, as a user's hand would.
    void pointAt(const QWidget *widget, QPoint point)
    {
        QCursor::setPos(widget->mapToGlobal(point));
        letFadesEnd();
    }

    // Turns the wheel over view by `notches` towards the end, one notch a frame.
    void turnWheel(QAbstractScrollArea *view, int notches)
    {
        QWidget *viewport = view->viewport();
        for (int notch = 0; notch < notches; ++notch) {
            const QPoint pointer = QCursor::pos();
            QWheelEvent wheel(viewport->mapFromGlobal(pointer), pointer, {}, QPoint(0, -120), Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
            m_clock.pass(16);
        }
        letFadesEnd();
    }

    static QString nameOf(const app::PackageButton *button) { return button->packageName(); }
    static QString nameOf(const app::ResultItem *item) { return item->iconKey(); }

    template<typename Item>
    static QAbstractScrollArea *scrollingViewOf(const Item *item)
    {
        for (QWidget *widget = item->parentWidget(); widget; widget = widget->parentWidget())
            if (auto *view = qobject_cast<QAbstractScrollArea *>(widget))
                return view;
        return nullptr;
    }

    // The names of view's items that the window shows in the hover
    // highlight: the colour of most of what is seen of them is not the
    // view's own.
    template<typename Item>
    QStringList highlighted(const QAbstractScrollArea *view) const
    {
        const QImage shown = shownImage();
        const QRect seen = inWindow(view->viewport(), view->viewport()->rect());
        const QColor ground = mostCommonColour(shown.copy(seen));
        QStringList names;
        for (const Item *item : visible<Item>(view)) {
            const QRect area = inWindow(item, item->rect()) & seen;
            if (!area.isEmpty() && !testing_support::near(mostCommonColour(shown.copy(area)), ground, 2))
                names << nameOf(item);
        }
        return names;
    }

    // The name of view's item under the pointer; empty when there is none.
    template<typename Item>
    static QString underPointer(const QAbstractScrollArea *view)
    {
        for (const Item *item : visible<Item>(view))
            if (item->rect().contains(item->mapFromGlobal(QCursor::pos())))
                return nameOf(item);
        return {};
    }

    // Puts the pointer on item, then turns the wheel by `notches` over its
    // view: the highlight is on the item under the pointer, before and
    // after, and on no other.
    template<typename Item>
    void expectHighlightUnderThePointerAsTheWheelTurns(Item *item, int notches)
    {
        QAbstractScrollArea *view = scrollingViewOf(item);
        ASSERT_TRUE(view);
        const QString pointed = nameOf(item);
        pointAt(item, item->rect().center());
        ASSERT_EQ(highlighted<Item>(view), QStringList{pointed}) << "the pointer's item, before the wheel";

        turnWheel(view, notches);
        const QString now = underPointer<Item>(view);
        ASSERT_FALSE(now.isEmpty());
        ASSERT_NE(now, pointed) << "the items moved under the pointer";
        EXPECT_EQ(highlighted<Item>(view), QStringList{now});
    }

    QWidget *mainPageWithResultsOfHome()
    {
        QWidget *page = openMainPage();
        type(page, u"home"_s);
        EXPECT_TRUE(firstItem(page));
        return page;
    }

    // The page's row at position, once it is there.
    app::ResultItem *row(const QWidget *page, qsizetype position)
    {
        app::ResultItem *found = nullptr;
        waitFor([&] {
            found = item(page, position);
            return found != nullptr;
        });
        return found;
    }

private:
    testing_support::ManualAnimationClock m_clock;
};

TEST_F(HoverTest, TheWheelOverTheDrawersSetsMovesTheHighlightToTheSetUnderThePointer)
{
    QWidget *page = openMainPage();
    openDrawer(page);
    app::PackageButton *fontAwesome = setButton(u"FontAwesomeIcons"_s);
    ASSERT_TRUE(fontAwesome);
    expectHighlightUnderThePointerAsTheWheelTurns(fontAwesome, 2);
}

TEST_F(HoverTest, TheWheelOverTheResultsMovesTheHighlightToTheRowUnderThePointer)
{
    QWidget *page = mainPageWithResultsOfHome();
    app::ResultItem *third = row(page, 2);
    ASSERT_TRUE(third);
    expectHighlightUnderThePointerAsTheWheelTurns(third, 3);
}

// The drawer opens from the keyboard, and closes by Escape, with the pointer
// on the left of a row: the highlight goes to the set that slides in under
// the pointer, then back to the row once the drawer has gone.
TEST_F(HoverTest, TheDrawerSlidingInAndAwayUnderThePointerTakesTheHighlightAndGivesItBack)
{
    QWidget *page = mainPageWithResultsOfHome();
    app::ResultItem *third = row(page, 2);
    ASSERT_TRUE(third);
    QAbstractScrollArea *results = scrollingViewOf(third);
    pointAt(third, QPoint(100, third->height() / 2));
    const QStringList pointedRow{third->iconKey()};
    ASSERT_EQ(highlighted<app::ResultItem>(results), pointedRow);

    auto *menu = qobject_cast<QAbstractButton *>(page->findChild<toolkit::AppBar *>()->leading());
    ASSERT_TRUE(menu);
    menu->setFocus(Qt::TabFocusReason);
    QTest::keyClick(menu, Qt::Key_Space);
    app::PackageButton *set = setButton(u"MdiIcons"_s);
    ASSERT_TRUE(set);
    waitForRest();
    letFadesEnd();
    QAbstractScrollArea *sets = scrollingViewOf(set);
    const QString setUnderPointer = underPointer<app::PackageButton>(sets);
    ASSERT_FALSE(setUnderPointer.isEmpty());
    EXPECT_EQ(highlighted<app::PackageButton>(sets), QStringList{setUnderPointer});

    QTest::keyClick(window(), Qt::Key_Escape);
    waitForRest();
    letFadesEnd();
    ASSERT_TRUE(visible<app::PackageButton>(window()).isEmpty()) << "the drawer has gone";
    EXPECT_EQ(highlighted<app::ResultItem>(results), pointedRow);
}

} // namespace
