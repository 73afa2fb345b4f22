#include "app/ui/bottomsheet.h"

#include "app/db.h"
#include "app/icon_index.h"
#include "app/model/favorites.h"
#include "app/ui/gridview.h"
#include "app/ui/my_icon.h"
#include "app/ui/search_page.h"
#include "app/ui/uiutil.h"
#include "app/util/fileutil.h"
#include "app/util/url_opener.h"
#include "toolkit/framework/future.h"
#include "toolkit/framework/navigator.h"
#include "toolkit/framework/provider.h"
#include "toolkit/framework/scaffold.h"
#include "toolkit/framework/state.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/action_chip.h"
#include "toolkit/material/card.h"
#include "toolkit/material/divider.h"
#include "toolkit/material/icon_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace app {

namespace {

const QColor grey(0x9E, 0x9E, 0x9E);
const QColor blueAccent(0x44, 0x8A, 0xFF);

constexpr int upperBoxHeight = 194;
constexpr int glyphAreaHeight = upperBoxHeight - 60;
constexpr qreal glyphSize = 100;
constexpr int boxSideMargin = 10;
constexpr int buttonInset = 10;
constexpr int snippetBottomGap = 45;
constexpr int chipsDrop = 3;
constexpr int chipGap = 5;
constexpr int lowerBoxButtonTop = 24;
constexpr int lineBlank = 5;
constexpr int gapUnderLine = 10;

int sheetContentHeight(const QString &setKey)
{
    return setKey == u"Icons" ? 350 : 380;
}

toolkit::TextStyle plainStyle()
{
    return toolkit::Theme::current().textTheme.bodyMedium;
}

// One line of text, centred and cut with an ellipsis where it does not fit,
// made of runs that each have a style of their own over the plain text style
// of the current theme. Its text() is the whole line.
class TextLine : public QLabel
{
public:
    struct Run
    {
        QString text;
        toolkit::TextStyle style;
    };

    explicit TextLine(QList<Run> runs, QWidget *parent = nullptr)
        : QLabel(parent)
        , m_runs(std::move(runs))
    {
        QString whole;
        for (const Run &run : std::as_const(m_runs))
            whole += run.text;
        setText(whole);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        qreal width = 0;
        qreal height = 0;
        for (const Run &run : m_runs) {
            const toolkit::TextStyle style = run.style.merged(plainStyle());
            width += QFontMetricsF(style.font()).horizontalAdvance(run.text);
            height = std::max(height, style.lineHeight());
        }
        return {int(std::ceil(width)), int(std::ceil(height))};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const qreal available = width();
        qreal left = std::max(0.0, (available - sizeHint().width()) / 2);
        for (const Run &run : std::as_const(m_runs)) {
            const toolkit::TextStyle style = run.style.merged(plainStyle());
            const QFontMetricsF metrics(style.font());
            const QString shown = metrics.elidedText(run.text, Qt::ElideRight, available - left);
            const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
            painter.setFont(style.font());
            painter.setPen(style.color.value_or(Qt::black));
            painter.drawText(QPointF(left, baseline), shown);
            left += metrics.horizontalAdvance(shown);
            if (shown != run.text)
                break;
        }
    }

private:
    QList<Run> m_runs;
};

// The horizontal strip that the row of word chips scrolls in. A mouse wheel
// turned up or down scrolls it sideways; a chip that gets the focus scrolls
// into view.
class ChipStrip : public QScrollArea
{
public:
    explicit ChipStrip(QWidget *parent)
        : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(false);
        viewport()->setAutoFillBackground(false);
        setFixedHeight(toolkit::ActionChip::kHeight);
        scrollToFocus(this);
    }

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        const QPoint delta = event->angleDelta();
        const int steps = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        QScrollBar *bar = horizontalScrollBar();
        bar->setValue(bar->value() - steps * bar->singleStep() / 40);
        event->accept();
    }
};

