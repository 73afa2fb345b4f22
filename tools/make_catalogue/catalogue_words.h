#pragma once

// The words under which the catalogue finds an icon, from the icon's name.

#include <QString>
#include <QStringList>

namespace catalogue {

// In this order, each word once:
// - the name split at "_", at each change from a lower-case to an upper-case
//   letter and at each boundary between a letter and a digit, lower-cased:
//   "abTesting" -> "ab", "testing"; "numeric10BoxOutline" -> "numeric",
//   "10", "box", "outline"; "BTC_ALT" -> "btc", "alt";
// - the words of two or more characters that the icon's detail sheet offers
//   as search chips, so that every chip finds its icon: "alphaABox" also
//   gives "box", "grid_3x3" also gives "3x";
// - the whole name as written, and lower-cased.
QStringList iconWords(const QString &iconName);

} // namespace catalogue
