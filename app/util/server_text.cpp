#include "app/util/server_text.h"

namespace app {

namespace {

// The characters that set the direction of the text around them: the
// left-to-right, right-to-left and Arabic letter marks, the embeddings and
// overrides with their end (U+202A to U+202E), and the isolates with their
// end (U+2066 to U+2069).
bool setsDirection(char16_t c)
{
    return c == u'\u200E' || c == u'\u200F' || c == u'\u061C' || (c >= u'\u202A' && c <= u'\u202E')
        || (c >= u'\u2066' && c <= u'\u2069');
}

} // namespace

QString plainServerText(QStringView text)
{
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            plain += u' ';
        else if (c.category() != QChar::Other_Control && !setsDirection(c.unicode()))
            plain += c;
    }
    return plain;
}

} // namespace app
