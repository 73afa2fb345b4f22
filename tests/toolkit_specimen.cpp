// A specimen of every toolkit widget in the application's light or dark
// theme, to look at (under Xvfb or on a desktop):
//     toolkit_specimen [--dark] [--still] [--menu]
// --still stops the shimmer at a fixed phase for screenshots; --menu opens
// the drop-down's menu once the window shows.

#include "app/icon_index.h"
#include "app/model/theme.h"
#include "app/ui/my_icon.h"
#include "toolkit/material/action_chip.h"
#include "toolkit/material/app_bar.h"
#include "toolkit/material/card.h"
#include "toolkit/material/divider.h"
#include "toolkit/material/dropdown_button.h"
#include "toolkit/material/icon_button.h"
#include "toolkit/material/ink_well.h"
#include "toolkit/material/long_press_detector.h"
#include "toolkit/material/progress_indicator.h"
#include "toolkit/material/shimmer.h"
#include "toolkit/material/switch.h"
#include "toolkit/material/text_button.h"
#include "toolkit/material/text_field.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Looks the key up in the application's icon index as Latin-1 text; icons default to 24 px.
QWidget *glyph(const char *key, qreal size = 24)
{
    return new app::MyIcon(app::iconIndex().find(QString::fromLatin1(key)), size);
}

// The grey label for the grid's left column, naming the widget beside it.
QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: gray; font-size: 11px"));
    return label;
}