// The icon box of the sheet: the heart at the top left, the copy button at
// the top right (in the icon buttons' own colour, as the sheet's other
// buttons, not faint as in the result rows), the glyph centred in the top
// 134, the snippet above the chips, and the chip strip standing on its
// bottom edge, 3 lower.
class UpperBox : public QWidget
{
public:
    UpperBox(const IconGlyph *glyph, const QString &snippet, QWidget *parent = nullptr)
        : QWidget(parent)
        , favoriteButton(new toolkit::IconButton(nullptr, this))
        , copyButton(new toolkit::IconButton(new MyIcon(iconIndex().find(u"Icons.content_copy"), 24), this))
        , glyphView(new MyIcon(glyph, glyphSize, this))
        , snippetLine(new TextLine({{snippet, {}}}, this))
        , chipStrip(new ChipStrip(this))
        , chipRow(new QWidget)
    {
        auto *rowLayout = new QHBoxLayout(chipRow);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(0);
        rowLayout->setSizeConstraint(QLayout::SetFixedSize);
        chipStrip->setWidget(chipRow);
        chipRow->setAutoFillBackground(false);
        glyphView->setAttribute(Qt::WA_TransparentForMouseEvents);
        snippetLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    toolkit::IconButton *const favoriteButton;
    toolkit::IconButton *const copyButton;
    MyIcon *const glyphView;
    TextLine *const snippetLine;
    ChipStrip *const chipStrip;
    QWidget *const chipRow;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int w = width();
        const QSize button = favoriteButton->sizeHint();
        favoriteButton->setGeometry(QRect(QPoint(buttonInset, buttonInset), button));
        copyButton->setGeometry(QRect(QPoint(w - buttonInset - button.width(), buttonInset), button));
        const QSize glyph = glyphView->sizeHint();
        glyphView->placeIn(QRect(QPoint((w - glyph.width()) / 2, (glyphAreaHeight - glyph.height()) / 2), glyph));
        const int lineHeight = snippetLine->sizeHint().height();
        snippetLine->setGeometry(boxSideMargin, upperBoxHeight - snippetBottomGap - lineHeight, w - 2 * boxSideMargin,
                                 lineHeight);
        chipStrip->setGeometry(boxSideMargin, upperBoxHeight + chipsDrop - chipStrip->height(), w - 2 * boxSideMargin,
                               chipStrip->height());
    }
};

// The icon set box: the centred text column with the home button at its
// left and the open-package button at its right, both 24 from the top.
class LowerBox : public QWidget
{
public:
    explicit LowerBox(QWidget *column)
        : m_column(column)
    {
        column->setParent(this);
    }

    void setHomeButton(QWidget *button) { place(m_homeButton, button); }
    void setOpenPackageButton(QWidget *button) { place(m_openPackageButton, button); }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        m_column->setGeometry(rect());
        if (m_homeButton)
            m_homeButton->move(buttonInset, lowerBoxButtonTop);
        if (m_openPackageButton)
            m_openPackageButton->move(width() - buttonInset - m_openPackageButton->width(), lowerBoxButtonTop);
    }

private:
    void place(QWidget *&slot, QWidget *button)
    {
        slot = button;
        button->setParent(this);
        button->resize(button->sizeHint());
        button->raise();
    }

    QWidget *m_column;
    QWidget *m_homeButton = nullptr;
    QWidget *m_openPackageButton = nullptr;
};

// The card's column: the icon box, the thin dividing line, a gap 10 high and
// the icon set box below. The chip strip of the icon box reaches 3 below the
// box, over the blank above the line, so the box is laid 3 higher than its
// own height and stands over the line.
class CardColumn : public QWidget
{
public:
    CardColumn(UpperBox *upperBox, QWidget *line)
        : m_upperBox(upperBox)
        , m_line(line)
    {
        line->setParent(this);
        upperBox->setParent(this);
    }

    void setLowerBox(QWidget *lowerBox)
    {
        delete m_lowerBox;
        m_lowerBox = lowerBox;
        lowerBox->setParent(this);
        placeChildren();
        lowerBox->show();
    }

protected:
    void resizeEvent(QResizeEvent *) override { placeChildren(); }

private:
    void placeChildren()
    {
        m_upperBox->setGeometry(0, 0, width(), upperBoxHeight + chipsDrop);
        const int lineHeight = m_line->sizeHint().height();
        m_line->setGeometry(0, upperBoxHeight, width(), lineHeight);
        if (m_lowerBox) {
            const int top = upperBoxHeight + lineHeight + gapUnderLine;
            m_lowerBox->setGeometry(0, top, width(), std::max(0, height() - top));
        }
    }

    UpperBox *m_upperBox;
    QWidget *m_line;
    QPointer<QWidget> m_lowerBox;
};

// The sheet's own scaffold, which hosts the messages raised inside the sheet
// (the copy confirmation). It paints no background of its own: the sheet's
// rounded surface shows around the card, in the dark theme too, where a
// page's background would stand out as a square frame.
class SheetScaffold : public toolkit::Scaffold
{
protected:
    void paintEvent(QPaintEvent *) override {}
};

// The thin line between the icon box and the icon set box: blanks 5 high
// above and below a line 1 high in grey at alpha 50.
QWidget *cardInternalLine()
{
    auto *line = new toolkit::Divider;
    line->setHeight(lineBlank + 1 + lineBlank);
    line->setColor(toolkit::withAlpha(grey, 50));
    return line;
}

