// The toolkit's painted widgets: sizes, colours and what they do with the
// pointer and the keyboard, driven with real events offscreen; their motion
// runs on a clock that the tests move.

#include "tests/support/widget_testing.h"

#include "tests/support/widget_testing.h"
#include "toolkit/framework/scaffold.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/action_chip.h"
#include "toolkit/material/app_bar.h"
#include "toolkit/material/application_style.h"
#include "toolkit/material/card.h"
#include "toolkit/material/dropdown_button.h"
#include "toolkit/material/icon_button.h"
#include "toolkit/material/ink_well.h"
#include "toolkit/material/lazy_grid_view.h"
#include "toolkit/material/long_press_detector.h"
#include "toolkit/material/progress_indicator.h"
#include "toolkit/material/shimmer.h"
#include "toolkit/material/switch.h"
#include "toolkit/material/text_button.h"
#include "toolkit/material/text_field.h"
#include "toolkit/material/tooltip.h"

#include "tests/support/widget_testing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <tuple>

using namespace toolkit;
using testing_support::ManualAnimationClock;

namespace {

QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

// A light and a dark theme that differ in every colour the tests read.
ThemeData lightTheme()
{
    return ThemeData::fromColorScheme(ColorScheme::fromSwatch(argb(0xFF2196F3)));
}

ThemeData darkTheme()
{
    return ThemeData::fromColorScheme(ColorScheme::baselineDark());
}

// A square that paints itself in its palette's WindowText, as icons do.
class SquareIcon : public QWidget
{
public:
    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), palette().color(QPalette::WindowText)); }
};

class ToolkitWidgets : public ::testing::Test
{
protected:
    void SetUp() override { Theme::setCurrent(lightTheme()); }

    static void enter(QWidget *widget)
    {
        QEnterEvent event(QPointF(5, 5), widget->mapTo(widget->window(), QPointF(5, 5)),
                          widget->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(widget, &event);
    }

    static void leave(QWidget *widget)
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(widget, &event);
    }

    static void whitePage(QWidget &page)
    {
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, Qt::white);
        page.setPalette(palette);
        page.setAutoFillBackground(true);
    }

    static QColor pixel(QWidget *widget, QPoint at) { return widget->grab().toImage().pixelColor(at); }
};

TEST_F(ToolkitWidgets, IconButtonIs40SquareAndColoursItsIcon)
{
    auto *icon = new SquareIcon;
    IconButton button(icon);
    button.show();
    EXPECT_EQ(button.size(), QSize(40, 40));
    EXPECT_EQ(icon->geometry(), QRect(8, 8, 24, 24));
    EXPECT_EQ(icon->palette().color(QPalette::WindowText), lightTheme().colorScheme.onSurfaceVariant);

    Theme::setCurrent(darkTheme());
    EXPECT_EQ(icon->palette().color(QPalette::WindowText), argb(0xFFCAC4D0));

    button.setEnabled(false);
    EXPECT_EQ(icon->palette().color(QPalette::WindowText), withAlpha(argb(0xFFE6E0E9), 0x61));
    button.setEnabled(true);
    button.setForegroundColor(Qt::white);
    EXPECT_EQ(icon->palette().color(QPalette::WindowText), QColor(Qt::white));
    button.setIconColor(Qt::red);
    EXPECT_EQ(icon->palette().color(QPalette::WindowText), QColor(Qt::red));
}

TEST_F(ToolkitWidgets, IconButtonClicksWhenEnabledOnly)
{
    IconButton button(new SquareIcon);
    button.show();
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks.count(), 1);
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks.count(), 1);
    // A click does not take the focus from where the user types.
    EXPECT_FALSE(button.hasFocus());
}

TEST_F(ToolkitWidgets, IconButtonHoverLayerFadesInInsideTheCircleOnly)
{
    ManualAnimationClock clock;
    QWidget window;
    whitePage(window);
    window.resize(60, 60);
    auto *button = new IconButton(new SquareIcon, &window);
    button->move(10, 10);
    window.show();
    const QPoint insideCircle(10 + 20, 10 + 3);
    const QPoint corner(10 + 1, 10 + 1);
    const QColor before(Qt::white);
    leave(button); // whatever the pointer did before
    clock.pass(50);
    EXPECT_EQ(pixel(&window, insideCircle), before);
    enter(button);
    clock.pass(16);
    const int fading = pixel(&window, insideCircle).red();
    EXPECT_LT(fading, 255);
    EXPECT_GT(fading, 255 * 0.92 + 2);
    // 8 % black over white, once faded in after 50 ms
    clock.pass(34);
    EXPECT_NEAR(pixel(&window, insideCircle).red(), 255 * 0.92, 2);
    EXPECT_EQ(pixel(&window, corner), before);
    EXPECT_FALSE(clock.isRunning()) << "no frames once the layer is still";
    leave(button);
    clock.pass(50);
    EXPECT_EQ(pixel(&window, insideCircle), before);
}

TEST_F(ToolkitWidgets, IconButtonPressShowsARippleUntilReleased)
{
    ManualAnimationClock clock;
    QWidget window;
    whitePage(window);
    window.resize(40, 40);
    auto *button = new IconButton(new SquareIcon, &window);
    window.show();
    const QColor idle(Qt::white);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
    clock.pass(16);
    EXPECT_LT(pixel(&window, QPoint(20, 4)).red(), idle.red());
    clock.pass(250); // a press held for a moment, as a person's is
    EXPECT_TRUE(clock.isRunning());
    // Held on, the ripple has grown within a second and stands still.
    clock.pass(750);
    EXPECT_LT(pixel(&window, QPoint(20, 4)).red(), idle.red());
    EXPECT_FALSE(clock.isRunning());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 20));
    leave(button);
    clock.pass(375);
    EXPECT_EQ(pixel(&window, QPoint(20, 4)), idle);
    EXPECT_FALSE(clock.isRunning());
}

