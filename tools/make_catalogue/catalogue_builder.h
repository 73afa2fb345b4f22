#pragma once

// Builds the shipped catalogue database from the compiled-in icon tables.

#include <QByteArray>
#include <QString>

namespace catalogue {

// Writes a new SQLite database at path: the catalogue schema at its schema
// version, one package row per icon set in registry order, one icon row per
// icon of the glyph index in index order, and the words of every icon.
// Throws std::runtime_error on failure.
void buildCatalogue(const QString &path);

// A text that names the database's content (schema, sets, icons and words)
// and changes whenever that content changes.
QString catalogueMarker(const QString &path);

} // namespace catalogue
