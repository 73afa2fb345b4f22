#include "app/ui/search_page.h"

#include "app/db.h"
#include "app/model/settings.h"
#include "app/ui/drawer.h"
#include "app/ui/gridview.h"
#include "app/ui/listview.h"
#include "app/ui/my_icon.h"
#include "app/ui/settings_page.h"
#include "app/ui/uiutil.h"
#include "app/ui/update_notice.h"
#include "app/util/server_text.h"
#include "toolkit/framework/child_widgets.h"
#include "toolkit/framework/future.h"
#include "toolkit/framework/navigator.h"
#include "toolkit/framework/scaffold.h"
#include "toolkit/framework/single_child.h"
#include "toolkit/framework/state.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/app_bar.h"
#include "toolkit/material/elevation.h"
#include "toolkit/material/elided_label.h"
#include "toolkit/material/icon_button.h"
#include "toolkit/material/ink.h"
#include "toolkit/material/ink_well.h"
#include "toolkit/material/long_press_detector.h"
#include "toolkit/material/progress_indicator.h"
#include "toolkit/material/shimmer.h"
#include "toolkit/material/text_button.h"
#include "toolkit/material/text_field.h"
#include "toolkit/material/wrapped_label.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace app {

namespace {

const IconGlyph *glyphOf(QStringView iconKey)
{
    return iconIndex().find(iconKey);
}

QColor bodyLargeColor()
{
    return toolkit::Theme::current().textTheme.bodyLarge.color.value_or(Qt::black);
}

// A frameless scroller of content, as wide as the page, that shows the
// page's ground and that the keyboard passes through (scrollToFocus()).
QScrollArea *pageScroller(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scrollToFocus(scroll);
    return scroll;
}

// The search band: a strip in the app bar's colour holding the field's
// ground, a pill 40 high in the bottom app bar's colour with 4 free below
// it. The fixed search icon stands inside the ground's left end; the text
// field over the ground shows a second search icon before its text and the
// clear button after it while it has the focus or holds text (a Tab stop
// while it holds text). On the main and package pages the ground stands 9
// in from the band's sides and the band casts the shadow of elevation 5
// onto what lies below it (drawn by BandShadow); on a word page the band
// lies in the app bar, 6 down, without margins or shadow.
class SearchBand : public QWidget
{
    Q_OBJECT

public:
    static constexpr int groundHeight = 40;
    static constexpr int height = groundHeight + 4;
    static constexpr int clearButtonSize = groundHeight / 2;
    static constexpr int clearButtonRingRoom = 4;

    SearchBand(bool inAppBar, toolkit::TextField *field, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_inAppBar(inAppBar)
        , m_field(field)
        , m_fixedIcon(new MyIcon(glyphOf(u"Icons.search"), 20, this))
        , m_leadingIcon(new MyIcon(glyphOf(u"Icons.search"), 20))
        , m_clearButton(new toolkit::IconButton(new MyIcon(glyphOf(u"Icons.cancel"), 20)))
    {
        m_fixedIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A button 20 high, with room around it for its focus ring.
        m_clearButton->setFixedSize(clearButtonSize + 2 * clearButtonRingRoom,
                                    clearButtonSize + 2 * clearButtonRingRoom);
        m_clearButton->setFocusRingRoom(clearButtonRingRoom);
        // Tab stops at the clear button only while there is text to clear.
        m_clearButton->setFocusPolicy(Qt::NoFocus);
        connect(m_field->lineEdit(), &QLineEdit::textChanged, m_clearButton, [this](const QString &text) {
            m_clearButton->setFocusPolicy(text.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
        });
        m_field->setParent(this);
        m_field->setBorder(toolkit::TextField::Border::None);
        // The leading copy of the icon has 10 of space on either side.
        m_field->setPrefix(sizedBy(m_leadingIcon, QMargins(10, 0, 10, 0)));
        m_field->setSuffix(sizedBy(m_clearButton, QMargins()));
        m_field->raise();
        setFixedHeight(height + (m_inAppBar ? 6 : 0));
    }

    toolkit::IconButton *clearButton() const { return m_clearButton; }

    // A box around child as large as child's fixed size and the margins.
    static QWidget *sizedBy(QWidget *child, const QMargins &margins)
    {
        auto *box = new QWidget;
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(margins);
        layout->addWidget(child);
        return box;
    }

    // Takes the colours of the current theme.
    void refresh()
    {
        const QColor iconColor = toolkit::withAlpha(bodyLargeColor(), 100);
        toolkit::setContentColor(m_fixedIcon, iconColor);
        toolkit::setContentColor(m_leadingIcon, iconColor);
        const toolkit::ThemeData &theme = toolkit::Theme::current();
        m_clearButton->setFocusRingColor(toolkit::focusRingColor(theme, theme.bottomAppBarColor));
        update();
    }

protected:
    QRect groundRect() const
    {
        const int top = m_inAppBar ? 6 : 0;
        const int side = m_inAppBar ? 0 : 9;
        return {side, top, width() - 2 * side, groundHeight};
    }

    void resizeEvent(QResizeEvent *) override
    {
        const QRect ground = groundRect();
        m_fixedIcon->setGeometry(20, ground.top() + 10, 20, 20);
        // The leading icon's copy lies over the fixed one; the clear button
        // ends 10 inside the ground's right end, its ring's room beyond.
        m_field->setGeometry(
            QRect(QPoint(10, ground.top()), QPoint(ground.right() - 10 + clearButtonRingRoom, ground.bottom())));
    }

    void paintEvent(QPaintEvent *) override
    {
        const toolkit::ThemeData &theme = toolkit::Theme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), theme.appBarBackgroundColor);
        const QRectF ground = groundRect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.bottomAppBarColor);
        const qreal radius = std::min<qreal>(30, ground.height() / 2);
        painter.drawRoundedRect(ground, radius, radius);
    }

private:
    bool m_inAppBar;
    toolkit::TextField *m_field;
    MyIcon *m_fixedIcon;
    MyIcon *m_leadingIcon;
    toolkit::IconButton *m_clearButton;
};