TEST_F(ToolkitWidgets, TooltipAppearsBelowOnHoverAndGoesAfterLeaving)
{
    QWidget window;
    window.resize(300, 200);
    auto *button = new IconButton(new SquareIcon, &window);
    button->move(100, 20);
    button->setTooltip(QStringLiteral("Copy"));
    window.show();
    enter(button);
    auto *tip = button->findChild<Tooltip *>();
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->isShown());
    QList<QWidget *> bubbles;
    for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child != button)
            bubbles << child;
    }
    ASSERT_EQ(bubbles.size(), 1);
    EXPECT_EQ(bubbles.front()->y(), 20 + 20 + 24);
    EXPECT_GE(bubbles.front()->height(), 24);
    EXPECT_NEAR(bubbles.front()->geometry().center().x(), 120, 1);
    leave(button);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tip->isShown(); }, 5000));
}

TEST_F(ToolkitWidgets, LongPressFiresInsteadOfTheClickAndAShortClickStillClicks)
{
    auto *button = new IconButton(new SquareIcon);
    LongPressDetector detector(button);
    detector.show();
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QSignalSpy longPresses(&detector, &LongPressDetector::longPressed);

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(longPresses.count(), 0);

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(longPresses.wait(5000));
    EXPECT_EQ(longPresses.count(), 1);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks.count(), 1);

    // A press released before the time is a click again (no events run
    // between the two, so the long-press timer cannot fire however slow the machine).
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(longPresses.count(), 1);
}

