#pragma once

// The view that draws the glyph of one catalogued icon.
//
// A glyph is drawn as the one character of its code point in its font
// (the family within its font package) at glyphSize, in the palette's icon
// colour (QPalette::WindowText), left to right and never mirrored; the
// view's box is the box of that one-character text, and, as with text, the
// ink is not clipped to that box: hosts lay the view out with placeIn(),
// which gives it room around the box for its ink. Without a glyph the
// view draws the missing-glyph marker instead: the Line Awesome question
// circle in red at alpha 100, centred in a square of glyphSize, the same in
// every theme. A glyph whose font has no outline for its code point (a
// family without a font, or a code point the font lacks) draws the marker
// too, rather than an empty box. The view carries no accessibility label:
// assistive technologies see it as an invisible element without a role.

#include "app/icon_index.h"
#include "toolkit/services/icon_font_registry.h"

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

    // The box of the one-character text (a square of glyphSize for the marker).
    QSize sizeHint() const override;

    // The rectangle that the drawn ink covers, in the view's coordinates. Like
    // the ink of a text, it may reach beyond the view's box.
    QRect inkRect() const;

    // Lays the view out so that its glyph is centred in box (in the parent's
    // coordinates), as in a view of that box, with room for all its ink: the
    // view takes box grown by the same amount on opposite sides until it
    // holds the ink, so that only the parent's edges clip it. A host that
    // gives the view another glyph places it again.
    void placeIn(const QRect &box);

    // Draws the glyph, or the marker, of a view whose top left corner is at topLeft.
    void paintAt(QPainter &painter, const QPointF &topLeft) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The rectangle that the ink of a view laid out on box covers.
    QRect inkRectIn(const QRect &box) const;
    // Finds what is drawn for the glyph and size.
    void measure();
    // The box of what is drawn.
    QSizeF drawnBox() const;

    const IconGlyph *m_glyph;
    qreal m_glyphSize;
    toolkit::IconFontGlyph m_drawn; // the glyph, or the marker's glyph
    bool m_drawsMarker = false;
};

} // namespace app
