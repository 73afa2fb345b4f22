/*
 * Tests the sqflite plug-in through the client API: opening at a version with a creation step, one
 * shared connection per path, closing, statement order and threads, row value types, argument
 * checks and error replies. SqfliteTest keeps each database under homePath and counts
 * creation-step runs in creations. SideConnection opens a separate storage::SqliteDatabase on the
 * same file, so tests can read tables, user_version and locks without going through the plug-in.
 * Many tests issue futures without waiting and await them afterwards, which checks the order the
 * plug-in runs them in, not only their results.
 */
#include "tests/support/console_lines.h"
#include "tests/support/plugin_test_bed.h"

#include "app/platform/sqflite.h"
#include "engine/binary_messenger.h"
#include "protocol/channels.h"
#include "storage/sqlite_database.h"

#include <QCborArray>
#include <QCborMap>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace {

// A connection of the test's own beside the plug-in's, to look at the file.
class SideConnection
{
public:
    explicit SideConnection(const QString &path) { m_db.open(path); }

    // What SQLite reported, empty when the statement ran.
    QString run(const QString &sql)
    {
        // SQLite errors become their message text, so a test can look for words such as "locked",
        // or compare with an empty string to confirm the statement ran.
        try {
            m_db.execute(sql);
            return {};
        } catch (const storage::SqliteError &error) {
            return QString::fromUtf8(error.what());
        }
    }

    qint64 integer(const QString &sql)
    {
        const QCborArray rows = m_db.query(sql);
        // Reads the first column of the first row, meant for one-value queries such as count(*);
        // -1 marks a query that returned no rows.
        return rows.isEmpty() ? -1 : rows.first().toMap().begin().value().toInteger();
    }

    int userVersion() { return m_db.userVersion(); }
    bool hasTable(const QString &name)
    {
        // Exactly one sqlite_master row with that name means the table exists.
        return m_db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE name = ?"), {name}).size() == 1;
    }

private:
    storage::SqliteDatabase m_db;
};

class SqfliteTest : public PluginTestBed
{
protected:
    QString databasePath() const { return homePath(QStringLiteral("catalogue.db")); }

    // Creates the file with a table and the given stored version.
    void prepareFile(int storedVersion)
    {
        // Opening the side connection creates the file if it is missing; the table keeps the file
        // from being empty. The results of run are not checked.
        SideConnection side(databasePath());
        side.run(QStringLiteral("CREATE TABLE existing (x INT)"));
        side.run(QStringLiteral("PRAGMA user_version = %1").arg(storedVersion));
    }

    // A creation step that counts its runs and makes the table "created".
    platform::OnCreate countingCreation()
    {
        // Increments creations and returns the CREATE TABLE future, so the open waits for the
        // statement before it completes.
        return [this](platform::Database &database, int) {
            ++creations;
            return database.execute(QStringLiteral("CREATE TABLE created (x INT)"));
        };
    }

    int creations = 0;
};