// The shadow of the band (elevation 5) on the top of what lies below it.
class BandShadow : public QWidget
{
public:
    static constexpr int reach = 10;

    explicit BandShadow(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The band lies just above this strip, wider than it so that no
        // side falls off.
        const QRectF band(-reach, -SearchBand::height, width() + 2 * reach, SearchBand::height);
        toolkit::paintShadows(painter, band, 0, toolkit::elevationShadows(5));
    }
};

// The page's body while it is not loading: the search band (main and
// package pages) over the result area, with the band's shadow over the
// area's top.
class BodyColumn : public QWidget
{
public:
    BodyColumn(SearchBand *band, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_band(band)
        , m_area(new QWidget(this))
        , m_areaLayout(new QStackedLayout(m_area))
        , m_shadow(band ? new BandShadow(this) : nullptr)
    {
        if (m_band)
            m_band->setParent(this);
    }

    QStackedLayout *area() const { return m_areaLayout; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int bandHeight = m_band ? SearchBand::height : 0;
        if (m_band)
            m_band->setGeometry(0, 0, width(), bandHeight);
        m_area->setGeometry(0, bandHeight, width(), height() - bandHeight);
        if (m_shadow) {
            m_shadow->setGeometry(0, bandHeight, width(), BandShadow::reach);
            m_shadow->raise();
        }
    }

private:
    SearchBand *m_band;
    QWidget *m_area;
    QStackedLayout *m_areaLayout;
    BandShadow *m_shadow;
};

// The help panel: the shimmering hint in a scrolling list, and the update
// banner under it while an update is known.
class HelpPanel : public toolkit::State
{
    Q_OBJECT

public:
    explicit HelpPanel(QWidget *parent = nullptr)
        : toolkit::State(parent)
    {}

protected:
    void initState() override
    {
        auto *line = new QWidget;
        m_arrow = new MyIcon(glyphOf(u"Icons.arrow_upward"), 24, line);
        m_text = new QLabel(QStringLiteral("Search from %1 icons").arg(totalIconCount), line);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(new RotatedArrow(m_arrow), 0, Qt::AlignTop);
        row->addWidget(m_text, 0, Qt::AlignTop);
        m_shimmer = new toolkit::Shimmer(line, Qt::black, toolkit::withAlpha(Qt::black, 66));

        auto *list = new QWidget;
        auto *listLayout = new QVBoxLayout(list);
        listLayout->setContentsMargins(0, 25, 0, 25);
        listLayout->addWidget(m_shimmer, 0, Qt::AlignHCenter);
        listLayout->addStretch();
        auto *scroll = pageScroller(list);

        m_bannerText = new toolkit::ElidedLabel;
        m_bannerText->setAlignment(Qt::AlignCenter);
        m_banner = new toolkit::InkWell(m_bannerText);
        m_banner->setFixedHeight(30);
        m_banner->setAutoFillBackground(true);
        connect(m_banner, &toolkit::InkWell::tapped, this, [] { toolkit::unawaited(openUpdateDownload()); });

        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(scroll, 1);
        layout->addWidget(m_banner);

        updateNotice().addListener(this, [this] { setState(); });
    }

