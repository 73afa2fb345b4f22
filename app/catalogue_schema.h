#pragma once

// The catalogue database's schema: the statements that create its empty
// tables and indexes, in order, and the schema version that marks a
// catalogue built to them. Shared by the app, which creates an empty
// catalogue when none is installed, and by the tool that builds the shipped
// one.

#include <array>
#include <string_view>

namespace app {

inline constexpr int catalogueSchemaVersion = 1;

inline constexpr std::array<std::string_view, 7> catalogueCreationStatements{
    "CREATE TABLE versions (id STRING PRIMARY KEY, version INT, updateTime INT)",
    "CREATE TABLE icon (_id integer primary key autoincrement, packageId INT, icon TEXT);",
    "CREATE UNIQUE INDEX idx_icon ON icon (packageId, icon);",
    "CREATE TABLE iconidx (_id integer primary key autoincrement, word STRING, packageId INT, iconid INTEGER);",
    "CREATE UNIQUE INDEX idx_icon_word ON iconidx (word, packageId, iconid);",
    "CREATE TABLE package (_id integer primary key autoincrement, packageName TEXT, license STRING);",
    "CREATE UNIQUE INDEX idx_package ON package (packageName);",
};

// Records when and at which version a catalogue was created.
inline constexpr std::string_view catalogueVersionInsert =
    "INSERT INTO versions (id, version, updateTime) VALUES (?, ?, ?)";

} // namespace app
