/*
 * Draws the list form of results. ResultListView puts every record in one full-width row of
 * resultRowHeight in a single column, and buildListView reuses an existing list across rebuilds.
 * When a row is bound to a record, it sets its licence label and lays out the name and set key
 * once as static texts, then places its children. A paint draws the ink and focus ring over the
 * whole row, then the two text lines. The glyph sits at the left, the licence label under the
 * name, and the favourite and copy buttons at the right.
 */
#include "app/ui/listview.h"

#include "app/ui/my_icon.h"
#include "app/ui/result_view.h"
#include "app/ui/uiutil.h"
#include "toolkit/framework/child_widgets.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/icon_button.h"
#include "toolkit/material/ink.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>

namespace app {

namespace {

// The row's content starts and its buttons end this far from the list's edges.
constexpr int rowInset = 10;
// The 30-pixel glyph is placed in a 40-pixel square box.
constexpr int glyphBox = 40;
constexpr int rowGlyphSize = 30;
constexpr int gapAfterGlyph = 5;
constexpr int gapAfterLicense = 5;

class ListRow : public ResultItem
{
    Q_OBJECT

public:
    explicit ListRow(ResultView *list)
        : ResultItem(list)
        , m_license(new LicenseBox({}, this))
    {
        // The licence label only shows text, so clicks go to the row under it.
        m_license->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    qreal glyphSize() const override { return rowGlyphSize; }

    void showItem() override
    {
        showInIconColor(glyphView());
        // The row's position must index the view's current results.
        m_license->setLicense(view()->results().at(position()).license);
        const toolkit::TextTheme &texts = toolkit::Theme::current().textTheme;
        m_nameLine.setText(iconName());
        // Preparing with the font lays the text out here, so that paints do not repeat it.
        m_nameLine.prepare(QTransform(), texts.bodyMedium.font());
        m_setKeyLine.setText(setKey());
        m_setKeyLine.prepare(QTransform(), texts.bodyMedium.font());
        placeChildren();
    }

    void resizeEvent(QResizeEvent *event) override
    {
        ResultItem::resizeEvent(event);
        placeChildren();
    }

    void paintEvent(QPaintEvent *) override
    {
        const toolkit::ThemeData &theme = toolkit::Theme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRect(rect());
        ink()->paint(painter, shape, toolkit::InkColors::fromTheme(theme));
        ink()->paintFocusRing(painter, shape, toolkit::focusRingColor(theme, theme.scaffoldBackgroundColor));

        // The name on the first line; the set key beside the licence label on
        // the second, in the body-large colour at alpha 140.
        const toolkit::TextStyle &body = theme.textTheme.bodyMedium;
        toolkit::TextStyle setKeyStyle = body;
        setKeyStyle.color = toolkit::withAlpha(theme.textTheme.bodyLarge.color.value_or(Qt::black), 140);
        // The text starts at 10 + 40 + 5 = 55 from the row's left edge.
        drawLine(painter, body, m_nameLine, QPointF(textLeft(), firstLineTop()));
        // right() + 1 is the first pixel past the label, so the set key starts 5 pixels after it.
        drawLine(painter, setKeyStyle, m_setKeyLine,
                 QPointF(m_license->geometry().right() + 1 + gapAfterLicense, firstLineTop() + body.lineHeight()));
    }

private:
    static int textLeft() { return rowInset + glyphBox + gapAfterGlyph; }
    // The two lines are centred in the row together.
    qreal firstLineTop() const
    {
        // With a row 60 high and a line height of 20, the first line starts at 10 and the second
        // at 30.
        return (height() - 2 * toolkit::Theme::current().textTheme.bodyMedium.lineHeight()) / 2;
    }

    // Draws a line laid out in the style's font, centred in the style's line height.
    static void drawLine(QPainter &painter, const toolkit::TextStyle &style, const QStaticText &line, QPointF lineTop)
    {
        const QFont font = style.font();
        const QFontMetricsF metrics(font);
        // The font's ascent-plus-descent is centred in the style's line height, as in the grid's
        // text lines.
        const qreal top = lineTop.y() + (style.lineHeight() - metrics.ascent() - metrics.descent()) / 2;
        painter.setFont(font);
        painter.setPen(style.color.value_or(Qt::black));
        painter.drawStaticText(QPointF(lineTop.x(), top), line);
    }

    void placeChildren()
    {
        // The glyph box is centred vertically in the row.
        glyphView()->placeIn(QRect(rowInset, (height() - glyphBox) / 2, glyphBox, glyphBox));
        const qreal lineHeight = toolkit::Theme::current().textTheme.bodyMedium.lineHeight();
        const QSize license = m_license->sizeHint();
        const qreal secondLineTop = firstLineTop() + lineHeight;
        m_license->setGeometry(
            QRect(QPoint(textLeft(), qRound(secondLineTop + (lineHeight - license.height()) / 2)), license));
        const QSize button = copyButton()->sizeHint();
        const int buttonTop = (height() - button.height()) / 2;
        copyButton()->setGeometry(QRect(QPoint(width() - rowInset - button.width(), buttonTop), button));
        // The favourite button sits directly left of the copy button and is sized by the copy
        // button's size hint.
        favoriteButton()->setGeometry(QRect(QPoint(width() - rowInset - 2 * button.width(), buttonTop), button));
    }

    LicenseBox *m_license;
    // The name and the set key, laid out once per binding rather than at
    // every paint.
    QStaticText m_nameLine;
    QStaticText m_setKeyLine;
};

class ResultListView : public ResultView
{
    Q_OBJECT

public:
    explicit ResultListView(QWidget *context)
        : ResultView(context, [this] { return new ListRow(this); })
    {}

    void showResults(const QList<SearchResult> &results, bool showOpenPackage)
    {
        setResults(results, showOpenPackage);
        // One column, with every row at the fixed resultRowHeight.
        setItems(results.size(), 1, resultRowHeight);
    }
};

} // namespace

QWidget *buildListView(QWidget *context, const QList<SearchResult> &results, bool showOpenPackage, QWidget *previous)
{
    // A null previous or a grid view casts to null, and a new list is made then.
    auto *list = qobject_cast<ResultListView *>(previous);
    if (!list)
        list = new ResultListView(context);
    list->showResults(results, showOpenPackage);
    return list;
}

} // namespace app

#include "listview.moc"