// Lays the widgets out left to right with no margin; the trailing stretch keeps them at their own
// widths against the left edge.
QWidget *row(const QList<QWidget *> &widgets)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget *widget : widgets)
        layout->addWidget(widget, 0, Qt::AlignVCenter);
    layout->addStretch();
    return box;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // Each flag counts if it appears anywhere in the argument list; only its presence matters.
    const bool dark = application.arguments().contains(QStringLiteral("--dark"));
    const bool still = application.arguments().contains(QStringLiteral("--still"));
    // Set before any widget is made, so each toolkit widget below is built in the chosen theme;
    // theme is then read for the colours that are passed in by hand.
    toolkit::Theme::setCurrent(app::getTheme(dark ? toolkit::Brightness::dark : toolkit::Brightness::light));
    const toolkit::ThemeData &theme = toolkit::Theme::current();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Toolkit specimen"));
    // Lets the window paint its palette's background behind the page rather than leave it
    // unpainted.
    window.setAutoFillBackground(true);
    auto *page = new QVBoxLayout(&window);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto *bar = new toolkit::AppBar;
    bar->setLeading(new toolkit::IconButton(glyph("Icons.menu")));
    bar->setTitle(QStringLiteral("Glyphhound for Flutter"));
    auto *toggle = new toolkit::IconButton(glyph("Icons.view_module"));
    toggle->setTooltip(QStringLiteral("Grid"));
    // The bar's action is the detector that wraps the toggle, not the toggle itself.
    bar->setActions({new toolkit::LongPressDetector(toggle)});
    page->addWidget(bar);

    auto *body = new QWidget;
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(10);
    // Each add puts the caption right-aligned in column 0 and the widget in column 1 of the same
    // row, then moves on, so rows follow the order of the calls.
    int line = 0;
    const auto add = [&](const QString &name, QWidget *widget) {
        grid->addWidget(caption(name), line, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(widget, line++, 1);
    };

    auto *field = new toolkit::TextField;
    field->lineEdit()->setPlaceholderText(QStringLiteral("Underlined field"));
    add(QStringLiteral("TextField"), field);

    auto *search = new toolkit::TextField;
    // The no-border field with a 20 px search glyph in front and a 20 px clear button behind,
    // preset with text.
    search->setBorder(toolkit::TextField::Border::None);
    search->setPrefix(glyph("Icons.search", 20));
    auto *clear = new toolkit::IconButton(glyph("Icons.cancel", 20));
    clear->setFixedSize(20, 20);
    search->setSuffix(clear);
    search->lineEdit()->setText(QStringLiteral("home"));
    add(QStringLiteral("TextField, no border"), search);

    auto *favourite = new toolkit::IconButton(glyph("Icons.favorite"));
    favourite->setIconColor(QColor(0xF4, 0x43, 0x36));
    auto *faint = new toolkit::IconButton(glyph("Icons.favorite"));
    // The same heart drawn in the body text colour at alpha 50 out of 255, so it shows faintly in
    // either theme.
    faint->setIconColor(toolkit::withAlpha(*theme.textTheme.bodyLarge.color, 50));
    auto *copy = new toolkit::IconButton(glyph("Icons.content_copy"));
    copy->setTooltip(QStringLiteral("Copy"));
    auto *disabled = new toolkit::IconButton(glyph("Icons.settings"));
    disabled->setEnabled(false);
    add(QStringLiteral("IconButton"), row({favourite, faint, copy, disabled}));

    auto *spinner = new toolkit::CircularProgressIndicator;
    add(QStringLiteral("CircularProgressIndicator"), spinner);

    auto *hint = new QWidget;
    auto *hintLayout = new QHBoxLayout(hint);
    hintLayout->setContentsMargins(0, 0, 0, 0);
    hintLayout->addWidget(glyph("Icons.arrow_upward"));
    hintLayout->addSpacing(10);
    hintLayout->addWidget(new QLabel(QStringLiteral("Search from 32795 icons")));
    // Black ink on light and white on dark; the shimmer's second colour is the same ink at alpha
    // 77 or 66.
    const QColor ink = dark ? Qt::white : Qt::black;
    auto *shimmer = new toolkit::Shimmer(hint, ink, toolkit::withAlpha(ink, dark ? 77 : 66));
    // A fixed phase stops the sweep, so repeated screenshots match.
    if (still)
        shimmer->setPhase(0.5);
    add(QStringLiteral("Shimmer"), row({shimmer}));

    auto *cardContent = new QWidget;
    auto *cardLayout = new QVBoxLayout(cardContent);
    cardLayout->addWidget(glyph("MdiIcons.abTesting", 60), 0, Qt::AlignCenter);
    cardLayout->addWidget(new QLabel(QStringLiteral("Icon(MdiIcons.abTesting)")), 0, Qt::AlignCenter);
    auto *card = new toolkit::Card(cardContent);
    card->setFixedSize(240, 130);
    add(QStringLiteral("Card"), card);

    add(QStringLiteral("ActionChip"),
        row({new toolkit::ActionChip(QStringLiteral("ab")), new toolkit::ActionChip(QStringLiteral("testing"))}));

    auto *off = new toolkit::Switch;
    auto *on = new toolkit::Switch;
    on->setValue(true);
    auto *offDisabled = new toolkit::Switch;
    offDisabled->setEnabled(false);
    // A switch only reports the value it is asked to take; feeding changed back into setValue
    // makes these two flip on click. The disabled one is left unconnected.
    for (toolkit::Switch *s : {off, on})
        QObject::connect(s, &toolkit::Switch::changed, s, &toolkit::Switch::setValue);
    add(QStringLiteral("Switch"), row({off, on, offDisabled}));

    auto *dropdown = new toolkit::DropdownButton;
    // Value and label pairs, and 70 is shown first.
    dropdown->setItems({{50, QStringLiteral("50")},
                        {70, QStringLiteral("70")},
                        {100, QStringLiteral("100")},
                        {140, QStringLiteral("140")},
                        {200, QStringLiteral("200")}});
    dropdown->setTextStyle(theme.textTheme.bodyLarge);
    dropdown->setValue(70);
    // The drop-down too only reports a choice, and shows it once this connection sets the value.
    QObject::connect(dropdown, &toolkit::DropdownButton::changed, dropdown, &toolkit::DropdownButton::setValue);
    add(QStringLiteral("DropdownButton"), row({dropdown}));

    auto *entry = new QWidget;
    auto *entryLayout = new QHBoxLayout(entry);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    entryLayout->addWidget(glyph("MdiIcons.heart"));
    entryLayout->addWidget(new QLabel(QStringLiteral("Favorites")));
    entryLayout->addStretch();
    // A white-text button on a box filled with the theme's primary colour, fixed at 304 px wide.
    auto *drawerEntry = new toolkit::TextButton(entry);
    drawerEntry->setForegroundColor(Qt::white);
    auto *drawerBox = new QWidget;
    drawerBox->setAutoFillBackground(true);
    QPalette drawerPalette = drawerBox->palette();
    drawerPalette.setColor(QPalette::Window, theme.primaryColor);
    drawerBox->setPalette(drawerPalette);
    auto *drawerLayout = new QVBoxLayout(drawerBox);
    drawerLayout->addWidget(drawerEntry);
    drawerBox->setFixedWidth(304);
    add(QStringLiteral("TextButton"), row({new toolkit::TextButton(QStringLiteral("✓ 70")), drawerBox}));

    add(QStringLiteral("Divider"), new toolkit::Divider);

    auto *banner = new QLabel(QStringLiteral("Update 2.0 available. Download ⬇"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(QStringLiteral("color: white"));
    // The ink well wraps the white label, and the blue background comes from the box's style
    // sheet, which the label and well sit on.
    auto *bannerWell = new toolkit::InkWell(banner);
    bannerWell->setFixedHeight(30);
    auto *bannerBox = new QWidget;
    bannerBox->setStyleSheet(QStringLiteral("background: #2196F3"));
    auto *bannerLayout = new QVBoxLayout(bannerBox);
    bannerLayout->setContentsMargins(0, 0, 0, 0);
    bannerLayout->addWidget(bannerWell);
    add(QStringLiteral("InkWell"), bannerBox);

    // line is now the first empty row; stretching it keeps the filled rows at the top, and
    // stretching column 1 gives the widgets the rest of the width.
    grid->setRowStretch(line, 1);
    grid->setColumnStretch(1, 1);
    // The body takes all the height below the app bar.
    page->addWidget(body, 1);
    window.resize(800, 800);
    window.show();
    if (application.arguments().contains(QStringLiteral("--menu")))
        QTimer::singleShot(200, dropdown, [dropdown] { dropdown->openMenu(); });
    return application.exec();
}
