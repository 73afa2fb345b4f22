#include "app/util/server_text.h"

#include "toolkit/material/text_field.h"

namespace app {

namespace {

// The characters that set the direction of the text after them up to the
// end of its paragraph or of their own run: the embeddings and overrides
// with their end (U+202A to U+202E), and the isolates with their end (U+2066
// to U+2069). The left-to-right, right-to-left and Arabic letter marks
// (U+200E, U+200F, U+061C) are no such characters: they act as a letter of
// their direction, and so reach no further than the label that shows them.
bool setsDirection(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'\u202A' && u <= u'\u202E') || (u >= u'\u2066' && u <= u'\u2069');
}

} // namespace

QString plainServerText(QStringView text)
{
    // One line, as a text field holds it, without the controls of direction.
    QString plain = toolkit::oneLineText(text.toString());
    plain.removeIf(setsDirection);
    return plain;
}

} // namespace app
