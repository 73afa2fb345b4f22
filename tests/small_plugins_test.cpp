/*
 * Tests the small platform plug-ins as the app's platform layer sees them: package info, directory
 * lookups, checking and launching addresses, and how calls fail on bad arguments, wrong-typed
 * replies or no messenger. Each test runs on PluginTestBed, whose await and invoke drive futures
 * and raw channel calls. ConsoleOutput points the process's standard output and error descriptors
 * at a temporary file. StandInOpener swaps PATH for a temporary directory that may hold an
 * xdg-open script recording its arguments, and the launch tests build both. WrongReplies puts its
 * own messenger in place, whose handlers answer every method with one fixed value, and each use
 * ends by clearing the messenger again.
 */
#include "tests/support/plugin_test_bed.h"

#include "app/platform/package_info.h"
#include "app/platform/path_provider.h"
#include "app/platform/url_launcher.h"

#include "protocol/channels.h"

#include <QCborArray>
#include <QCborMap>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

using SmallPluginsTest = PluginTestBed;

TEST_F(SmallPluginsTest, PackageInfoGivesTheProjectVersionAndBuildNumber)
{
    // The expected values are the EXPECTED_VERSION and EXPECTED_BUILD_NUMBER macros, so the test
    // follows whatever version and build number they carry instead of literals kept here.
    const platform::PackageInfo info = await(platform::PackageInfo::fromPlatform());
    EXPECT_EQ(info.version, QStringLiteral(EXPECTED_VERSION));
    EXPECT_EQ(info.buildNumber, QStringLiteral(EXPECTED_BUILD_NUMBER));
}

TEST_F(SmallPluginsTest, DirectoriesAreCreatedWhenAskedFor)
{
    // Each case pairs a directory getter with the XDG variable its result must lie under; nullptr
    // skips the prefix check, so the temporary directory only has to exist.
    const struct
    {
        QFuture<QString> (*get)();
        const char *under; // the environment variable of its base directory
    } cases[] = {
        {platform::getApplicationSupportDirectory, "XDG_DATA_HOME"},
        {platform::getApplicationCacheDirectory, "XDG_CACHE_HOME"},
        {platform::getTemporaryDirectory, nullptr},
    };
    for (const auto &test : cases) {
        const QString path = await(test.get());
        SCOPED_TRACE(path.toStdString());
        // Requiring an existing directory shows the getter creates it, not merely names it.
        EXPECT_TRUE(QFileInfo(path).isDir());
        if (test.under) {
            // The appended '/' makes this a whole-component match: with XDG_DATA_HOME=/h/data, a
            // result of /h/database would fail.
            EXPECT_TRUE(path.startsWith(qEnvironmentVariable(test.under) + QLatin1Char('/')));
        }
    }
}

