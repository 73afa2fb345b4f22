#include "app/ui/my_icon.h"

#include "toolkit/services/icon_font_registry.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

toolkit::IconFontGlyph fontGlyph(const IconGlyph &glyph, qreal glyphSize)
{
    return toolkit::IconFontRegistry::instance().glyph(glyph.fontPackage.value_or(QString()), glyph.fontFamily,
                                                       glyph.codePoint, glyphSize);
}

// Where the text box of what is drawn lies in a view of viewSize: the
// marker's own text box is centred in its square, and the box of what is
// drawn is centred in the view.
QPointF textTopLeft(const toolkit::IconFontGlyph &drawn, const QSize &viewSize)
{
    const QSizeF textBox = drawn.boxSize();
    return {(viewSize.width() - textBox.width()) / 2, (viewSize.height() - textBox.height()) / 2};
}

// A glyph is decoration beside the text that names its icon: assistive
// technologies are told it has no role, no text and is not shown.
class HiddenFromAccessibility : public QAccessibleWidget
{
public:
    explicit HiddenFromAccessibility(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::NoRole)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }
    QString text(QAccessible::Text) const override { return {}; }
};

QAccessibleInterface *accessibleGlyphView(const QString &className, QObject *object)
{
    Q_UNUSED(className);
    if (qobject_cast<MyIcon *>(object))
        return new HiddenFromAccessibility(static_cast<QWidget *>(object));
    return nullptr;
}

// The marker drawn with shapes, for when its font is unavailable: a question
// mark in a circle, filled as one outline so that no part is drawn twice
// over the marker's translucent colour.
void drawMarkerShapes(QPainter &painter, const QPointF &centre, qreal glyphSize)
{
    const qreal unit = glyphSize / 100;
    QPainterPath strokes;
    strokes.addEllipse(centre, 42 * unit, 42 * unit);
    // The hook of the question mark: an arc over its top, then the stem.
    const QRectF hook(centre + QPointF(-15, -30) * unit, QSizeF(30, 28) * unit);
    strokes.arcMoveTo(hook, 160);
    strokes.arcTo(hook, 160, -250);
    strokes.lineTo(centre + QPointF(0, 10) * unit);
    QPainterPathStroker stroker;
    stroker.setWidth(8 * unit);
    stroker.setCapStyle(Qt::FlatCap);
    QPainterPath outline = stroker.createStroke(strokes);
    QPainterPath dot;
    dot.addEllipse(centre + QPointF(0, 22) * unit, 5 * unit, 5 * unit);
    outline = outline.united(dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline.simplified(), MyIcon::missingGlyphMarkerColor());
}

} // namespace

MyIcon::MyIcon(const IconGlyph *glyph, qreal glyphSize, QWidget *parent)
    : QWidget(parent)
    , m_glyph(glyph)
    , m_glyphSize(glyphSize)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleGlyphView);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    measure();
}

// The view draws the glyph in the icon colour in its own text box, or the
// marker in its colour in a square of glyphSize.
void MyIcon::measure()
{
    if (m_glyph) {
        m_drawn = fontGlyph(*m_glyph, m_glyphSize);
        m_drawsMarker = !m_drawn.isDrawable();
    } else {
        m_drawsMarker = true;
    }
    if (m_drawsMarker)
        m_drawn = fontGlyph(missingGlyphMarker(), m_glyphSize);
}

QSizeF MyIcon::drawnBox() const
{
    return m_drawsMarker ? QSizeF(m_glyphSize, m_glyphSize) : m_drawn.boxSize();
}

void MyIcon::setGlyph(const IconGlyph *glyph, qreal glyphSize)
{
    if (glyph == m_glyph && glyphSize == m_glyphSize)
        return;
    m_glyph = glyph;
    m_glyphSize = glyphSize;
    measure();
    updateGeometry();
    update();
}

const IconGlyph &MyIcon::missingGlyphMarker()
{
    static const IconGlyph marker{0xEC39, QStringLiteral("LineAwesomeIcons"), QStringLiteral("line_awesome_flutter"),
                                  false};
    return marker;
}

QColor MyIcon::missingGlyphMarkerColor()
{
    QColor red(0xF4, 0x43, 0x36);
    red.setAlpha(100);
    return red;
}

QSize MyIcon::sizeHint() const
{
    const QSizeF box = drawnBox();
    return {int(std::ceil(box.width())), int(std::ceil(box.height()))};
}

void MyIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintAt(painter, QPointF(0, 0));
}

void MyIcon::paintAt(QPainter &painter, const QPointF &topLeft) const
{
    if (m_drawsMarker && !m_drawn.isDrawable()) {
        drawMarkerShapes(painter, topLeft + QRectF(QPointF(0, 0), size()).center(), m_glyphSize);
        return;
    }
    const QColor color = m_drawsMarker ? missingGlyphMarkerColor() : palette().color(QPalette::WindowText);
    painter.setRenderHint(QPainter::Antialiasing);
    m_drawn.draw(painter, topLeft + textTopLeft(m_drawn, size()), color);
}

QRect MyIcon::inkRect() const
{
    return inkRectIn(rect());
}

QRect MyIcon::inkRectIn(const QRect &box) const
{
    if (!m_drawn.isDrawable())
        return box;
    // One pixel more on each side for the edge's antialiasing.
    const QRectF ink = m_drawn.inkBounds().translated(box.topLeft() + textTopLeft(m_drawn, box.size()));
    return ink.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void MyIcon::placeIn(const QRect &box)
{
    // Growing both sides alike keeps the text box where a view of box has it.
    const QRect ink = inkRectIn(box);
    const int across = std::max({0, box.left() - ink.left(), ink.right() - box.right()});
    const int down = std::max({0, box.top() - ink.top(), ink.bottom() - box.bottom()});
    setGeometry(box.adjusted(-across, -down, across, down));
}

} // namespace app