TEST_F(SqfliteTest, OpenRunsTheCreationStepOnlyAtStoredVersionZero)
{
    struct Case
    {
        const char *name;
        std::optional<int> storedVersion; // none: no file
        bool creates;
    };
    // Each case opens at version 1. Creation runs only with no file or a stored version of 0, and
    // even a stored version of 2 must end at user_version 1 afterwards.
    const Case cases[] = {
        {"no file", std::nullopt, true},
        {"version 0", 0, true},
        {"version 1", 1, false},
        {"version 2", 2, false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Restarting each round keeps a connection from an earlier case from being shared with
        // this open of the same path.
        restartPlugins();
        QFile::remove(databasePath());
        if (test.storedVersion)
            prepareFile(*test.storedVersion);
        creations = 0;

        await(platform::openDatabase(databasePath(), 1, countingCreation()));

        EXPECT_EQ(creations, test.creates ? 1 : 0);
        SideConnection side(databasePath());
        EXPECT_EQ(side.hasTable(QStringLiteral("created")), test.creates);
        EXPECT_EQ(side.userVersion(), 1);
    }
}

TEST_F(SqfliteTest, CreationStepRunsInOneExclusiveTransaction)
{
    bool othersLockedOut = false;
    // The step creates a table, then has a side connection read sqlite_master, then inserts a row.
    // The read reports "locked" only if the step holds an exclusive lock on the file. Afterwards,
    // the single row and user_version 3 show the step and the version were committed together.
    const platform::OnCreate creation = [&](platform::Database &database, int version) {
        EXPECT_EQ(version, 3);
        return database.execute(QStringLiteral("CREATE TABLE created (x INT)"))
            .then([&] {
                SideConnection side(databasePath());
                othersLockedOut = side.run(QStringLiteral("SELECT count(*) FROM sqlite_master")).contains(u"locked");
            })
            .then([&database] { return database.execute(QStringLiteral("INSERT INTO created VALUES (1)")); })
            .unwrap();
    };
    await(platform::openDatabase(databasePath(), 3, creation));
    EXPECT_TRUE(othersLockedOut);
    SideConnection side(databasePath());
    EXPECT_EQ(side.integer(QStringLiteral("SELECT count(*) FROM created")), 1);
    EXPECT_EQ(side.userVersion(), 3);
}

TEST_F(SqfliteTest, OpensOfOnePathShareOneConnection)
{
    // The second open is issued while the first is still in its creation step.
    auto first = platform::openDatabase(databasePath(), 1, countingCreation());
    auto second = platform::openDatabase(databasePath(), 1, countingCreation());
    // Both opens resolve to the same id while creations stays 1, so the second open joined the
    // first instead of running its own creation step.
    const auto firstDatabase = await(first);
    const auto secondDatabase = await(second);
    EXPECT_EQ(firstDatabase->id(), secondDatabase->id());
    EXPECT_EQ(creations, 1);

    // An open of the same path after the first completed also gets the same id; a different path
    // gets a new one.
    const auto later = await(platform::openDatabase(databasePath(), 1, countingCreation()));
    EXPECT_EQ(later->id(), firstDatabase->id());

    const auto other = await(platform::openDatabase(homePath(QStringLiteral("other.db")), 1, countingCreation()));
    EXPECT_NE(other->id(), firstDatabase->id());
}

TEST_F(SqfliteTest, FailedCreationRollsBackClosesAndForgetsTheConnection)
{
    prepareFile(0); // holds "existing" already, so the second statement fails
    const platform::OnCreate creation = [this](platform::Database &database, int) {
        ++creations;
        return database.execute(QStringLiteral("CREATE TABLE created (x INT)"))
            .then([&database] { return database.execute(QStringLiteral("CREATE TABLE existing (x INT)")); })
            .unwrap();
    };
    // Console lines from both attempts are collected so the test can count those that name the
    // database path.
    const ConsoleLines console;
    // A second attempt shows the failed connection was forgotten: the step runs again, with
    // creations reaching 2, and fails the same way instead of reusing a broken connection.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            await(platform::openDatabase(databasePath(), 1, creation));
            ADD_FAILURE() << "the open succeeded";
        } catch (const platform::DatabaseException &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String("already exists"))) << error.what();
        }
        // Forgotten: every open starts again and runs the creation step again.
        EXPECT_EQ(creations, attempt);
        SideConnection side(databasePath());
        EXPECT_FALSE(side.hasTable(QStringLiteral("created")));
        // "created" is missing and user_version is still 0, so the whole step, its first
        // successful CREATE TABLE included, was rolled back.
        EXPECT_EQ(side.userVersion(), 0);
        // Closed: nothing holds a lock on the file any more.
        EXPECT_EQ(side.run(QStringLiteral("BEGIN EXCLUSIVE")), QString());
        EXPECT_EQ(side.run(QStringLiteral("COMMIT")), QString());
    }
    // Exactly one printed line per failed attempt names the path, two in all, and the first
    // carries SQLite's "already exists" report.
    const QStringList lines = console.lines().filter(databasePath());
    ASSERT_EQ(lines.size(), 2) << console.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.first().contains(QLatin1String("already exists")));
}

