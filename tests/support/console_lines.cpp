/*
 * While a ConsoleLines lives, every Qt message goes to one process-wide list, under a mutex since
 * messages may come from any thread; only the text is kept.
 */
#include "tests/support/console_lines.h"

#include <QMutex>

namespace {

struct Collected
{
    QMutex mutex;
    QStringList lines;
};

Collected &collected()
{
    static Collected instance;
    return instance;
}

void record(QtMsgType, const QMessageLogContext &, const QString &line)
{
    const QMutexLocker locker(&collected().mutex);
    collected().lines.append(line);
}

} // namespace

ConsoleLines::ConsoleLines()
{
    // Lines left by an earlier instance are dropped first.
    clear();
    m_previous = qInstallMessageHandler(&record);
}

ConsoleLines::~ConsoleLines()
{
    qInstallMessageHandler(m_previous);
}

QStringList ConsoleLines::lines() const
{
    const QMutexLocker locker(&collected().mutex);
    return collected().lines;
}

void ConsoleLines::clear()
{
    const QMutexLocker locker(&collected().mutex);
    collected().lines.clear();
}