TEST_F(ToolkitWidgets, TextFieldShowsItsDecorationsWhileFocusedOrHoldingText)
{
    QWidget window;
    auto *other = new QLineEdit(&window);
    auto *field = new TextField(&window);
    field->move(0, 40);
    field->resize(300, 40);
    field->setBorder(TextField::Border::None);
    auto *prefix = new SquareIcon;
    auto *clear = new IconButton(new SquareIcon);
    field->setPrefix(prefix);
    field->setSuffix(clear);
    window.show();
    QApplication::setActiveWindow(&window);
    other->setFocus();
    EXPECT_FALSE(prefix->isVisible());
    EXPECT_FALSE(clear->isVisible());

    field->setFocus();
    EXPECT_TRUE(prefix->isVisible());
    EXPECT_TRUE(clear->isVisible());
    EXPECT_EQ(clear->geometry().right(), field->width() - 1);

    QSignalSpy edits(field->lineEdit(), &QLineEdit::textEdited);
    QTest::keyClicks(field->lineEdit(), QStringLiteral("ho"));
    EXPECT_EQ(edits.count(), 2);
    other->setFocus();
    EXPECT_TRUE(clear->isVisible()); // text keeps them

    // Clearing by the program: no edit, and without focus they go.
    QObject::connect(clear, &QAbstractButton::clicked, field->lineEdit(), &QLineEdit::clear);
    QTest::mouseClick(clear, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(edits.count(), 2);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_FALSE(clear->isVisible());
}

TEST_F(ToolkitWidgets, TextFieldTakesTheBodyLargeStyle)
{
    TextField field;
    ThemeData theme = lightTheme();
    theme.textTheme.bodyLarge.color = QColor(0, 0, 0, 120);
    theme.textTheme.bodyLarge.fontSize = 14;
    Theme::setCurrent(theme);
    EXPECT_EQ(field.lineEdit()->palette().color(QPalette::Text), QColor(0, 0, 0, 120));
    EXPECT_EQ(field.lineEdit()->font().pixelSize(), 14);
    EXPECT_GE(field.sizeHint().height(), 48);
}

TEST_F(ToolkitWidgets, AppBarPlacesLeadingTitleAndActions)
{
    AppBar bar;
    bar.resize(400, 56);
    bar.setTitle(QStringLiteral("Title"));
    EXPECT_EQ(bar.height(), 56);
    EXPECT_EQ(bar.titleRect().left(), 16);

    auto *leading = new IconButton(new SquareIcon);
    auto *action = new IconButton(new SquareIcon);
    bar.setLeading(leading);
    bar.setActions({action});
    bar.show();
    EXPECT_EQ(leading->geometry(), QRect(8, 8, 40, 40));
    EXPECT_EQ(action->geometry(), QRect(360, 8, 40, 40));
    EXPECT_EQ(bar.titleRect().left(), 56 + 16);
    EXPECT_EQ(bar.titleRect().right(), 360 - 16 - 1);

    ThemeData theme = lightTheme();
    theme.appBarBackgroundColor = argb(0xFF2196F3);
    theme.appBarForegroundColor = theme.appBarActionsColor = Qt::white;
    Theme::setCurrent(theme);
    EXPECT_EQ(pixel(&bar, QPoint(200, 2)), argb(0xFF2196F3));
    EXPECT_EQ(action->iconWidget()->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(leading->iconWidget()->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(ToolkitWidgets, SpinnerArcFollowsTheCycle)
{
    const auto start = CircularProgressIndicator::arcAt(0);
    EXPECT_NEAR(start.sweepDegrees, 0.06, 1e-9);
    EXPECT_NEAR(start.startDegrees, 0, 1e-9);
    // Half a cycle: the head has gone 270° ahead of the tail.
    EXPECT_NEAR(CircularProgressIndicator::arcAt(1333 / 2 + 1).sweepDegrees, 270, 1);
    // A whole cycle: the tail has caught up, a quarter turn further on, and
    // the next cycle starts where this one ends.
    const auto next = CircularProgressIndicator::arcAt(1333);
    EXPECT_NEAR(next.sweepDegrees, 0.06, 1e-9);
    EXPECT_NEAR(next.startDegrees, std::fmod(1333.0 / 2222 * 360, 360), 1e-6);
    EXPECT_NEAR(CircularProgressIndicator::arcAt(1332).startDegrees, next.startDegrees, 1);

    CircularProgressIndicator spinner;
    EXPECT_EQ(spinner.sizeHint(), QSize(36, 36));
}

TEST_F(ToolkitWidgets, SpinnerTurnsWhileShownOnly)
{
    ManualAnimationClock clock;
    QWidget window;
    whitePage(window);
    window.resize(36, 36);
    auto *spinner = new CircularProgressIndicator(&window);
    spinner->resize(36, 36);
    window.show();
    // A point on the middle of the stroke, degrees clockwise from 12 o'clock.
    const auto onStroke = [](qreal degrees) {
        const qreal radians = qDegreesToRadians(degrees);
        return QPoint(int(18 + 16 * std::sin(radians)), int(18 - 16 * std::cos(radians)));
    };
    clock.pass(333);
    const auto arc = CircularProgressIndicator::arcAt(333);
    const QImage shown = window.grab().toImage();
    EXPECT_TRUE(testing_support::near(shown.pixelColor(onStroke(arc.startDegrees + arc.sweepDegrees / 2)),
                                      lightTheme().colorScheme.primary));
    EXPECT_EQ(shown.pixelColor(onStroke(arc.startDegrees + arc.sweepDegrees + (360 - arc.sweepDegrees) / 2)),
              QColor(Qt::white));

    spinner->hide();
    clock.pass(16);
    EXPECT_FALSE(clock.isRunning());
    spinner->show();
    clock.pass(16);
    EXPECT_TRUE(clock.isRunning());
}

TEST_F(ToolkitWidgets, ShimmerColoursTheChildThroughTheGradient)
{
    auto *child = new SquareIcon;
    child->setFixedSize(90, 10);
    Shimmer shimmer(child, Qt::black, Qt::red);
    shimmer.resize(90, 10);
    shimmer.show();
    // At phase 0.5 the gradient spans the child's own width three times,
    // centred: its red middle sits on the child's centre.
    shimmer.setPhase(0.5);
    const QImage middle = shimmer.grab().toImage();
    EXPECT_GT(middle.pixelColor(45, 5).red(), 240);
    EXPECT_LT(middle.pixelColor(1, 5).red(), 200);
    // At phase 0 the middle lies a width to the left: the child is near black.
    shimmer.setPhase(0);
    const QImage early = shimmer.grab().toImage();
    EXPECT_LT(early.pixelColor(89, 5).red(), 100);
    EXPECT_GT(early.pixelColor(1, 5).red(), early.pixelColor(89, 5).red());
}

// The sweep runs on the animation clock while the shimmer is shown, and the
// picture of the child that it draws through is taken again when the child
// changes: a label given a longer text shows it whole.
TEST_F(ToolkitWidgets, ShimmerSweepsOnTheAnimationClockOverTheChildAsItIsNow)
{
    testing_support::ManualAnimationClock clock;
    auto *label = new QLabel(QStringLiteral("ab"));
    Shimmer shimmer(label, Qt::black, Qt::red);
    shimmer.resize(200, 30);
    shimmer.show();
    QCoreApplication::processEvents();
    clock.pass(1500);
    EXPECT_NEAR(shimmer.phase(), 0.5, 0.02);
    shimmer.hide();
    clock.pass(600);
    shimmer.show();
    EXPECT_NEAR(shimmer.phase(), 0.5, 0.02) << "a hidden shimmer does not sweep";

    shimmer.setPhase(0.5);
    const auto inkedColumns = [&] {
        const QImage image = shimmer.grab().toImage();
        int rightmost = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y).red() > 128 && image.pixelColor(x, y).green() < 100)
                    rightmost = std::max(rightmost, x);
        return rightmost;
    };
    const int before = inkedColumns();
    label->setText(QStringLiteral("ab ab ab ab ab"));
    QCoreApplication::processEvents();
    EXPECT_GT(inkedColumns(), before + 20);
}

TEST_F(ToolkitWidgets, CardIsASurfaceWithAMargin)
{
    Theme::setCurrent(darkTheme());
    Card card(new QWidget);
    card.resize(100, 80);
    card.show();
    EXPECT_EQ(card.child()->geometry(), QRect(4, 4, 92, 72));
    EXPECT_EQ(pixel(&card, QPoint(50, 40)), argb(0xFF1D1B20));
}

TEST_F(ToolkitWidgets, InkWellTapsExceptOnButtonsInside)
{
    auto *content = new QWidget;
    auto *button = new IconButton(new SquareIcon, content);
    InkWell well(content);
    well.resize(200, 60);
    well.show();
    QSignalSpy taps(&well, &InkWell::tapped);
    QTest::mouseClick(&well, Qt::LeftButton, {}, QPoint(150, 30));
    EXPECT_EQ(taps.count(), 1);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(taps.count(), 1);
}

TEST_F(ToolkitWidgets, SwitchAsksToFlipAndMovesOnlyWhenTold)
{
    ManualAnimationClock clock;
    Switch toggle;
    toggle.show();
    EXPECT_EQ(toggle.size(), QSize(60, 40));
    QList<bool> asked;
    QObject::connect(&toggle, &Switch::changed, [&](bool value) { asked << value; });
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(asked, QList<bool>{true});
    EXPECT_FALSE(toggle.value());
    // the thumb shrinks back over 100 ms after the press
    EXPECT_EQ(toggle.thumbRect().size(), QSizeF(28, 28));
    clock.pass(100);
    EXPECT_EQ(toggle.thumbRect().size(), QSizeF(16, 16));
    EXPECT_EQ(toggle.thumbRect().center(), QPointF(20, 20));

    toggle.setValue(true);
    clock.pass(150);
    EXPECT_GT(toggle.thumbRect().center().x(), 20);
    clock.pass(150);
    EXPECT_EQ(toggle.thumbRect(), QRectF(28, 8, 24, 24));
    EXPECT_EQ(toggle.trackColor(), lightTheme().colorScheme.primary);
    QTest::keyClick(&toggle, Qt::Key_Space);
    EXPECT_EQ(asked, (QList<bool>{true, false}));
}

TEST_F(ToolkitWidgets, SwitchThumbPassesThroughThePillMidway)
{
    EXPECT_EQ(Switch::thumbSizeAt(0, true), QSizeF(16, 16));
    EXPECT_EQ(Switch::thumbSizeAt(0.11, true), QSizeF(34, 22));
    const QSizeF growing = Switch::thumbSizeAt(0.4, true);
    EXPECT_GT(growing.width(), 24);
    EXPECT_LT(growing.height(), 24);
    EXPECT_EQ(Switch::thumbSizeAt(0.9, true), QSizeF(24, 24));
    // Turning off mirrors it.
    EXPECT_EQ(Switch::thumbSizeAt(0, false), QSizeF(24, 24));
    EXPECT_EQ(Switch::thumbSizeAt(0.11, false), QSizeF(34, 22));
    EXPECT_EQ(Switch::thumbSizeAt(1, false), QSizeF(16, 16));
}

TEST_F(ToolkitWidgets, ThemeSwitchColoursHoldInEveryState)
{
    ThemeData theme = lightTheme();
    theme.switchThumbColor = argb(0xFF757575);
    theme.switchTrackColor = argb(0xFFBBDEFB);
    Theme::setCurrent(theme);
    ManualAnimationClock clock;
    Switch toggle;
    toggle.show();
    for (bool enabled : {true, false}) {
        toggle.setEnabled(enabled);
        for (bool on : {false, true}) {
            toggle.setValue(on);
            const QPointF rest(on ? 40 : 20, 20);
            clock.pass(300);
            EXPECT_EQ(toggle.thumbRect().center(), rest);
            EXPECT_EQ(toggle.thumbColor(), argb(0xFF757575)) << enabled << on;
            EXPECT_EQ(toggle.trackColor(), argb(0xFFBBDEFB)) << enabled << on;
            const QImage image = toggle.grab().toImage();
            EXPECT_EQ(image.pixelColor(toggle.thumbRect().center().toPoint()), argb(0xFF757575));
        }
    }
}

TEST_F(ToolkitWidgets, ActionChipIs32HighAroundItsLabelAndClicks)
{
    ActionChip chip(QStringLiteral("testing"));
    chip.show();
    const QFontMetricsF metrics(lightTheme().textTheme.labelLarge.font());
    EXPECT_EQ(chip.sizeHint().height(), 32);
    EXPECT_NEAR(chip.sizeHint().width(), metrics.horizontalAdvance(QStringLiteral("testing")) + 32, 1);
    QSignalSpy clicks(&chip, &QAbstractButton::clicked);
    QTest::mouseClick(&chip, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ToolkitWidgets, TextButtonColoursItsContentAndClicks)
{
    TextButton button(QStringLiteral("✓ 70"));
    button.show();
    EXPECT_GE(button.sizeHint().height(), 32);
    EXPECT_GE(button.sizeHint().width(), 56);
    EXPECT_EQ(button.content()->palette().color(QPalette::WindowText), lightTheme().colorScheme.primary);
    button.setForegroundColor(Qt::white);
    EXPECT_EQ(button.content()->palette().color(QPalette::WindowText), QColor(Qt::white));
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
    button.setEnabled(false);
    EXPECT_EQ(button.content()->palette().color(QPalette::WindowText), withAlpha(Qt::black, 0x61));
}

// A pressable control of one kind, made in a window, and how many times its
// tap has happened.
struct PressableKind
{
    const char *name;
    std::function<QWidget *(QWidget *window, int *taps)> make;
};

// The keys that press the focused control, and their modifiers.
struct PressKey
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const PressableKind &kind, std::ostream *out)
{
    *out << kind.name;
}

void PrintTo(const PressKey &key, std::ostream *out)
{
    *out << key.name;
}

class KeyboardPress : public ToolkitWidgets, public testing::WithParamInterface<std::tuple<PressableKind, PressKey>>
{
protected:
    void sendKey(QWidget *control, QEvent::Type type, bool autoRepeat)
    {
        const PressKey &key = std::get<1>(GetParam());
        QKeyEvent event(type, key.key, key.modifiers, QString(), autoRepeat);
        QApplication::sendEvent(control, &event);
    }
};

// Pressed and held, the control shows its press; held long enough for the
// key to repeat, it is tapped once, when the key is released.
TEST_P(KeyboardPress, TapsTheFocusedControlOnceWithThePressShowing)
{
    ManualAnimationClock clock;
    QWidget window;
    whitePage(window);
    window.resize(240, 120);
    int taps = 0;
    QWidget *control = std::get<0>(GetParam()).make(&window, &taps);
    control->move(20, 20);
    control->resize(control->sizeHint().expandedTo(QSize(40, 40)));
    window.show();
    QApplication::setActiveWindow(&window);
    control->setFocus(Qt::TabFocusReason);
    clock.pass(50);
    const QImage focused = control->grab().toImage();

    sendKey(control, QEvent::KeyPress, false);
    clock.pass(100);
    EXPECT_NE(control->grab().toImage(), focused) << "the press shows while the key is held";
    for (int repeat = 0; repeat < 3; ++repeat) {
        sendKey(control, QEvent::KeyRelease, true);
        sendKey(control, QEvent::KeyPress, true);
    }
    EXPECT_EQ(taps, 0) << "nothing happens before the key is released";
    sendKey(control, QEvent::KeyRelease, false);
    EXPECT_EQ(taps, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, KeyboardPress,
    testing::Combine(
        testing::Values(PressableKind{"IconButton",
                                      [](QWidget *window, int *taps) {
                                          auto *button = new IconButton(new SquareIcon, window);
                                          QObject::connect(button, &QAbstractButton::clicked, [taps] { ++*taps; });
                                          return button;
                                      }},
                        PressableKind{"TextButton",
                                      [](QWidget *window, int *taps) {
                                          auto *button = new TextButton(QStringLiteral("Open"), window);
                                          QObject::connect(button, &QAbstractButton::clicked, [taps] { ++*taps; });
                                          return button;
                                      }},
                        PressableKind{"ActionChip",
                                      [](QWidget *window, int *taps) {
                                          auto *chip = new ActionChip(QStringLiteral("home"), window);
                                          QObject::connect(chip, &QAbstractButton::clicked, [taps] { ++*taps; });
                                          return chip;
                                      }},
                        PressableKind{"Switch",
                                      [](QWidget *window, int *taps) {
                                          auto *toggle = new Switch(window);
                                          QObject::connect(toggle, &Switch::changed, [taps] { ++*taps; });
                                          return toggle;
                                      }},
                        PressableKind{"InkWell",
                                      [](QWidget *window, int *taps) {
                                          auto *well = new InkWell(new QWidget, window);
                                          well->resize(160, 48);
                                          QObject::connect(well, &InkWell::tapped, [taps] { ++*taps; });
                                          return well;
                                      }},
                        PressableKind{"DropdownButton",
                                      [](QWidget *window, int *taps) {
                                          auto *dropdown = new DropdownButton(window);
                                          dropdown->setItems({{1, QStringLiteral("one")}, {2, QStringLiteral("two")}});
                                          dropdown->setValue(1);
                                          // The list, a layer over the whole window, takes the
                                          // focus as it opens.
                                          QObject::connect(qApp, &QApplication::focusChanged, dropdown,
                                                           [window, dropdown, taps](QWidget *, QWidget *now) {
                                                               if (now && now != dropdown
                                                                   && now->parentWidget() == window)
                                                                   ++*taps;
                                                           });
                                          return dropdown;
                                      }}),
        testing::Values(PressKey{"Return", Qt::Key_Return, Qt::NoModifier},
                        PressKey{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
                        PressKey{"Space", Qt::Key_Space, Qt::NoModifier})),
    [](const auto &info) { return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name; });

class DropdownTest : public ToolkitWidgets
{
protected:
    void SetUp() override
    {
        ToolkitWidgets::SetUp();
        window.resize(400, 600);
        button = new DropdownButton(&window);
        button->setItems({{50, QStringLiteral("50")}, {70, QStringLiteral("70")}, {100, QStringLiteral("100")}});
        button->setValue(70);
        button->move(100, 250);
        button->resize(button->sizeHint());
        window.show();
        QApplication::setActiveWindow(&window);
        // The pointer rests in a corner, away from the controls.
        restPointer(QPoint(window.width() - 1, window.height() - 1));
        QObject::connect(button, &DropdownButton::changed, [this](const QVariant &value) { chosen << value.toInt(); });
    }

    // Puts the pointer at point of the window, as a user's hand does, with
    // the moves that it reports delivered.
    void restPointer(QPoint point)
    {
        QCursor::setPos(window.mapToGlobal(point));
        QApplication::processEvents();
    }

    QRect itemRect(int index) const
    {
        // Items are 48 high after 8 of list padding; the menu starts 16 before the button's label.
        const QRect content = button->contentsRect().translated(button->pos());
        return QRect(content.x() - 16, button->y() - (8 + 48 + (48 - button->height()) / 2) + 8 + index * 48,
                     content.width() + 40, 48);
    }

    ManualAnimationClock clock;
    QWidget window;
    DropdownButton *button = nullptr;
    QList<int> chosen;
};

// The label and the arrow, with room at the sides for the focus ring (3 px)
// to stay clear of them.
TEST_F(DropdownTest, ButtonIsAsWideAsTheWidestLabelPlusTheArrowAndTheRingsRoom)
{
    const QFontMetricsF metrics(lightTheme().textTheme.titleMedium.font());
    EXPECT_EQ(button->sizeHint(),
              QSize(5 + int(std::ceil(metrics.horizontalAdvance(QStringLiteral("100")))) + 24 + 5, 48));
    EXPECT_EQ(button->contentsRect(), QRect(5, 0, button->width() - 10, 48));
}

TEST_F(DropdownTest, ChoosingAnItemReportsItEvenWhenAlreadyShown)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(button->menu());
    // The shown item lies over the button.
    clock.pass(300);
    QTest::mouseClick(button->menu(), Qt::LeftButton, {}, itemRect(1).center());
    EXPECT_EQ(chosen, QList<int>{70});
    EXPECT_EQ(button->value(), QVariant(70)); // the owner sets the value
    // It fades out over 75 ms.
    clock.pass(64);
    EXPECT_TRUE(button->menu());
    clock.pass(11);
    EXPECT_FALSE(button->menu());

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    clock.pass(300);
    QTest::mouseClick(button->menu(), Qt::LeftButton, {}, itemRect(2).center());
    EXPECT_EQ(chosen, (QList<int>{70, 100}));
}

TEST_F(DropdownTest, ClosingWithoutAChoiceReportsNothing)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    clock.pass(300);
    QTest::mouseClick(button->menu(), Qt::LeftButton, {}, QPoint(390, 590));
    clock.pass(75);
    ASSERT_FALSE(button->menu());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(button->menu());
    EXPECT_EQ(QApplication::focusWidget(), button->menu());
    QTest::keyClick(button->menu(), Qt::Key_Escape);
    clock.pass(75);
    EXPECT_FALSE(button->menu());
    EXPECT_TRUE(chosen.isEmpty());
}

// A change of the window's size closes the open list at once, without a
// choice; the window's first show, with the size that it already has, is no
// change and leaves open a list opened before it.
TEST_F(DropdownTest, AChangeOfTheWindowsSizeClosesTheListAtOnce)
{
    QWidget early;
    whitePage(early);
    early.resize(window.size());
    auto *dropdown = new DropdownButton(&early);
    dropdown->setItems(button->items());
    dropdown->setValue(70);
    dropdown->setGeometry(button->geometry());
    QObject::connect(dropdown, &DropdownButton::changed, [this](const QVariant &value) { chosen << value.toInt(); });
    // The pixels that the window draws otherwise than white beside the button.
    const auto drawnBeside = [&] {
        const QImage shown = early.grab().toImage();
        int drawn = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (!dropdown->geometry().contains(x, y) && shown.pixelColor(x, y) != QColor(Qt::white))
                    ++drawn;
        return drawn;
    };
    dropdown->openMenu();
    ASSERT_TRUE(testing_support::showWindow(&early, early.size()));
    clock.pass(300);
    EXPECT_GT(drawnBeside(), 0) << "the list";

    early.resize(500, 700);
    EXPECT_EQ(drawnBeside(), 0);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(early.focusWidget(), dropdown);
}

// A closing list gives the focus to its button, lit only when the keyboard
// had brought it there before the list opened: a second drop-down opened by
// a click while the first shows its focus layer takes the focus unlit, and
// so does the first when it is clicked in turn.
TEST_F(DropdownTest, AButtonOpenedByAClickTakesTheFocusBackUnlit)
{
    auto *other = new DropdownButton(&window);
    other->setItems(button->items());
    other->setValue(70);
    other->move(100, 400);
    other->resize(other->sizeHint());
    other->show();
    // The button's ground above its label, against the window's beside it.
    const auto lit = [this](const DropdownButton *dropdown) {
        return testing_support::colourAt(&window, dropdown->pos() + QPoint(2, 2))
            != testing_support::colourAt(&window, dropdown->pos() + QPoint(-4, 2));
    };
    // The window gave its first child the focus when shown: Tab to it.
    other->setFocus(Qt::BacktabFocusReason);
    button->setFocus(Qt::TabFocusReason);
    clock.pass(50);
    ASSERT_TRUE(lit(button));

    for (DropdownButton *clicked : {other, button}) {
        QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(5, 5));
        clock.pass(300);
        QTest::keyClick(clicked->menu(), Qt::Key_Escape);
        clock.pass(400); // the list fades, and the click's ripple
        ASSERT_FALSE(clicked->menu());
        EXPECT_EQ(QApplication::focusWidget(), clicked);
        EXPECT_FALSE(lit(button));
        EXPECT_FALSE(lit(other));
    }
}

// Opened from the keyboard, the list shows the item of the current value
// highlighted, and Up and Down (Shift+Tab and Tab) move the highlight from
// there; Return chooses the highlighted item.
TEST_F(DropdownTest, TheKeysHighlightFromTheCurrentValue)
{
    const auto highlighted = [this] {
        const QImage shown = window.grab().toImage();
        QList<int> lit;
        for (int index = 0; index < 3; ++index) {
            if (shown.pixelColor(itemRect(index).topLeft() + QPoint(4, 4)) != lightTheme().canvasColor)
                lit << index;
        }
        return lit;
    };
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Return);
    ASSERT_TRUE(button->menu());
    clock.pass(300);
    EXPECT_EQ(highlighted(), QList<int>{1}) << "the item of 70";
    QTest::keyClick(button->menu(), Qt::Key_Down);
    EXPECT_EQ(highlighted(), QList<int>{2});
    for (int up = 0; up < 3; ++up)
        QTest::keyClick(button->menu(), Qt::Key_Up);
    EXPECT_EQ(highlighted(), QList<int>{0});
    // Tab moves on inside the list, never to what lies beneath it.
    QTest::keyClick(button->menu(), Qt::Key_Tab);
    EXPECT_EQ(highlighted(), QList<int>{1});
    QTest::keyClick(button->menu(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(highlighted(), QList<int>{0});
    EXPECT_EQ(QApplication::focusWidget(), button->menu());
    QTest::keyClick(button->menu(), Qt::Key_Return);
    EXPECT_EQ(chosen, QList<int>{50});
}

// A list opened from the keyboard under a pointer that rests where the list
// appears keeps the highlight on the current value: the report of where the
// pointer is, which comes as the list appears, is no move of the pointer.
TEST_F(DropdownTest, APointerAtRestLeavesTheKeysTheirHighlight)
{
    const QPoint resting = itemRect(2).center();
    restPointer(resting);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Return);
    ASSERT_TRUE(button->menu());
    // What the window system reports as the list appears under the pointer.
    QMouseEvent report(QEvent::MouseMove, resting, window.mapToGlobal(resting), Qt::NoButton, {}, {});
    QApplication::sendEvent(button->menu(), &report);
    clock.pass(300);
    QTest::keyClick(button->menu(), Qt::Key_Return);
    EXPECT_EQ(chosen, QList<int>{70});
}

// Opened by a click, the list's highlight goes where the pointer rests:
// Return chooses that item, and the keys move on from it.
TEST_F(DropdownTest, ThePointerMovesTheHighlightThatTheKeysChoose)
{
    struct Case
    {
        const char *name;
        QList<Qt::Key> keys;
        int chosen;
    };
    for (const auto &[name, keys, expected] :
         {Case{"Return", {Qt::Key_Return}, 100}, Case{"Up, then Space", {Qt::Key_Up, Qt::Key_Space}, 70}}) {
        SCOPED_TRACE(name);
        chosen.clear();
        restPointer(button->pos() + QPoint(5, 5));
        testing_support::click(button, QPoint(5, 5));
        clock.pass(300);
        ASSERT_TRUE(button->menu());
        testing_support::move(button->menu(), itemRect(2).center());
        for (const Qt::Key key : keys)
            QTest::keyClick(button->menu(), key);
        EXPECT_EQ(chosen, QList<int>{expected});
        clock.pass(400);
        ASSERT_FALSE(button->menu());
    }
}

// The item under the pointer fades its hover layer in over 50 ms, and out as
// the pointer goes on to the next; a press shows the pressed layer and a
// ripple over the hover, in both themes.
TEST_F(DropdownTest, TheItemsShowTheInkOfThePointer)
{
    const auto over = [](const QColor &ground, const QColor &layer, qreal share) {
        const qreal alpha = layer.alphaF() * share;
        const auto channel = [alpha](int under, int above) {
            return qRound(under * (1 - alpha) + above * alpha);
        };
        return QColor(channel(ground.red(), layer.red()), channel(ground.green(), layer.green()),
                      channel(ground.blue(), layer.blue()));
    };
    // Beside the label, near the item's corner.
    const auto sample = [this](int index) {
        return testing_support::colourAt(&window, itemRect(index).topLeft() + QPoint(4, 4));
    };
    for (const ThemeData &theme : {lightTheme(), darkTheme()}) {
        SCOPED_TRACE(theme.isDark() ? "dark" : "light");
        Theme::setCurrent(theme);
        chosen.clear();
        testing_support::click(button, QPoint(5, 5));
        clock.pass(300);
        ASSERT_TRUE(button->menu());
        testing_support::move(button->menu(), itemRect(0).topLeft() + QPoint(8, 8));
        for (int ms = 0; ms <= 50; ms += 5) {
            EXPECT_TRUE(testing_support::near(sample(0), over(theme.canvasColor, theme.hoverColor, ms / 50.0), 1))
                << "the hover fading in, at " << ms << " ms";
            clock.pass(5);
        }
        EXPECT_EQ(sample(2), theme.canvasColor);

        testing_support::move(button->menu(), itemRect(2).topLeft() + QPoint(8, 8));
        clock.pass(25);
        const QColor halfway = over(theme.canvasColor, theme.hoverColor, 0.5);
        EXPECT_TRUE(testing_support::near(sample(0), halfway, 1)) << "fading out";
        EXPECT_TRUE(testing_support::near(sample(2), halfway, 1)) << "fading in";
        clock.pass(25);
        const QColor hovered = over(theme.canvasColor, theme.hoverColor, 1);
        EXPECT_EQ(sample(0), theme.canvasColor);

        testing_support::press(button->menu(), itemRect(2).topLeft() + QPoint(8, 8));
        clock.pass(100);
        const auto fromCanvas = [&theme](const QColor &colour) {
            return std::abs(colour.red() - theme.canvasColor.red());
        };
        EXPECT_GT(fromCanvas(sample(2)), fromCanvas(hovered) + 10) << "pressed, the item lies under its ripple";
        testing_support::release(button->menu(), itemRect(2).topLeft() + QPoint(8, 8));
        EXPECT_EQ(chosen, QList<int>{100});
        clock.pass(400);
        ASSERT_FALSE(button->menu());
    }
}

// Scroll views and scaffolds show no focus of their own: Tab goes from the
// button before them straight to the one after, and Shift+Tab back.
TEST_F(ToolkitWidgets, ViewsAndScaffoldsAreNoTabStops)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new TextButton(QStringLiteral("Before"));
    layout->addWidget(before);
    auto *view = new LazyGridView([] { return new QWidget; }, [](QWidget *, qsizetype) {});
    view->setItems(100, 1, 40);
    layout->addWidget(view);
    auto *scaffold = new Scaffold;
    scaffold->setBody(new QWidget);
    layout->addWidget(scaffold);
    auto *after = new TextButton(QStringLiteral("After"));
    layout->addWidget(after);
    ASSERT_TRUE(testing_support::showWindow(&window, QSize(300, 400)));
    QApplication::setActiveWindow(&window);
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

// A view hidden while an item scrolled out of it keeps the focus builds no
// more items: not the thousands between that item and those in view.
TEST_F(ToolkitWidgets, AHiddenViewBuildsNoItemsForTheOneThatKeepsTheFocus)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    int created = 0;
    auto *view = new LazyGridView(
        [&created] {
            ++created;
            auto *item = new QWidget;
            item->setFocusPolicy(Qt::TabFocus);
            return item;
        },
        [](QWidget *, qsizetype) {});
    view->setItems(5000, 1, 40);
    layout->addWidget(view);
    layout->addWidget(new TextButton(QStringLiteral("After")));
    ASSERT_TRUE(testing_support::showWindow(&window, QSize(300, 400)));
    QApplication::setActiveWindow(&window);
    QWidget *first = view->builtItems().value(0);
    ASSERT_TRUE(first);
    first->setFocus(Qt::TabFocusReason);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    ASSERT_EQ(view->builtItems().value(0), first);
    const qsizetype built = view->builtItems().size();
    const int createdBefore = created;

    view->hide();
    EXPECT_EQ(view->builtItems().size(), built);
    EXPECT_EQ(created, createdBefore);
}

