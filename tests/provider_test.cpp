// The provider hands one object to the views below it, made on the first
// read; the views that read it with of() are rebuilt once per event-loop
// turn after its notifications.

#include "tests/support/widget_testing.h"

#include "toolkit/framework/provider.h"
#include "toolkit/framework/state.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QVBoxLayout>

#include <memory>

using namespace testing_support;
using toolkit::ChangeNotifier;
using toolkit::Provider;

namespace {

// The notifier the tests provide: each add raises items by one and notifies, so two adds in one
// turn give two notifications.
class Basket : public ChangeNotifier
{
public:
    int items = 0;
    void add()
    {
        ++items;
        notifyListeners();
    }
};

// A second notifier type, with no state, so that a provider of another type can be shown not to
// answer Provider<Basket> lookups.
class Shelf : public ChangeNotifier
{};

// Reads the basket in every build, listening or not.
class BasketView : public toolkit::State
{
public:
    explicit BasketView(bool listen)
        : m_listen(listen)
    {}
    int builds = 0;
    int seen = -1;

protected:
    void build() override
    {
        ++builds;
        // of() makes this view a dependant that is rebuilt after notifications, while read() only
        // looks the basket up; both give null when no Provider<Basket> is above.
        Basket *basket = m_listen ? Provider<Basket>::of(this) : Provider<Basket>::read(this);
        // -1 marks that no basket was found, apart from a found basket holding 0 items.
        seen = basket ? basket->items : -1;
    }

private:
    bool m_listen;
};

class ProviderTest : public ::testing::Test
{
protected:
    // A provider of the basket over a column of views.
    std::unique_ptr<QWidget> providerOver(const QList<QWidget *> &views)
    {
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        for (QWidget *view : views)
            layout->addWidget(view);
        // The factory counts its calls in creations and returns the fixture's basket, which
        // outlives every provider made in a test body.
        return std::make_unique<Provider<Basket>>(
            [this] {
                ++creations;
                return &basket;
            },
            column);
    }

    Basket basket;
    int creations = 0;
};

TEST_F(ProviderTest, MakesTheObjectOnTheFirstReadOnly)
{
    auto *first = new BasketView(true);
    auto *second = new BasketView(false);
    auto *quiet = new QWidget;
    const auto provider = providerOver({first, second, quiet});
    // Nothing has read the basket before show, so the factory has not run.
    EXPECT_EQ(creations, 0);
    provider->show();
    EXPECT_EQ(creations, 1);
    EXPECT_EQ(first->seen, 0);
    EXPECT_EQ(second->seen, 0);
    // A child that never builds still finds the provider above it, and this later read does not
    // call the factory again.
    EXPECT_EQ(Provider<Basket>::read(quiet), &basket);
    EXPECT_EQ(creations, 1);
}

TEST_F(ProviderTest, RebuildsTheViewsThatListenOncePerTurnAfterNotifications)
{
    auto *listening = new BasketView(true);
    auto *reading = new BasketView(false);
    const auto provider = providerOver({listening, reading});
    provider->show();
    basket.add();
    basket.add();
    // Two adds in one turn rebuild nothing yet; after one processEvents the listening view has
    // rebuilt once and sees 2, while the reading view keeps its first build and 0.
    EXPECT_EQ(listening->builds, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(listening->builds, 2);
    EXPECT_EQ(listening->seen, 2);
    EXPECT_EQ(reading->builds, 1);
    EXPECT_EQ(reading->seen, 0);
}

TEST_F(ProviderTest, GivesNullWithoutAProviderOfTheTypeAbove)
{
    auto *view = new BasketView(true);
    Shelf shelf;
    // The view is under a Provider<Shelf> only, so its Basket lookup stays -1, while a Shelf
    // lookup from it succeeds.
    Provider<Shelf> shelfProvider([&shelf] { return &shelf; }, view);
    shelfProvider.show();
    EXPECT_EQ(view->seen, -1);
    EXPECT_EQ(Provider<Shelf>::of(view), &shelf);
    EXPECT_EQ(Provider<Basket>::read(nullptr), nullptr);
}

TEST_F(ProviderTest, ANotificationAfterADependantOrTheProviderWentIsHarmless)
{
    auto *listening = new BasketView(true);
    auto *staying = new BasketView(true);
    auto provider = providerOver({listening, staying});
    provider->show();
    // The state is disposed before the widget is deleted; the next notification must then rebuild
    // only the staying view.
    toolkit::State::disposeTree(listening);
    delete listening;
    basket.add();
    QCoreApplication::processEvents();
    EXPECT_EQ(staying->seen, 1);
    // After the provider is destroyed, a further notification must find no listeners left on the
    // basket.
    provider.reset();
    basket.add();
    QCoreApplication::processEvents();
    EXPECT_FALSE(basket.hasListeners());
}

} // namespace