TEST_F(SqfliteTest, CloseEndsTheIdAndOpensOfThePathWaitForIt)
{
    const auto database = await(platform::openDatabase(databasePath(), 1, [](platform::Database &db, int) {
        return db.execute(QStringLiteral("CREATE TABLE t (x INT)"));
    }));
    // The recursive CTE starts n at 1 and adds 1 while x < 200, so t gets the 200 rows 1 through
    // 200.
    await(database->execute(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < "
                                           "200) INSERT INTO t SELECT x FROM n")));

    // Issued without waiting: a query that keeps the file busy for a while,
    // the close, statements on the closed id, and an open of the path at
    // another version, which needs the file to itself.
    const auto busyQuery = database->rawQuery(QStringLiteral("SELECT count(*) AS n FROM t a, t b, t c"));
    // Joining t with itself three times counts 200 × 200 × 200 = 8,000,000 rows, long enough that
    // the close, the later statements and the reopen are all issued while it runs.
    const QFuture<void> closed = database->close();
    // Both are issued after the close, so each must be refused with databaseClosed, even though
    // the close may not have finished yet.
    const QFuture<void> afterClose[] = {database->execute(QStringLiteral("INSERT INTO t VALUES (0)")),
                                        database->close()};
    bool closedBeforeReopen = false;
    // The reopen asks for version 2 against a stored 1, so no creation step runs. The continuation
    // records whether the close had finished by the time the reopen was delivered, which must be
    // true.
    const auto reopened = platform::openDatabase(databasePath(), 2, countingCreation())
                              .then([&](std::shared_ptr<platform::Database> reopenedDatabase) {
                                  closedBeforeReopen = closed.isFinished();
                                  return reopenedDatabase;
                              });

    // The busy query still returns its full count, so the close did not cut off a statement issued
    // before it.
    EXPECT_EQ(await(busyQuery).first().value(QStringLiteral("n")).toLongLong(), 200 * 200 * 200);
    await(closed);
    for (const QFuture<void> &refused : afterClose) {
        try {
            await(refused);
            ADD_FAILURE() << "the closed id was still served";
        } catch (const platform::DatabaseException &error) {
            EXPECT_EQ(error.code(), protocol::sqflite::databaseClosed) << error.what();
        }
    }
    EXPECT_NE(await(reopened)->id(), database->id());
    EXPECT_TRUE(closedBeforeReopen);
    EXPECT_EQ(creations, 0);
    SideConnection side(databasePath());
    EXPECT_EQ(side.userVersion(), 2);
    // The 200 rows inserted before the close survive it and the reopen.
    EXPECT_EQ(side.integer(QStringLiteral("SELECT count(*) FROM t")), 200);
}

