#include "app/util/server_text.h"

#include "toolkit/material/text_field.h"

namespace app {

namespace {

// The characters that set the direction of the text around them: the
// left-to-right, right-to-left and Arabic letter marks, the embeddings and
// overrides with their end (U+202A to U+202E), and the isolates with their
// end (U+2066 to U+2069).
bool setsDirection(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\u200E' || u == u'\u200F' || u == u'\u061C' || (u >= u'\u202A' && u <= u'\u202E')
        || (u >= u'\u2066' && u <= u'\u2069');
}

} // namespace

QString plainServerText(QStringView text)
{
    // One line, as a text field holds it, without what sets a direction.
    QString plain = toolkit::oneLineText(text.toString());
    plain.removeIf(setsDirection);
    return plain;
}

} // namespace app