// A lazy view of 1000 white rows 40 high, 300 by 300, at the top of a window
// that is 100 taller.
class LazyViewThumb : public ToolkitWidgets
{
protected:
    void SetUp() override
    {
        ToolkitWidgets::SetUp();
        m_view = new LazyGridView([] { return testing_support::colouredPage(Qt::white); }, [](QWidget *, qsizetype) {},
                                  &m_window);
        m_view->setItems(1000, 1, 40);
        m_view->resize(300, 300);
        ASSERT_TRUE(testing_support::showWindow(&m_window, QSize(300, 400)));
        // The pointer starts beside the view, and the view at rest.
        leaveView();
        ASSERT_TRUE(QTest::qWaitFor([&] { return thumbRows().isEmpty(); }, 5000));
    }

    // Moves the pointer below the view; by two steps, since Qt drops a move
    // to where the pointer is already (an earlier test may have left it there).
    void leaveView()
    {
        testing_support::move(&m_window, QPoint(150, 351));
        testing_support::move(&m_window, QPoint(150, 350));
    }

    QScrollBar *bar() const { return m_view->verticalScrollBar(); }
    QColor at(QPoint point) { return testing_support::colourAt(&m_window, point); }
    // The thumb's colour: onSurface at the opacity over the white rows.
    static QColor thumbColour(qreal opacity)
    {
        const QColor onSurface = lightTheme().colorScheme.onSurface;
        const auto channel = [opacity](int value) {
            return qRound(value * opacity + 255 * (1 - opacity));
        };
        return QColor(channel(onSurface.red()), channel(onSurface.green()), channel(onSurface.blue()));
    }
    // The rows that the thumb's middle column covers.
    QList<int> thumbRows()
    {
        const QImage shown = m_window.grab().toImage();
        QList<int> rows;
        for (int y = 0; y < m_view->height(); ++y)
            if (shown.pixelColor(294, y) != QColor(Qt::white))
                rows << y;
        return rows;
    }

