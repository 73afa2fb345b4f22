#pragma once

// The view that draws the glyph of one catalogued icon.
//
// A glyph is drawn as the one character of its code point in its font
// (the family within its font package) at glyphSize, in the palette's icon
// colour (QPalette::WindowText), left to right and never mirrored; the
// view's box is the box of that one-character text, and, as with text, the
// ink is not clipped to that box. Without a glyph the
// view draws the missing-glyph marker instead: the Line Awesome question
// circle in red at alpha 100, centred in a square of glyphSize, the same in
// every theme. A glyph whose font has no outline for its code point (a
// family without a font, or a code point the font lacks) draws the marker
// too, rather than an empty box. The view carries no accessibility label:
// assistive technologies see it as an invisible element without a role.

#include "app/icon_index.h"
#include "toolkit/icon_font_registry.h"

#include <QPointer>
#include <QWidget>

namespace app {

class MyIcon : public QWidget
{
    Q_OBJECT

public:
    // glyph is nullptr when the icon key has no glyph; the view only reads it,
    // so it must outlive the view (glyphs of iconIndex() live as long as the process).
    MyIcon(const IconGlyph *glyph, qreal glyphSize, QWidget *parent = nullptr);

    // Shows another glyph (or the marker, for nullptr) at another size, as
    // a reused row or tile does for the icon it shows now.
    void setGlyph(const IconGlyph *glyph, qreal glyphSize);

    const IconGlyph *glyph() const { return m_glyph; }
    qreal glyphSize() const { return m_glyphSize; }

    // The glyph drawn for an icon key without a glyph.
    static const IconGlyph &missingGlyphMarker();
    // The colour of the marker: red (0xF44336) at alpha 100.
    static QColor missingGlyphMarkerColor();

    ~MyIcon() override;

    // The box of the one-character text (a square of glyphSize for the marker).
    QSize sizeHint() const override;

    // The rectangle that the drawn ink covers, in the view's coordinates. Like
    // the ink of a text, it may reach beyond the view's box; the part outside
    // is drawn over the view's parent, so only the parent's edges clip it.
    QRect inkRect() const;

    // Draws the glyph, or the marker, of a view whose top left corner is at topLeft.
    void paintAt(QPainter &painter, const QPointF &topLeft) const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Keeps the drawing of the ink outside the box in step with the view.
    void placeInkOverflow();
    void dropInkOverflow();

    // Finds what is drawn for the glyph and size.
    void measure();
    // The box of what is drawn.
    QSizeF drawnBox() const;

    const IconGlyph *m_glyph;
    qreal m_glyphSize;
    toolkit::IconFontGlyph m_drawn; // the glyph, or the marker's glyph
    bool m_drawsMarker = false;
    QPointer<QWidget> m_inkOverflow; // while the ink reaches beyond the box
};

} // namespace app
