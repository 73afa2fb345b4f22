// Another running copy of the application's stores, for the tests of copies
// that share one home: the host's plug-ins on a messenger of their own, and
// the application's favourites and catalogue over them. It reads one command
// a line from its standard input, runs it to its end and answers one line:
//
//     favorites        loads the favourites store   -> "favorites: " + keys
//     add KEY          adds a favourite             -> "favorites: " + keys
//     remove KEY       takes a favourite out        -> "favorites: " + keys
//     install          installs the catalogue and searches "home"
//                      -> "found " + the number of hits, after "installed, "
//                         when this copy decoded the catalogue itself
//                         rather than finding it installed; or "failed: " +
//                         why
//     databases        -> the directory for databases, where the catalogue
//                         is installed
//     lock             takes the catalogue's install lock, as an install
//                      does, and holds it -> "locked", or "failed: " + why
//     unlock           lets the lock go    -> "unlocked"
//
// where keys are the store's list joined by ",". The home comes from the
// environment (HOME and the XDG variables), the catalogue's assets from the
// build's data directory. All copies of this program share the application
// name, so each tells the others' live locks from stale ones.

#include "tests/support/console_lines.h"
#include "tests/support/registered_plugins.h"

#include "app/db.h"
#include "app/install_lock.h"
#include "app/model/favorites.h"
#include "app/model/settings.h"
#include "app/platform/channels.h"
#include "app/platform/sqflite.h"
#include "protocol/channels.h"
#include "toolkit/framework/future.h"

#include <QCoreApplication>
#include <QDir>
#include <QFuture>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace {

// Runs the event loop until the future has finished; rethrows its failure.
template<typename T>
T finished(QFuture<T> future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

void answer(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

QString favoriteKeys()
{
    return QStringLiteral("favorites: ") + app::Favorites::singleton().favoriteKeys().join(u',');
}

// Runs until the store has taken the stored list after the change.
void changeFavorite(bool add, const QString &key)
{
    app::Favorites &store = app::Favorites::singleton();
    if (add)
        store.add(key);
    else
        store.remove(key);
    // The store follows the stored list when the change's write is answered;
    // the plug-in answers in order, so a later call's answer comes after it.
    finished(platform::invokeMethod(protocol::shared_preferences::name, protocol::shared_preferences::getAll));
}

QString install()
{
    try {
        const ConsoleLines console;
        finished(app::copyDatabaseFromAsset());
        const bool decoded = !console.lines().filter(QStringLiteral("deflating archive: ")).isEmpty();
        const auto hits = finished(app::dbSearch(QStringLiteral("home")));
        return (decoded ? QStringLiteral("installed, found ") : QStringLiteral("found "))
            + QString::number(hits.size());
    } catch (...) {
        return QStringLiteral("failed: ") + toolkit::errorMessage(std::current_exception());
    }
}

// The install lock between the "lock" and "unlock" commands.
std::optional<app::InstallLock> installLock;

QString lockInstall()
{
    try {
        const QDir databases(finished(platform::getDatabasesPath()));
        installLock.emplace(databases.filePath(QStringLiteral("icon.db.lock")));
        installLock->acquire(std::chrono::seconds(10));
        return QStringLiteral("locked");
    } catch (...) {
        installLock.reset();
        return QStringLiteral("failed: ") + toolkit::errorMessage(std::current_exception());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    testing_support::RegisteredPlugins plugins;
    platform::setMessenger(plugins.messenger());
    finished(app::Settings::loadSettings());
    for (std::string line; std::getline(std::cin, line);) {
        const QString command = QString::fromStdString(line);
        const QString argument = command.section(u' ', 1);
        if (command == QLatin1String("favorites"))
            answer(favoriteKeys());
        else if (command.startsWith(QLatin1String("add ")) || command.startsWith(QLatin1String("remove "))) {
            changeFavorite(command.startsWith(QLatin1String("add ")), argument);
            answer(favoriteKeys());
        } else if (command == QLatin1String("install"))
            answer(install());
        else if (command == QLatin1String("databases"))
            answer(finished(platform::getDatabasesPath()));
        else if (command == QLatin1String("lock"))
            answer(lockInstall());
        else if (command == QLatin1String("unlock")) {
            installLock.reset();
            answer(QStringLiteral("unlocked"));
        } else
            answer(QStringLiteral("unknown command: ") + command);
    }
    platform::setMessenger(nullptr);
    return 0;
}