    QWidget m_window;
    LazyGridView *m_view = nullptr;
};

// The thumb lies over the rows, which keep the whole width: 8 wide, 2 in
// from the right edge, 48 long (the page's share of 1000 rows is less), at
// the place of the scroll position; it shows once the view scrolls and
// goes 600 ms later.
TEST_F(LazyViewThumb, ShowsWhileTheViewScrollsOverRowsOfTheWholeWidth)
{
    EXPECT_EQ(m_view->viewport()->width(), 300);
    EXPECT_EQ(m_view->itemRect(0).width(), 300);

    QElapsedTimer sinceScroll;
    sinceScroll.start();
    bar()->setValue(bar()->maximum() / 2);
    const QList<int> rows = thumbRows();
    ASSERT_EQ(rows.size(), 48);
    // Halfway down the travel of 300 - 48.
    EXPECT_NEAR(rows.first(), 126, 1);
    EXPECT_EQ(rows.last() - rows.first(), 47);
    const int middle = rows.first() + 24;
    EXPECT_TRUE(testing_support::near(at(QPoint(294, middle)), thumbColour(0.3)))
        << at(QPoint(294, middle)).name().toStdString();
    EXPECT_EQ(at(QPoint(289, middle)), QColor(Qt::white));
    EXPECT_NE(at(QPoint(290, middle)), QColor(Qt::white));
    EXPECT_NE(at(QPoint(297, middle)), QColor(Qt::white));
    EXPECT_EQ(at(QPoint(298, middle)), QColor(Qt::white));

    EXPECT_TRUE(QTest::qWaitFor([&] { return thumbRows().isEmpty(); }, 5000));
    EXPECT_GE(sinceScroll.elapsed(), 569)
        << "600 ms, less the 5 % by which a coarse timer may be early and the millisecond it rounds its wake-up to";
}

