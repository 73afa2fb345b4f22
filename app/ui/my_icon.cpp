#include "app/ui/my_icon.h"

#include "toolkit/icon_font_registry.h"

#include <QAccessibleWidget>
#include <QEvent>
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

// Where the text box of what is drawn lies in a view of viewSize: the
// marker's own text box is centred in its square, and the box of what is
// drawn is centred in the view.
QPointF textTopLeft(const toolkit::IconFontGlyph &drawn, const QSize &viewSize)
{
    const QSizeF textBox = drawn.boxSize();
    return {(viewSize.width() - textBox.width()) / 2, (viewSize.height() - textBox.height()) / 2};
}

// A widget is clipped to its own rectangle, the ink of a text is not: this
// sibling of the view, stacked above it, draws the part of the glyph that
// lies outside the view's box, so that the view keeps its box for layouts
// and the glyph is drawn whole. It takes no input.
class InkOverflow : public QWidget
{
public:
    explicit InkOverflow(const MyIcon *icon)
        : QWidget(icon->parentWidget())
        , m_icon(icon)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QPoint iconTopLeft = m_icon->pos() - pos();
        QPainter painter(this);
        painter.setClipRegion(QRegion(rect()) - QRegion(QRect(iconTopLeft, m_icon->size())));
        m_icon->paintAt(painter, iconTopLeft);
    }

private:
    const MyIcon *m_icon;
};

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
    if (qobject_cast<MyIcon *>(object) || dynamic_cast<InkOverflow *>(object))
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
    // A hidden view places its overflow when it is shown.
    if (isVisible())
        placeInkOverflow();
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
    if (!m_drawn.isDrawable())
        return rect();
    // One pixel more on each side for the edge's antialiasing.
    const QRectF ink = m_drawn.inkBounds().translated(textTopLeft(m_drawn, size()));
    return ink.toAlignedRect().adjusted(-1, -1, 1, 1);
}

bool MyIcon::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
    case QEvent::PaletteChange:
        placeInkOverflow();
        break;
    default:
        break;
    }
    return handled;
}

void MyIcon::placeInkOverflow()
{
    QWidget *parent = parentWidget();
    const QRect ink = inkRect();
    if (!parent || rect().contains(ink)) {
        dropInkOverflow();
        return;
    }
    if (m_inkOverflow && m_inkOverflow->parentWidget() != parent)
        dropInkOverflow();
    if (!m_inkOverflow)
        m_inkOverflow = new InkOverflow(this);
    m_inkOverflow->setGeometry(ink.translated(pos()));
    m_inkOverflow->setVisible(isVisibleTo(parent));
    m_inkOverflow->update();
}

// Called from the view's show and hide events, which the parent may be
// sending to its children one by one from a list it has copied: the sibling
// must not be deleted at once.
void MyIcon::dropInkOverflow()
{
    if (!m_inkOverflow)
        return;
    m_inkOverflow->hide();
    m_inkOverflow->deleteLater();
    m_inkOverflow = nullptr;
}

MyIcon::~MyIcon()
{
    dropInkOverflow();
}

} // namespace app
