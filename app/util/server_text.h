#pragma once

// Text that the maker's server sends (the newest version's text, the other
// applications' names and descriptions) as the program shows it: one line
// of plain characters that cannot change the program's own text around it.

#include <QString>
#include <QStringView>

namespace app {

// text without the characters that would act instead of showing: line
// breaks and tabs become spaces and the other control characters (NUL among
// them) are dropped, as toolkit::oneLineText() does; the embeddings,
// overrides and isolates that set the direction of the text are dropped too.
// Every other character stays as it is: the direction marks (U+200E, U+200F,
// U+061C), which a right-to-left text needs to lay out in its order and
// which act only within their own text, and markup's "<" and ">": labels
// show the result as plain text. Text put inside the program's own words
// goes in an isolate of its own, so that its marks stay within it.
QString plainServerText(QStringView text);

} // namespace app