// The pointer over the view shows the thumb, over the thumb's strip more
// strongly; a drag of the thumb scrolls by its share of the travel, a press
// below it moves one page; the thumb goes 600 ms after the pointer leaves.
TEST_F(LazyViewThumb, FollowsThePointer)
{
    testing_support::move(m_view, QPoint(100, 100));
    ASSERT_EQ(thumbRows().size(), 48);
    EXPECT_TRUE(testing_support::near(at(QPoint(294, 24)), thumbColour(0.3)));
    testing_support::move(m_view, QPoint(294, 150));
    EXPECT_TRUE(testing_support::near(at(QPoint(294, 24)), thumbColour(0.5)));

    // A drag by half the travel of 300 - 48, then back to the top.
    testing_support::press(m_view, QPoint(294, 24));
    testing_support::move(m_view, QPoint(294, 24 + 126));
    EXPECT_NEAR(bar()->value(), bar()->maximum() / 2, bar()->maximum() / 252);
    EXPECT_TRUE(testing_support::near(at(QPoint(294, 150)), thumbColour(0.6)));
    testing_support::move(m_view, QPoint(294, 24));
    testing_support::release(m_view, QPoint(294, 24));
    EXPECT_EQ(bar()->value(), 0);

    testing_support::click(m_view, QPoint(294, 200));
    EXPECT_EQ(bar()->value(), 300);

    QElapsedTimer sinceLeaving;
    sinceLeaving.start();
    leaveView();
    ASSERT_FALSE(m_view->underMouse());
    EXPECT_TRUE(QTest::qWaitFor([&] { return thumbRows().isEmpty(); }, 5000));
    EXPECT_GE(sinceLeaving.elapsed(), 570);
}

// The application's style draws the overflow chevrons that a menu bar
// makes, without reading an image file, and leaves every other icon to
// Fusion; applying it twice keeps the one style.
TEST(ApplicationStyle, DrawsTheOverflowChevronsAndLeavesOtherIconsToFusion)
{
    toolkit::useApplicationStyle();
    QStyle *style = QApplication::style();
    toolkit::useApplicationStyle();
    EXPECT_EQ(QApplication::style(), style);
    ASSERT_NE(qobject_cast<toolkit::ApplicationStyle *>(style), nullptr);

    for (const auto chevron :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QImage drawn = style->standardIcon(chevron).pixmap(16, 16).toImage();
        bool inked = false;
        for (int y = 0; y < drawn.height() && !inked; ++y)
            for (int x = 0; x < drawn.width() && !inked; ++x)
                inked = qAlpha(drawn.pixel(x, y)) > 0;
        EXPECT_TRUE(inked) << chevron;
    }
    EXPECT_FALSE(style->standardIcon(QStyle::SP_DialogOkButton).isNull());
}

} // namespace

// The application object lives on main()'s stack, so that it ends before
// the library's own globals do.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
