#include "app/ui/my_icon.h"

#include "toolkit/icon_font_registry.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>

namespace app {

namespace {

toolkit::IconFontGlyph fontGlyph(const IconGlyph &glyph, qreal glyphSize)
{
    return toolkit::IconFontRegistry::instance().glyph(glyph.fontPackage.value_or(QString()), glyph.fontFamily,
                                                       glyph.codePoint, glyphSize);
}

// What the view draws: the glyph in the icon colour in its own text box, or
// the marker in its colour in a square of glyphSize.
struct Drawing
{
    toolkit::IconFontGlyph glyph;
    QSizeF box;
    bool isMarker;
};

Drawing drawingOf(const IconGlyph *glyph, qreal glyphSize)
{
    if (glyph) {
        toolkit::IconFontGlyph drawn = fontGlyph(*glyph, glyphSize);
        if (drawn.isDrawable()) {
            const QSizeF box = drawn.boxSize();
            return {std::move(drawn), box, false};
        }
    }
    return {fontGlyph(MyIcon::missingGlyphMarker(), glyphSize), QSizeF(glyphSize, glyphSize), true};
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
    if (className == QLatin1String(MyIcon::staticMetaObject.className()))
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
    const QSizeF box = drawingOf(m_glyph, m_glyphSize).box;
    return {int(std::ceil(box.width())), int(std::ceil(box.height()))};
}

void MyIcon::paintEvent(QPaintEvent *)
{
    const Drawing drawing = drawingOf(m_glyph, m_glyphSize);
    if (drawing.isMarker && !drawing.glyph.isDrawable()) {
        QPainter painter(this);
        drawMarkerShapes(painter, QRectF(QPointF(0, 0), size()).center(), m_glyphSize);
        return;
    }
    const QColor color = drawing.isMarker ? missingGlyphMarkerColor() : palette().color(QPalette::WindowText);
    // The marker's own text box is centred in its square, and the box of
    // what is drawn is centred in the view.
    const QSizeF textBox = drawing.glyph.boxSize();
    const QPointF topLeft((width() - textBox.width()) / 2, (height() - textBox.height()) / 2);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing.glyph.draw(painter, topLeft, color);
}

} // namespace app