QWidget *chipGapOf(int width)
{
    auto *gap = new QWidget;
    gap->setFixedSize(width, 1);
    return gap;
}

// The words of an icon name that the chips offer, empty words included.
QStringList chipWords(const QString &iconName)
{
    QString text = iconName;
    text.replace(u'_', u' ');
    if (text == text.toUpper())
        text = text.toLower();
    return splitWithCapital(text).toLower().split(u' ');
}

// The state of one shown detail sheet.
class SearchBottomSheetState : public toolkit::State
{
public:
    explicit SearchBottomSheetState(const SearchBottomSheet &sheet)
        : m_result(sheet.result)
        , m_showOpenPackage(sheet.showOpenPackage)
    {
        setFixedHeight(sheetContentHeight(m_result.packageName));
    }

protected:
    void initState() override
    {
        const QString iconKey = m_result.packageName + u'.' + m_result.icon;
        m_upperBox = new UpperBox(iconIndex().find(iconKey), codeSnippet(m_result.packageName, m_result.icon));
        m_scrollView = m_upperBox->chipStrip;
        m_chipRow = m_upperBox->chipRow;
        m_column = new CardColumn(m_upperBox, cardInternalLine());
        auto *scaffold = new SheetScaffold;
        scaffold->setBody(new toolkit::Card(m_column));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scaffold);
        const QString setKey = m_result.packageName;
        const QString iconName = m_result.icon;
        connect(m_upperBox->copyButton, &QAbstractButton::clicked, this, [this, setKey, iconName] {
            toolkit::unawaited(copyToClipboard(m_upperBox->copyButton, setKey, iconName));
        });
        connect(m_upperBox->favoriteButton, &QAbstractButton::clicked, this, [this, iconKey] {
            Favorites *store = toolkit::Provider<Favorites>::read(this);
            // Whether the key is a favourite now, not when the heart was last
            // drawn: a second tap before the redraw undoes the first.
            toggleResultFavorite(*store, iconKey, store->isFavorite(iconKey));
        });
        checkScrollViewSize();
    }

    void build() override
    {
        buildUpperBox(m_result);
        if (!m_lowerBoxBuilt) {
            m_column->setLowerBox(buildLowerBox(m_result));
            m_lowerBoxBuilt = true;
        }
    }

