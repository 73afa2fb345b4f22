#pragma once

// The view that draws the glyph of one catalogued icon.
//
// A glyph is drawn as the one character of its code point in its font
// (the family within its font package) at glyphSize, in the palette's icon
// colour (QPalette::WindowText), left to right and never mirrored; the
// view's box is the box of that one-character text. Without a glyph the
// view draws the missing-glyph marker instead: the Line Awesome question
// circle in red at alpha 100, centred in a square of glyphSize, the same in
// every theme. A glyph whose font has no outline for its code point (a
// family without a font, or a code point the font lacks) draws the marker
// too, rather than an empty box. The view carries no accessibility label:
// assistive technologies see it as an invisible element without a role.

#include "app/icon_index.h"

#include <QWidget>

namespace app {

class MyIcon : public QWidget
{
    Q_OBJECT

public:
    // glyph is nullptr when the icon key has no glyph; the view only reads it,
    // so it must outlive the view (glyphs of iconIndex() live as long as the process).
    MyIcon(const IconGlyph *glyph, qreal glyphSize, QWidget *parent = nullptr);

    // The glyph drawn for an icon key without a glyph.
    static const IconGlyph &missingGlyphMarker();
    // The colour of the marker: red (0xF44336) at alpha 100.
    static QColor missingGlyphMarkerColor();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const IconGlyph *m_glyph;
    qreal m_glyphSize;
};

} // namespace app