    void build() override
    {
        const toolkit::ThemeData &theme = toolkit::Theme::current();
        if (theme.isDark())
            m_shimmer->setColors(Qt::white, toolkit::withAlpha(Qt::white, 77));
        else
            m_shimmer->setColors(Qt::black, toolkit::withAlpha(Qt::black, 66));

        const UpdateNotice &notice = updateNotice();
        m_banner->setVisible(notice.hasUpdate());
        if (notice.hasUpdate()) {
            // The version in an isolate of its own (U+2068 to U+2069): no
            // direction mark in it reaches the banner's own words.
            m_bannerText->setText(QStringLiteral("Update \u2068")
                                  + plainServerText(notice.updateVersion().value_or(QString()))
                                  + QStringLiteral("\u2069 available. Download \u2B07"));
            toolkit::setContentColor(m_bannerText, Qt::white);
            QPalette palette = m_banner->palette();
            palette.setColor(QPalette::Window, QColor(0x21, 0x96, 0xF3));
            m_banner->setPalette(palette);
        }
    }

private:
    // The arrow turned 30 degrees counter-clockwise about its centre and
    // moved 3 up, so that it points at the search field.
    class RotatedArrow : public QWidget
    {
    public:
        explicit RotatedArrow(MyIcon *arrow)
            : m_arrow(arrow)
        {
            m_arrow->setParent(this);
            m_arrow->hide();
            setFixedSize(m_arrow->sizeHint());
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(width() / 2.0, height() / 2.0 - 3);
            painter.rotate(-30);
            painter.translate(-width() / 2.0, -height() / 2.0);
            m_arrow->resize(size());
            m_arrow->paintAt(painter, QPointF(0, 0));
        }

    private:
        MyIcon *m_arrow;
    };

    MyIcon *m_arrow = nullptr;
    QLabel *m_text = nullptr;
    toolkit::Shimmer *m_shimmer = nullptr;
    toolkit::InkWell *m_banner = nullptr;
    toolkit::ElidedLabel *m_bannerText = nullptr;
};

class SearchPageState : public toolkit::State
{
    Q_OBJECT

public:
    SearchPageState(const SearchPage &page, const SearchPageServices &services)
        : m_page(page)
        , m_services(services)
    {}

private:
    enum class Kind { main, package, word };

    Kind kind() const
    {
        if (m_page.packageName)
            return Kind::package;
        return m_page.initialSearch ? Kind::word : Kind::main;
    }

    void initState() override
    {
        makeViews();
        if (kind() == Kind::package) {
            toolkit::unawaited(loadPackage());
        } else if (kind() == Kind::main) {
            toolkit::unawaited(copyDatabase());
            toolkit::unawaited(m_services.checkVersion());
        }
        gridIconSizeChanged().addListener(this, [this] { onGridIconSizeChanged(); });
        m_isListView = Settings::isListView();
        if (kind() == Kind::word) {
            m_searchText = *m_page.initialSearch;
            m_field->lineEdit()->setText(m_searchText);
            search(m_searchText);
        }
    }

    // The page's widgets, made once; build() brings them up to date.
    void makeViews()
    {
        m_field = new toolkit::TextField;
        m_band = new SearchBand(kind() == Kind::word, m_field);
        connect(m_field->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) { onChanged(text); });
        connect(m_band->clearButton(), &QAbstractButton::clicked, this, [this] { onClear(); });

        m_appBar = new toolkit::AppBar;
        if (kind() == Kind::word)
            m_appBar->setTitleWidget(m_band);
        else
            m_appBar->setTitle(m_page.title.value_or(QString()));
        m_appBar->setLeading(leadingButton());
        m_toggle = new toolkit::IconButton(new MyIcon(nullptr, 24));
        auto *detector = new toolkit::LongPressDetector(m_toggle);
        connect(m_toggle, &QAbstractButton::clicked, this, [this] { toggleListView(); });
        connect(detector, &toolkit::LongPressDetector::longPressed, this, [this] { onToggleLongPress(); });
        m_appBar->setActions({detector});

        m_body = new QWidget;
        m_bodyLayout = new QStackedLayout(m_body);
        auto *spinnerPage = new QWidget;
        auto *spinnerLayout = new QVBoxLayout(spinnerPage);
        spinnerLayout->addWidget(new toolkit::CircularProgressIndicator, 0, Qt::AlignCenter);
        m_bodyLayout->addWidget(spinnerPage);
        m_column = new BodyColumn(kind() == Kind::word ? nullptr : m_band);
        m_bodyLayout->addWidget(m_column);

