#pragma once

// Text that the maker's server sends (the newest version's text, the other
// applications' names and descriptions) as the program shows it: one line
// of plain characters that cannot change the program's own text around it.

#include <QString>
#include <QStringView>

namespace app {

// text without the characters that would act instead of showing: line
// breaks and tabs become spaces and the other control characters (NUL among
// them) are dropped, as toolkit::oneLineText() does; the marks, embeddings,
// overrides and isolates that set the direction of the text are dropped too. Every other character stays as it is,
// markup's "<" and ">" included: labels show the result as plain text.
QString plainServerText(QStringView text);

} // namespace app
