// Another running copy of the application's preference store, for the
// preference tests: registers the preference plug-in as the host does and
// stores the integer keys prefix0, prefix1, ... one after another, printing
// one line "stored" after each. Exits 1 at the first failed write.
//
// Usage: preferences_writer <organization> <application> <prefix> <count>
// The organization and application names, with the XDG variables of the
// environment, choose the preference file, as they do in the application.

#include "engine/binary_messenger.h"
#include "engine/method_channel.h"
#include "engine/plugin_registry.h"
#include "plugins/shared_preferences/shared_preferences_plugin.h"
#include "protocol/channels.h"

#include <QCborMap>
#include <QCoreApplication>

#include <cstdio>
#include <exception>

namespace preferences = protocol::shared_preferences;

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 5) {
        std::fputs("usage: preferences_writer <organization> <application> <prefix> <count>\n", stderr);
        return 2;
    }
    QCoreApplication::setOrganizationName(QString::fromLocal8Bit(argv[1]));
    QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[2]));
    const QString prefix = QString::fromLocal8Bit(argv[3]);
    const int count = QByteArray(argv[4]).toInt();

    engine::BinaryMessenger messenger;
    engine::PluginRegistrar registrar(QStringLiteral("SharedPreferencesPlugin"), &messenger);
    plugins::SharedPreferencesPlugin::registerWithRegistrar(&registrar);
    const engine::MethodChannel channel(&messenger, preferences::name);
    for (int i = 0; i < count; ++i) {
        QFuture<QCborValue> stored = channel.invokeMethod(
            preferences::set, QCborMap{{preferences::key, prefix + QString::number(i)}, {preferences::value, i}});
        while (!stored.isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        try {
            stored.waitForFinished();
        } catch (const std::exception &error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
        std::puts("stored");
        std::fflush(stdout);
    }
    return 0;
}