        m_help = buildHelp();
        // A failure's message, a path and a cause among others, wraps to any
        // width and scrolls when taller than the page.
        m_error = new toolkit::WrappedLabel;
        m_error->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_error->setMargin(25);
        m_errorView = pageScroller(m_error);
        m_column->area()->addWidget(m_help);
        m_column->area()->addWidget(m_errorView);

        auto *scaffold = new toolkit::Scaffold;
        scaffold->setAppBar(m_appBar);
        scaffold->setBody(m_body);
        if (kind() == Kind::main)
            scaffold->setDrawer([services = m_services] { return MyDrawer{}.createState(services); });
        toolkit::setSoleChild(this, scaffold);
    }

    toolkit::IconButton *leadingButton()
    {
        if (kind() == Kind::main) {
            auto *menu = new toolkit::IconButton(new MyIcon(glyphOf(u"Icons.menu"), 24));
            connect(menu, &QAbstractButton::clicked, this, [this] { toolkit::Scaffold::of(m_appBar)->openDrawer(); });
            return menu;
        }
        auto *back = new toolkit::IconButton(new MyIcon(glyphOf(u"Icons.arrow_back"), 24));
        connect(back, &QAbstractButton::clicked, this, [this] { toolkit::Navigator::of(this)->pop(); });
        return back;
    }

    void build() override
    {
        m_band->refresh();
        static_cast<MyIcon *>(m_toggle->iconWidget())
            ->setGlyph(glyphOf(m_isListView ? u"Icons.format_list_bulleted" : u"Icons.view_module"), 24);
        m_bodyLayout->setCurrentIndex(m_loading ? 0 : 1);
        if (m_loading)
            return;

        QStackedLayout *area = m_column->area();
        m_error->setText(m_failure.value_or(QString()));
        if (m_failure) {
            area->setCurrentWidget(m_errorView);
        } else if (!m_searchText.isEmpty() || kind() == Kind::package) {
            const bool showOpenPackage = kind() != Kind::package;
            QWidget *view = m_isListView ? buildListView(this, m_results, showOpenPackage, m_resultView)
                                         : buildGridView(this, m_results, showOpenPackage, m_resultView);
            if (view != m_resultView) {
                delete m_resultView;
                m_resultView = view;
                area->addWidget(view);
            }
            area->setCurrentWidget(view);
        } else {
            area->setCurrentWidget(m_help);
        }
    }

    QFuture<void> copyDatabase()
    {
        m_loading = true;
        return m_services.install().then(this, [this](QFuture<void> installed) {
            try {
                installed.waitForFinished();
                setState([this] { m_loading = false; });
            } catch (...) {
                // The spinner would otherwise turn for the rest of the run.
                m_installFailed = true;
                showFailure(QStringLiteral("The icon catalogue could not be installed: "));
                throw;
            }
        });
    }

    QFuture<void> loadPackage()
    {
        m_loading = true;
        return m_services.listPackage(*m_page.packageName).then(this, [this](QFuture<QList<SearchResult>> listed) {
            try {
                const QList<SearchResult> list = listed.result();
                setState([&] {
                    m_allResults = list;
                    m_loading = false;
                    m_results = m_allResults;
                });
            } catch (...) {
                showFailure(QStringLiteral("The icon set could not be listed: "));
                throw;
            }
        });
    }

    void search(const QString &text)
    {
        setState([this] {
            m_results = {};
            // A failed install's message stays until a search has found the
            // catalogue (which the search installs again), so that the page
            // never shows an empty result in place of the failure.
            if (!m_installFailed)
                m_failure.reset();
        });
        // Lengths count UTF-16 code units: a character outside the Basic
        // Multilingual Plane is two.
        if (text.size() < 2) {
            // A word page whose text drops below two characters before its
            // first answer shows the help panel or the empty view, not the
            // spinner for ever.
            setState([&] {
                m_loading = false;
                if (text.isEmpty())
                    m_results = m_allResults;
            });
            return;
        }
        toolkit::unawaited(m_services.search(text, m_page.packageName.value_or(QString()))
                               .then(this, [this, text](QFuture<QList<SearchResult>> found) {
                                   try {
                                       const QList<SearchResult> list = found.result();
                                       if (text != m_searchText)
                                           return;
                                       setState([&] {
                                           m_loading = false;
                                           m_installFailed = false;
                                           m_failure.reset();
                                           m_results = list;
                                       });
                                   } catch (...) {
                                       if (text == m_searchText)
                                           showFailure(QStringLiteral("The search failed: "));
                                       throw;
                                   }
                               }));
    }