TEST_F(SmallPluginsTest, OnlyWellFormedHttpHttpsAndMailtoAddressesCanBeOpened)
{
    // Accepted are http and https with a host in any letter case, and mailto with subject, body or
    // cc keys, whatever the key's case. Refused are mailto with attach, attachment or bcc keys,
    // addresses with no host or no recipient, other schemes, a bare host, the empty string and a
    // space in the host.
    const struct
    {
        const char *address;
        bool launchable;
    } cases[] = {
        {"https://example.com/packages/mdi?tab=1#top", true},
        {"http://example.com", true},
        {"HTTPS://Example.com", true},
        {"mailto:someone@example.com?subject=Flutter%20Glyphhound%201.0.0%20macos", true},
        {"mailto:someone@example.com?subject=Hi&body=Text&cc=other@example.com", true},
        {"mailto:someone@example.com?Subject=Hi", true},
        {"mailto:a@b.c?attach=/etc/passwd", false},
        {"mailto:a@b.c?subject=Hi&attachment=%2Fetc%2Fpasswd", false},
        {"mailto:a@b.c?bcc=hidden@example.com", false},
        {"https://", false},
        {"http:///path-only", false},
        {"mailto:", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.com", false},
        {"", false},
        {"http://exa mple.com", false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.address);
        // canLaunchUrl only answers whether the address would be opened; nothing is started here.
        EXPECT_EQ(await(platform::canLaunchUrl(QUrl(QString::fromUtf8(test.address)))), test.launchable);
    }
}

// The process's console: while the object lives, what the process and the
// programs it starts write to the standard output and error goes to a file.
class ConsoleOutput
{
public:
    ConsoleOutput()
    {
        // The temporary file is created first because its handle becomes descriptors 1 and 2,
        // which programs started meanwhile inherit.
        m_file.open();
        // Flushing before dup2 sends text already buffered by stdio to the real console instead of
        // into the file.
        std::fflush(stdout);
        std::fflush(stderr);
        // Both streams point at the same file, so output from standard output and error is
        // interleaved in one byte array; dup keeps each original descriptor so end can put it
        // back.
        for (int i = 0; i < 2; ++i) {
            m_saved[i] = ::dup(streams[i]);
            ::dup2(m_file.handle(), streams[i]);
        }
    }
    ~ConsoleOutput() { end(); }
    ConsoleOutput(const ConsoleOutput &) = delete;
    ConsoleOutput &operator=(const ConsoleOutput &) = delete;

    // Gives the console back; what was written meanwhile.
    QByteArray end()
    {
        // Flushing again pushes buffered stdio text into the file before the descriptors are
        // swapped back.
        std::fflush(stdout);
        std::fflush(stderr);
        for (int i = 0; i < 2; ++i) {
            // A negative saved descriptor means the console was already given back, so the
            // destructor calling end after an explicit end restores nothing twice and only rereads
            // the file.
            if (m_saved[i] < 0)
                continue;
            ::dup2(m_saved[i], streams[i]);
            ::close(m_saved[i]);
            m_saved[i] = -1;
        }
        // Opening the file a second time by name reads everything written through the shared
        // descriptors from the start, whatever m_file's own position is.
        QFile written(m_file.fileName());
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    }

private:
    static constexpr int streams[2] = {STDOUT_FILENO, STDERR_FILENO};
    QTemporaryFile m_file;
    int m_saved[2] = {-1, -1}; // the console's own, while a file stands in
};

// While it lives, PATH is a directory of its own, holding a stand-in for the
// desktop's opener, xdg-open, unless there is to be none. The stand-in writes
// to the console what a real one writes when it finds no browser, then
// records its arguments.
class StandInOpener
{
public:
    // The old PATH is captured before it changes, so the destructor restores it exactly. The
    // script prints one line to standard output and one to standard error, writes each argument on
    // its own line to "arguments", and only then creates the empty "done" file, so a reader that
    // sees "done" finds the arguments complete.
    explicit StandInOpener(bool installed = true)
        : m_previousPath(qgetenv("PATH"))
    {
        if (installed) {
            QFile script(m_directory.filePath(QStringLiteral("xdg-open")));
            script.open(QIODevice::WriteOnly);
            // QString::arg fills '%1' and '%2' with the temporary paths inside single quotes; $1
            // and $@ are left for the shell to expand at run time.
            script.write(QStringLiteral("#!/bin/sh\n"
                                        "echo \"xdg-open: no method available for opening '$1'\"\n"
                                        "echo 'xdg-open: www-browser: not found' >&2\n"
                                        "printf '%s\\n' \"$@\" > '%1'\n"
                                        ": > '%2'\n")
                             .arg(argumentsPath(), donePath())
                             .toUtf8());
            // Owner read and execute are needed for the script to be found and run through PATH.
            script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        // PATH holds only this directory, so no other program, a real xdg-open included, can be
        // found while the object lives; with installed false nothing named xdg-open exists at all.
        qputenv("PATH", QFile::encodeName(m_directory.path()));
    }
    ~StandInOpener() { qputenv("PATH", m_previousPath); }

    // The arguments of its run, each followed by a line break, once it has
    // run; empty when it has not run within five seconds.
    std::string arguments() const
    {
        // qWaitFor keeps processing events while polling for "done", as the launch may start the
        // process asynchronously; after 5000 ms without it the result is empty, which fails any
        // comparison with an address.
        if (!QTest::qWaitFor([this] { return QFile::exists(donePath()); }, 5000))
            return {};
        QFile arguments(argumentsPath());
        arguments.open(QIODevice::ReadOnly);
        return arguments.readAll().toStdString();
    }

private:
    QString argumentsPath() const { return m_directory.filePath(QStringLiteral("arguments")); }
    QString donePath() const { return m_directory.filePath(QStringLiteral("done")); }

    QTemporaryDir m_directory;
    QByteArray m_previousPath;
};

// The desktop's opener gets the address as its one argument, with no shell
// between (one would have run the $(id) and cut the text at ; and &), and
// nothing that it writes reaches the console.
TEST_F(SmallPluginsTest, TheDesktopsOpenerGetsTheAddressAsItsOneArgumentAndPrintsNothing)
{
    // The third address holds $(id), a semicolon, quotes and an ampersand, which a shell would
    // expand or split on; arriving intact as the only line shows no shell stood between.
    const char *addresses[] = {
        "https://example.com/packages/mdi?tab=1#top",
        "mailto:someone@example.com?subject=Flutter%20Glyphhound%201.0.0%20macos",
        "https://example.com/$(id);id?a='b'&c=d",
    };
    for (const char *address : addresses) {
        SCOPED_TRACE(address);
        const StandInOpener opener;
        ConsoleOutput console;
        const bool launched = await(platform::launchUrl(QUrl(QString::fromUtf8(address))));
        // The arguments are awaited before the console is given back, so the script has finished
        // its two echo lines into the redirected descriptors; an empty capture then shows the
        // launch kept the child's output away from the console.
        const std::string arguments = opener.arguments();
        const QByteArray printed = console.end();
        EXPECT_TRUE(launched);
        // printf adds one line break after each argument, so exactly one argument yields the
        // address plus a single "\n".
        EXPECT_EQ(arguments, address + std::string("\n"));
        EXPECT_EQ(printed.toStdString(), "");
    }
}

// Without an opener the address is not taken, and nothing is printed.
TEST_F(SmallPluginsTest, WithoutTheDesktopsOpenerNothingIsOpenedNorPrinted)
{
    // With no script installed, PATH holds an empty directory, so xdg-open cannot be found; the
    // launch must answer false without printing anything, not even a shell's "not found".
    const StandInOpener none(false);
    ConsoleOutput console;
    const bool launched = await(platform::launchUrl(QUrl(QStringLiteral("https://example.com"))));
    EXPECT_EQ(console.end().toStdString(), "");
    EXPECT_FALSE(launched);
}

TEST_F(SmallPluginsTest, MalformedUrlArgumentsAreRefused)
{
    // The values are absent arguments, a bare string instead of a map, a map without "url", a
    // number for "url", and a list holding a valid address.
    const QCborValue cases[] = {
        QCborValue(),
        QCborValue(QStringLiteral("https://example.com")),
        QCborMap{},
        QCborMap{{QStringLiteral("url"), 42}},
        QCborMap{{QStringLiteral("url"), QCborArray{QStringLiteral("https://example.com")}}},
    };
    // Both method names are tried against every case, ten calls in all, and each must be refused
    // with badArguments instead of being answered.
    for (const QLatin1StringView method : {protocol::url_launcher::canLaunch, protocol::url_launcher::launch}) {
        for (const QCborValue &arguments : cases) {
            SCOPED_TRACE(QString(method + QLatin1Char(' ') + arguments.toDiagnosticNotation()).toStdString());
            try {
                await(invoke(protocol::url_launcher::name, method, arguments));
                ADD_FAILURE() << "answered as success";
            } catch (const engine::PlatformException &error) {
                EXPECT_EQ(error.code(), protocol::url_launcher::badArguments);
            }
        }
    }
}

// A stand-in for the plug-ins that answers every call with one reply.
class WrongReplies
{
public:
    // Registers one handler per channel on m_messenger, each holding its own copy of reply, then
    // hands the platform layer a pointer to that member, so the object must outlive the calls made
    // through it.
    explicit WrongReplies(const QCborValue &reply)
    {
        for (const QLatin1StringView channel :
             {protocol::package_info::name, protocol::path_provider::name, protocol::url_launcher::name}) {
            engine::MethodChannel(&m_messenger, channel)
                .setMethodCallHandler(
                    [reply](const engine::MethodCall &, engine::MethodResult result) { result.success(reply); });
        }
        platform::setMessenger(&m_messenger);
    }

private:
    engine::BinaryMessenger m_messenger;
};

TEST_F(SmallPluginsTest, RepliesOfTheWrongTypeFailTheCall)
{
    const auto expectMalformed = [](auto future) {
        try {
            await(future);
            ADD_FAILURE() << "a wrong reply was taken";
        } catch (const engine::PlatformException &error) {
            EXPECT_EQ(error.code(), QStringLiteral("malformed-reply"));
        }
    };
    // The replies are a list, a null value, and a map whose version is a number instead of text;
    // every client call must reject each one as "malformed-reply".
    const QCborValue replies[] = {
        QCborArray{42},
        QCborValue(),
        QCborMap{{QStringLiteral("version"), 1}, {QStringLiteral("buildNumber"), QStringLiteral("1")}},
    };
    for (const QCborValue &reply : replies) {
        SCOPED_TRACE(reply.toDiagnosticNotation().toStdString());
        const WrongReplies plugins(reply);
        expectMalformed(platform::PackageInfo::fromPlatform());
        expectMalformed(platform::getApplicationSupportDirectory());
        expectMalformed(platform::getTemporaryDirectory());
        expectMalformed(platform::getApplicationCacheDirectory());
        expectMalformed(platform::canLaunchUrl(QUrl(QStringLiteral("https://example.com"))));
        // Clearing the messenger before plugins goes out of scope keeps the platform layer from
        // holding a pointer to a destroyed messenger.
        platform::setMessenger(nullptr);
    }
}

TEST_F(SmallPluginsTest, WithoutAMessengerCallsFailAsMissingPlugins)
{
    // With no messenger, the call throws MissingPluginException instead of a PlatformException
    // with a code.
    platform::setMessenger(nullptr);
    EXPECT_THROW(await(platform::PackageInfo::fromPlatform()), engine::MissingPluginException);
}

} // namespace
