#pragma once

// The icon catalogue: a SQLite database shipped compressed as the asset
// "assets/db.bz2" with its version marker "assets/dbinfo.txt", installed as
// "icon.db" and "dbinfo.txt" into the platform's directory for databases,
// opened by the first query that needs it and searched by word.
//
// Everything here runs on the GUI thread and answers with futures; failures
// travel as exceptions inside them. Queries issued while an install runs
// wait for the install to end; queries under way when an install starts
// finish on the old file before it is replaced. A query never opens an empty
// catalogue: a missing "icon.db" is not created, and a query that must open
// the catalogue after an install that failed without one installed (or
// after an open that found no file) installs it first, failing with the
// install's cause while that fails. A failed update leaves the installed
// catalogue in use.

#include "app/model/searchresult.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace app {

// Installs the catalogue unless "icon.db" and "dbinfo.txt" both exist and the
// stored marker equals the shipped one exactly (a stored marker that is not
// valid UTF-8 counts as different). The archive is decoded on a worker
// thread into a file beside the installed database, which is renamed over it
// once whole; the open connection is closed first, so the next query opens
// the new file; the marker is written last, so an install that fails leaves
// the pair stale and the next start installs again. The running copies of
// the application install one at a time, each under a lock file beside the
// database ("icon.db.lock"); under it the new files that stopped installs
// left are removed, and a copy that waited finds the pair that the other one
// installed. A start that finds the pair current takes no lock. A lock that
// is not had within two minutes fails the install, naming the lock file; a
// quit ends the wait (see InstallLock).
// A failed write names the system's cause. Prints
// "deflating archive: " + path before an install, and the database path when
// it ends. A missing asset or a damaged archive fails it before anything
// installed has changed.
QFuture<void> copyDatabaseFromAsset();

// The icons whose index word equals the query's first word lower-cased and
// whose names contain each further word regardless of case, at most
// Settings::maxSearchResults() of them, from the set packageName when it is
// non-empty and in the catalogue, else from every set. Words are separated by
// spaces; empty ones count for nothing. Prints "running query", then query +
// " found " + the number of hits. Fails when a hit's set is not in the
// registry (packageInfoMap).
QFuture<QList<SearchResult>> dbSearch(const QString &query, const QString &packageName = {});

// Every icon of the set, in the order the database gives them; empty when
// the catalogue lacks the set; fails when the registry lacks it.
QFuture<QList<SearchResult>> dbListPackage(const QString &packageName);

// The set keys in catalogue order; a NULL name gives a null QString.
QFuture<QStringList> dbGetPackageNames();

// The set key of a set id: "" when no set has the id, absent when its name
// is NULL. Fails when no query has opened the catalogue.
QFuture<std::optional<QString>> getPackageName(std::optional<qint64> packageId);
// The set id of a set key, absent when the catalogue lacks it. Fails when no
// query has opened the catalogue.
QFuture<std::optional<qint64>> getPackageId(const QString &packageName);

// Puts a space before every character that equals its own upper-case form
// (capitals, digits, "_" ...), then trims: "abTesting" -> "ab Testing",
// "numeric10BoxOutline" -> "numeric 1 0 Box Outline".
QString splitWithCapital(const QString &text);

} // namespace app