    // Ends the spinner and shows one line about the failure under way in
    // place of the results; the failure itself goes on to the console.
    void showFailure(const QString &what)
    {
        const QString reason = toolkit::errorMessage(std::current_exception());
        setState([&] {
            m_loading = false;
            m_results = {};
            m_failure = what + reason;
        });
    }

    void onChanged(const QString &text)
    {
        m_searchText = text;
        search(text);
    }

    void onClear()
    {
        // Cleared from the keyboard, the focus goes back to the emptied
        // field, since the button hides with the text.
        if (m_band->clearButton()->hasFocus())
            m_field->setFocus(Qt::OtherFocusReason);
        m_searchText.clear();
        m_field->lineEdit()->setText(QString());
        search(QString());
    }

    void toggleListView()
    {
        setState([this] { m_isListView = !m_isListView; });
        Settings::isListView(m_isListView);
    }

    void onToggleLongPress()
    {
        if (m_isListView)
            return;
        qInfo().noquote() << "onLongPress: grid";
        selectGridSize(this);
    }

    void onGridIconSizeChanged()
    {
        if (!m_isListView)
            setState();
    }

    const SearchPage m_page;
    const SearchPageServices m_services;

    bool m_loading = true;
    QList<SearchResult> m_allResults;
    QString m_searchText;
    QList<SearchResult> m_results;
    bool m_isListView = true;
    std::optional<QString> m_failure;
    bool m_installFailed = false; // and no search has found the catalogue since

    toolkit::TextField *m_field = nullptr; // the text, its selection and the focus
    SearchBand *m_band = nullptr;
    toolkit::AppBar *m_appBar = nullptr;
    toolkit::IconButton *m_toggle = nullptr;
    QWidget *m_body = nullptr;
    QStackedLayout *m_bodyLayout = nullptr;
    BodyColumn *m_column = nullptr;
    QWidget *m_help = nullptr;
    QLabel *m_error = nullptr;
    QScrollArea *m_errorView = nullptr; // holds m_error
    QWidget *m_resultView = nullptr;
};

// The grid-size sheet's content: the heading over the five option buttons.
class GridSizeSheet : public QWidget
{
public:
    explicit GridSizeSheet(QWidget *context)
    {
        setFixedHeight(300);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *heading = new QLabel(QStringLiteral("Select Grid Icon Size:"));
        toolkit::TextStyle headingStyle;
        headingStyle.fontSize = 20;
        heading->setFont(headingStyle.merged(toolkit::Theme::current().textTheme.bodyMedium).font());
        heading->setAlignment(Qt::AlignCenter);
        heading->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(heading);
        const qint64 current = Settings::gridViewIconSize();
        for (const GridIconSizeOption &option : Settings::gridIconSizeOptions()) {
            const int size = option.size;
            qInfo().noquote() << QString::number(size + 10);
            const QString label = size == current ? QStringLiteral("\u2713 ") + option.label : option.label;
            auto *button = new toolkit::TextButton(label);
            QObject::connect(button, &QAbstractButton::clicked, this, [context = QPointer<QWidget>(context), size] {
                Settings::gridViewIconSize(size);
                gridIconSizeChanged().notifyListeners();
                if (context)
                    toolkit::Navigator::of(context)->pop();
            });
            auto *cell = new QWidget;
            auto *cellLayout = new QVBoxLayout(cell);
            cellLayout->setContentsMargins(8, 8, 8, 8);
            cellLayout->addWidget(button);
            layout->addWidget(cell, 1);
        }
    }
};

} // namespace

SearchPageServices SearchPageServices::standard()
{
    return {&copyDatabaseFromAsset, &dbSearch, &dbListPackage, [] {
                return checkMacVersion();
            }};
}

toolkit::State *SearchPage::createState(const SearchPageServices &services) const
{
    return new SearchPageState(*this, services);
}

QFuture<QVariant> pushPage(QWidget *context, QWidget *page)
{
    return toolkit::Navigator::of(context)->pushPage(page);
}

void selectGridSize(QWidget *context)
{
    toolkit::unawaited(toolkit::Navigator::of(context)->showModalBottomSheet(new GridSizeSheet(context)));
}

QWidget *buildHelp()
{
    return new HelpPanel;
}

} // namespace app

#include "search_page.moc"