TEST_F(SqfliteTest, AFileThatIsNoDatabaseFailsTheOpen)
{
    QFile file(databasePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' do not form a SQLite file, so the open must throw without ever reaching
    // the creation step.
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_THROW(await(platform::openDatabase(databasePath(), 1, countingCreation())), platform::DatabaseException);
    EXPECT_EQ(creations, 0);
}

TEST_F(SqfliteTest, StatementsRunInIssueOrderAndAnswerOnTheGuiThread)
{
    const auto database = await(platform::openDatabase(databasePath(), 1, [](platform::Database &db, int) {
        return db.execute(QStringLiteral("CREATE TABLE log (_id integer primary key autoincrement, step INT)"));
    }));
    // Issued without waiting: each insert must see the ones before it.
    constexpr int steps = 200;
    QList<QFuture<qint64>> inserts;
    bool everyAnswerOnGuiThread = true;
    // With autoincrement starting at 1, the insert for step must get row id step + 1: step 0 gets
    // 1 and step 199 gets 200. That holds only if the inserts run in issue order.
    for (int step = 0; step < steps; ++step) {
        inserts.append(database->rawInsert(QStringLiteral("INSERT INTO log (step) VALUES (?)"), {step})
                           .then([&everyAnswerOnGuiThread](qint64 rowId) {
                               // Records the thread each answer arrives on; &= keeps the flag
                               // false once any answer arrives off the GUI thread.
                               everyAnswerOnGuiThread &= QThread::currentThread()
                                   == QCoreApplication::instance()->thread();
                               return rowId;
                           }));
    }
    // Issued after all the inserts, the query must see all 200 rows, in step order.
    const auto rows = database->rawQuery(QStringLiteral("SELECT _id, step FROM log ORDER BY _id"));
    for (int step = 0; step < steps; ++step)
        EXPECT_EQ(await(inserts[step]), step + 1);
    const QList<platform::Row> result = await(rows);
    ASSERT_EQ(result.size(), steps);
    for (int step = 0; step < steps; ++step)
        EXPECT_EQ(result[step].value(QStringLiteral("step")).toInt(), step);
    EXPECT_TRUE(everyAnswerOnGuiThread);
}

TEST_F(SqfliteTest, RowsMapColumnNamesToTypedValues)
{
    const auto database = await(platform::openDatabase(databasePath(), 1, [](platform::Database &db, int) {
        return db.execute(
            QStringLiteral("CREATE TABLE item (word STRING, size INT, ratio REAL, data BLOB, note TEXT)"));
    }));
    // The values are text with a quote and a non-ASCII letter, an integer, a double, a two-byte
    // blob starting with a zero byte, and a null.
    const QVariantMap values{
        {QStringLiteral("word"), QStringLiteral("ab\"testing ü")},
        {QStringLiteral("size"), 42},
        {QStringLiteral("ratio"), 0.5},
        {QStringLiteral("data"), QByteArray("\x00\x01", 2)},
        {QStringLiteral("note"), QVariant()},
    };
    // The first row of a fresh table gets row id 1.
    EXPECT_EQ(await(database->rawInsert(QStringLiteral("INSERT INTO item VALUES (?, ?, ?, ?, ?)"),
                                        {values[QStringLiteral("word")], values[QStringLiteral("size")],
                                         values[QStringLiteral("ratio")], values[QStringLiteral("data")],
                                         values[QStringLiteral("note")]})),
              1);
    // The query binds the same text back and compares size > 41, so the row with 42 matches.
    const QList<platform::Row> rows = await(database->rawQuery(
        QStringLiteral("SELECT * FROM item WHERE word = ? AND size > ?"), {values[QStringLiteral("word")], 41}));
    ASSERT_EQ(rows.size(), 1);
    const platform::Row &row = rows.first();
    EXPECT_EQ(row.value(QStringLiteral("word")), values[QStringLiteral("word")]);
    // The integer comes back as a 64-bit LongLong, though it was bound as an int.
    EXPECT_EQ(row.value(QStringLiteral("size")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(row.value(QStringLiteral("size")).toLongLong(), 42);
    EXPECT_EQ(row.value(QStringLiteral("ratio")).toDouble(), 0.5);
    EXPECT_EQ(row.value(QStringLiteral("data")).toByteArray(), values[QStringLiteral("data")].toByteArray());
    // A NULL column is present in the row as an invalid QVariant, not left out.
    EXPECT_TRUE(row.contains(QStringLiteral("note")));
    EXPECT_FALSE(row.value(QStringLiteral("note")).isValid());

    // A statement with a placeholder but no arguments fails, and so does execute on a table that
    // does not exist.
    EXPECT_THROW(await(database->rawQuery(QStringLiteral("SELECT * FROM item WHERE word = ?"))),
                 platform::DatabaseException);
    EXPECT_THROW(await(database->execute(QStringLiteral("SELECT * FROM missing"))), platform::DatabaseException);
}

TEST_F(SqfliteTest, DatabasesPathIsCreated)
{
    const QString path = await(platform::getDatabasesPath());
    EXPECT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
    // The path must be created and lie under XDG_DATA_HOME; only the prefix is compared here, with
    // no separator after it.
    EXPECT_TRUE(path.startsWith(qEnvironmentVariable("XDG_DATA_HOME"))) << path.toStdString();
}

TEST_F(SqfliteTest, ArgumentsOfTheWrongTypeAreRefused)
{
    const auto database = await(platform::openDatabase(databasePath(), 1, countingCreation()));
    const qint64 id = database->id();
    // statement is a valid query. with and without take their map by value and return a changed
    // copy, so each case breaks one field and keeps the rest valid.
    const QCborMap statement{{protocol::sqflite::id, id}, {protocol::sqflite::sql, QStringLiteral("SELECT 1")}};
    const auto with = [](QCborMap map, QLatin1StringView key, const QCborValue &value) {
        map.insert(key, value);
        return map;
    };
    const auto without = [](QCborMap map, QLatin1StringView key) {
        map.remove(key);
        return map;
    };
    const struct
    {
        const char *name;
        QLatin1StringView method;
        QCborValue arguments;
    } cases[] = {
        {"open without arguments", protocol::sqflite::openDatabase, {}},
        {"open with a number for the path", protocol::sqflite::openDatabase,
         QCborMap{{protocol::sqflite::path, 7}, {protocol::sqflite::version, 1}}},
        {"open with a text version", protocol::sqflite::openDatabase,
         QCborMap{{protocol::sqflite::path, databasePath()}, {protocol::sqflite::version, QStringLiteral("1")}}},
        {"query without arguments", protocol::sqflite::query, {}},
        {"query with a text id", protocol::sqflite::query, with(statement, protocol::sqflite::id, QString::number(id))},
        {"query without sql", protocol::sqflite::query, without(statement, protocol::sqflite::sql)},
        {"execute with a number for the sql", protocol::sqflite::execute, with(statement, protocol::sqflite::sql, 1)},
        {"insert with a map of arguments", protocol::sqflite::insert,
         with(statement, protocol::sqflite::arguments, QCborMap{})},
        {"close with a text id", protocol::sqflite::closeDatabase,
         QCborMap{{protocol::sqflite::id, QString::number(id)}}},
        {"complete with a double id", protocol::sqflite::completeOpen, QCborMap{{protocol::sqflite::id, double(id)}}},
        {"abort without a message", protocol::sqflite::abortOpen, QCborMap{{protocol::sqflite::id, id}}},
    };
    // Each case breaks one type rule, such as a text id where a number is expected, or a double id
    // for completeOpen, and must be refused with badArguments.
    for (const auto &[name, method, arguments] : cases) {
        SCOPED_TRACE(name);
        try {
            await(invoke(protocol::sqflite::name, method, arguments));
            ADD_FAILURE() << "answered as success";
        } catch (const engine::PlatformException &error) {
            EXPECT_EQ(error.code(), protocol::sqflite::badArguments) << error.what();
        }
    }
    // The connection was left as it was.
    EXPECT_EQ(await(database->rawQuery(QStringLiteral("SELECT 1 AS one"))).first().value(QStringLiteral("one")), 1);
}

TEST_F(SqfliteTest, ARefusedStatementAnswersSQLitesReportWithTheStatementApart)
{
    const auto database = await(platform::openDatabase(databasePath(), 1, countingCreation()));
    const QString sql = QStringLiteral("SELECT x FROM missing WHERE x = ?");
    // Each method is sent raw with a missing table. The reply must carry sqliteError, SQLite's
    // bare report as the message, and the SQL text apart in the details.
    for (QLatin1StringView method : {protocol::sqflite::query, protocol::sqflite::execute, protocol::sqflite::insert}) {
        SCOPED_TRACE(method.data());
        try {
            await(invoke(protocol::sqflite::name, method,
                         QCborMap{{protocol::sqflite::id, database->id()},
                                  {protocol::sqflite::sql, sql},
                                  {protocol::sqflite::arguments, QCborArray{1}}}));
            ADD_FAILURE() << "answered as success";
        } catch (const engine::PlatformException &error) {
            EXPECT_EQ(error.code(), protocol::sqflite::sqliteError);
            EXPECT_EQ(error.message(), QStringLiteral("no such table: missing"));
            EXPECT_EQ(error.details(), QCborValue(sql));
        }
    }
}

TEST_F(SqfliteTest, RepliesOfTheWrongTypeFailTheClientCall)
{
    // A plug-in that answers every call with a list.
    engine::BinaryMessenger messenger;
    engine::MethodChannel(&messenger, protocol::sqflite::name)
        .setMethodCallHandler(
            [](const engine::MethodCall &, engine::MethodResult result) { result.success(QCborArray{42}); });
    platform::setMessenger(&messenger);
    // Database(1) wraps id 1 with no open at all, so its calls go straight to the channel and meet
    // the list reply.
    platform::Database database(1);
    // Each call must fail with DatabaseException code "bad_reply" mentioning "wrong type"; even
    // query, whose result is a list, refuses a list of numbers.
    const auto expectBadReply = [](const auto &future, const char *call) {
        try {
            await(future);
            ADD_FAILURE() << call << " succeeded";
        } catch (const platform::DatabaseException &error) {
            EXPECT_EQ(error.code(), QStringLiteral("bad_reply")) << call;
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String("wrong type"))) << error.what();
        }
    };
    expectBadReply(platform::getDatabasesPath(), "getDatabasesPath");
    expectBadReply(platform::openDatabase(databasePath(), 1, countingCreation()), "openDatabase");
    expectBadReply(database.rawInsert(QStringLiteral("INSERT INTO t VALUES (1)")), "insert");
    expectBadReply(database.rawQuery(QStringLiteral("SELECT 1")), "query (a list of numbers)");
    // The open fails on its reply, so its creation step never runs.
    EXPECT_EQ(creations, 0);
}

} // namespace
