#pragma once

// The channels of the native plug-ins and the messages they understand, shared
// by the plug-ins and their client halves in the application library. Every
// message is a method call on an engine::MethodChannel; arguments and replies
// are CBOR values as described beside each method. An error reply carries one
// of the error codes listed with its channel.

#include <QCborValue>
#include <QString>
#include <QStringList>

namespace protocol {

namespace package_info {
inline constexpr QLatin1StringView name{"glyphhound/package_info"};

// getAll: no arguments -> map {version: text, buildNumber: text}
inline constexpr QLatin1StringView getAll{"getAll"};
inline constexpr QLatin1StringView version{"version"};
inline constexpr QLatin1StringView buildNumber{"buildNumber"};
} // namespace package_info

namespace path_provider {
inline constexpr QLatin1StringView name{"glyphhound/path_provider"};

// Each: no arguments -> text, the path of an existing directory.
inline constexpr QLatin1StringView getApplicationSupportDirectory{"getApplicationSupportDirectory"};
inline constexpr QLatin1StringView getTemporaryDirectory{"getTemporaryDirectory"};
inline constexpr QLatin1StringView getApplicationCacheDirectory{"getApplicationCacheDirectory"};

// Error: the directory does not exist and cannot be created.
inline constexpr QLatin1StringView directoryError{"directory_error"};
} // namespace path_provider

namespace shared_preferences {
inline constexpr QLatin1StringView name{"glyphhound/shared_preferences"};

// getAll: no arguments -> map {key: integer | boolean | text}, every stored
// preference.
inline constexpr QLatin1StringView getAll{"getAll"};
// set: map {key: text, value: integer | boolean | text} -> true once stored.
// The key is never empty. A stored change keeps the keys that another running
// copy of the application stored; a change whose write failed is stored with
// the next change that can be written.
inline constexpr QLatin1StringView set{"set"};
// remove: map {key: text} -> true once stored; as set otherwise.
inline constexpr QLatin1StringView remove{"remove"};
// addToList, removeFromList: map {key: text, value: text} -> text, the key's
// stored text after the change. The text holds a list of elements joined by
// "," (see editedList); addToList appends the value unless the list holds
// it, removeFromList takes out every element equal to it. The change applies
// to the list as the file holds it when the change is written, so the
// elements that another running copy of the application added or removed
// stay as it left them. Stored and failed as set otherwise.
inline constexpr QLatin1StringView addToList{"addToList"};
inline constexpr QLatin1StringView removeFromList{"removeFromList"};

inline constexpr QLatin1StringView key{"key"};
inline constexpr QLatin1StringView value{"value"};

// The elements of a list text: the text split at every ",", each element
// once, at its first place. The empty text holds one empty element.
inline QStringList listElements(const QString &text)
{
    QStringList elements = text.split(u',');
    elements.removeDuplicates();
    return elements;
}

// The list text after addToList (add) or removeFromList of element, each
// element once (see listElements): a stored value that is not a text holds
// one empty element; an empty list is the empty text.
inline QString editedList(const QCborValue &stored, const QString &element, bool add)
{
    QStringList elements = listElements(stored.isString() ? stored.toString() : QString());
    if (!add)
        elements.removeOne(element);
    else if (!elements.contains(element))
        elements.append(element);
    return elements.join(u',');
}

// Errors: the stored file cannot be read or is not a JSON object of
// preferences; the file cannot be written; a message is malformed.
inline constexpr QLatin1StringView corruptStore{"corrupt_store"};
inline constexpr QLatin1StringView writeError{"write_error"};
inline constexpr QLatin1StringView badArguments{"bad_arguments"};
} // namespace shared_preferences

namespace sqflite {
inline constexpr QLatin1StringView name{"glyphhound/sqflite"};

// getDatabasesPath: no arguments -> text, the existing directory for databases.
inline constexpr QLatin1StringView getDatabasesPath{"getDatabasesPath"};

// openDatabase: map {path: text, version: integer} -> map {id: integer,
// creating: boolean}. Opens of one path are served one at a time; while a
// connection to the path is open, its id comes back. When creating is true,
// the file had schema version 0: the connection holds the open's exclusive
// transaction, the caller runs the creation statements on id and ends the
// open with completeOpen or abortOpen; opens of the path wait meanwhile.
inline constexpr QLatin1StringView openDatabase{"openDatabase"};
// completeOpen: map {id} -> null: sets the schema version and commits.
inline constexpr QLatin1StringView completeOpen{"completeOpen"};
// abortOpen: map {id, message: text} -> null: rolls back, reports the
// message, closes the connection and forgets it.
inline constexpr QLatin1StringView abortOpen{"abortOpen"};
// closeDatabase: map {id} -> null, once the statements sent before it have
// run and the connection is closed. From the close on, the id is refused;
// opens of the path wait for the close and then open the file anew.
inline constexpr QLatin1StringView closeDatabase{"closeDatabase"};

// Statements: map {id, sql: text, arguments: array} with one argument per
// positional "?" parameter (integer, double, text, bytes or null).
// execute -> null; insert -> integer, the new row's id; query -> array of
// maps {column name: value}.
inline constexpr QLatin1StringView execute{"execute"};
inline constexpr QLatin1StringView insert{"insert"};
inline constexpr QLatin1StringView query{"query"};

inline constexpr QLatin1StringView path{"path"};
inline constexpr QLatin1StringView version{"version"};
inline constexpr QLatin1StringView id{"id"};
inline constexpr QLatin1StringView creating{"creating"};
inline constexpr QLatin1StringView message{"message"};
inline constexpr QLatin1StringView sql{"sql"};
inline constexpr QLatin1StringView arguments{"arguments"};

// Errors: SQLite refused an operation (for a statement, the message is
// SQLite's report and the details the statement's text); the id names no
// connection that can take the call (none, one that is closing or closed,
// or, for completeOpen and abortOpen, one without an open in progress); a
// message is malformed; the directory for databases cannot be created.
inline constexpr QLatin1StringView sqliteError{"sqlite_error"};
inline constexpr QLatin1StringView databaseClosed{"database_closed"};
inline constexpr QLatin1StringView badArguments{"bad_arguments"};
inline constexpr QLatin1StringView directoryError{"directory_error"};
} // namespace sqflite

namespace url_launcher {
inline constexpr QLatin1StringView name{"glyphhound/url_launcher"};

// canLaunch: map {url: text} -> boolean: a well-formed http or https address,
// or a mailto address whose query holds only subject, body and cc.
// launch: map {url: text} -> boolean: the system took the address.
inline constexpr QLatin1StringView canLaunch{"canLaunch"};
inline constexpr QLatin1StringView launch{"launch"};
inline constexpr QLatin1StringView url{"url"};

// Error: a message is malformed.
inline constexpr QLatin1StringView badArguments{"bad_arguments"};
} // namespace url_launcher

} // namespace protocol