private:
    // Centres a chip row narrower than its strip by a leading blank of half
    // the free width: once the first layout is done, and from then on
    // whenever the strip's width changes, in the frame that shows the new
    // width.
    void checkScrollViewSize()
    {
        QTimer::singleShot(1, this, [this] {
            if (!mounted() || !m_scrollView || !m_chipRow)
                return;
            m_scrollView->installEventFilter(this);
            measureChips();
        });
    }

    void measureChips()
    {
        const int chipsWidth = m_chipRow->width() - (m_chipsBlank ? qRound(m_chipsInsetShown) : 0);
        const int freeWidth = m_scrollView->width() - chipsWidth;
        setState([&] { m_chipsInset = freeWidth > 0 ? freeWidth / 2.0 : 0; });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_scrollView && event->type() == QEvent::Resize && mounted()) {
            measureChips();
            toolkit::State::flushBuilds();
        }
        return toolkit::State::eventFilter(watched, event);
    }

    void buildUpperBox(const SearchResult &result)
    {
        const QString iconKey = result.packageName + u'.' + result.icon;
        Favorites *favorites = toolkit::Provider<Favorites>::of(this);
        buildFavoriteButton(favorites->isFavorite(iconKey));
        if (!m_chipsBuilt) {
            QLayout *row = m_chipRow->layout();
            for (QWidget *item : buildChips(this, result.icon, m_chipsInset))
                row->addWidget(item);
            if (m_chipsInset > 0)
                m_chipsBlank = row->itemAt(0)->widget();
            m_chipRow->adjustSize();
            m_chipsBuilt = true;
        } else if (m_chipsInset != m_chipsInsetShown) {
            // The chips stay as they are, one of them may hold the focus:
            // only the blank before them changes.
            const int blank = qRound(m_chipsInset);
            if (m_chipsBlank) {
                m_chipsBlank->setFixedWidth(blank);
            } else {
                m_chipsBlank = chipGapOf(blank);
                static_cast<QBoxLayout *>(m_chipRow->layout())->insertWidget(0, m_chipsBlank);
                m_chipsBlank->show();
            }
            m_chipRow->adjustSize();
        }
        m_chipsInsetShown = m_chipsInset;
    }

    void buildFavoriteButton(bool isFavorite) { showGlyphIcon(m_upperBox->favoriteButton, favoriteIcon(isFavorite)); }

    QWidget *buildLowerBox(const SearchResult &result)
    {
        const IconSetInfo *info = packageInfoMap().find(result.packageName);
        if (!info)
            throw std::runtime_error(u"Unknown icon set: %1"_s.arg(result.packageName).toStdString());
        const QString name = info->value(u"name").toString();
        const QString version = info->value(u"version").toString();
        const QString page = info->value(u"page").toString();
        const QString countLine = iconSetCountLine(*info);

        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        toolkit::TextStyle bold;
        bold.fontWeight = QFont::Bold;
        toolkit::TextStyle greyNormal;
        greyNormal.color = grey;
        greyNormal.fontWeight = QFont::Normal;
        layout->addWidget(new TextLine({{name, bold}, {u" "_s + version, greyNormal}}));
        layout->addSpacing(25);
        layout->addWidget(new TextLine({{u"License: "_s + result.license, {}}}));
        layout->addSpacing(25);
        if (!page.isEmpty()) {
            toolkit::TextStyle link;
            link.color = blueAccent;
            link.fontSize = 12;
            layout->addWidget(new TextLine({{page, link}}));
            layout->addSpacing(10);
        }
        layout->addWidget(new TextLine({{countLine, {}}}));
        layout->addStretch(1);

        auto *box = new LowerBox(column);
        if (m_showOpenPackage)
            box->setOpenPackageButton(buildOpenPackageButton(result.packageName));
        if (!page.isEmpty())
            box->setHomeButton(buildHomeButton(page));
        return box;
    }

    QWidget *buildHomeButton(const QString &page)
    {
        auto *button = new toolkit::IconButton(new MyIcon(iconIndex().find(u"MdiIcons.homeCircle"), 24));
        connect(button, &QAbstractButton::clicked, button, [page] { toolkit::unawaited(launchUrlStr(page)); });
        return button;
    }

    QWidget *buildOpenPackageButton(const QString &setKey)
    {
        auto *button = new toolkit::IconButton(new MyIcon(iconIndex().find(u"MdiIcons.arrowRightBox"), 24));
        connect(button, &QAbstractButton::clicked, button, [button, setKey] {
            toolkit::unawaited(pushPage(button, SearchPage{.title = setKey, .packageName = setKey}.createState()));
        });
        return button;
    }

    const SearchResult m_result;
    const bool m_showOpenPackage;

    qreal m_chipsInset = 0;
    QPointer<QScrollArea> m_scrollView; // scrolled by its horizontal bar
    QPointer<QWidget> m_chipRow;
    QWidget *m_chipsBlank = nullptr; // in the chip row, before the chips

    UpperBox *m_upperBox = nullptr;
    CardColumn *m_column = nullptr;
    qreal m_chipsInsetShown = 0;
    bool m_chipsBuilt = false;
    bool m_lowerBoxBuilt = false;
};

} // namespace

QFuture<void> showSearchBottomSheet(QWidget *context, const SearchResult &result, bool showOpenPackage)
{
    if (toolkit::Navigator *navigator = toolkit::Navigator::of(context))
        navigator->showModalBottomSheet(SearchBottomSheet{result, showOpenPackage}.createState());
    return QtFuture::makeReadyFuture();
}

toolkit::State *SearchBottomSheet::createState() const
{
    return new SearchBottomSheetState(*this);
}

QList<QWidget *> buildChips(QWidget *context, const QString &iconName, qreal inset)
{
    QList<QWidget *> items;
    if (inset > 0)
        items.append(chipGapOf(qRound(inset)));
    const QPointer<QWidget> guardedContext(context);
    for (const QString &word : chipWords(iconName)) {
        if (word.size() < 2)
            continue;
        auto *chip = new toolkit::ActionChip(word);
        QObject::connect(chip, &QAbstractButton::clicked, chip, [guardedContext, word] {
            if (guardedContext)
                toolkit::unawaited(
                    pushPage(guardedContext, SearchPage{.title = u"Search"_s, .initialSearch = word}.createState()));
        });
        items.append(chip);
        items.append(chipGapOf(chipGap));
    }
    if (items.size() > (inset > 0 ? 1 : 0))
        delete items.takeLast();
    return items;
}

QString iconSetCountLine(const IconSetInfo &info)
{
    bool ok = false;
    const qint64 fontSize = info.value(u"fontSize").toString().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error("The font size of the icon set is not a number.");
    QString line = info.value(u"iconCount").toString() + u" icons"_s;
    if (fontSize > 0)
        line += u" / "_s + prettyFileSize(fontSize);
    return line;
}

} // namespace app
