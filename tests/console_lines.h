/*
 * Keeps the collected lines in one function-local static State, so lines() and clear() see the
 * list that record fills. The constructor empties it and installs record as the Qt message
 * handler, and the destructor reinstalls whatever handler was there before.
 */
#pragma once

// Collects the lines that the code under test writes to the console
// (qInfo and friends) while it lives.

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

class ConsoleLines
{
public:
    ConsoleLines()
    {
        clear();
        m_previous = qInstallMessageHandler(&ConsoleLines::record);
    }
    ~ConsoleLines() { qInstallMessageHandler(m_previous); }
    ConsoleLines(const ConsoleLines &) = delete;
    ConsoleLines &operator=(const ConsoleLines &) = delete;

    QStringList lines() const
    {
        const QMutexLocker locker(&state().mutex);
        return state().lines;
    }
    void clear()
    {
        const QMutexLocker locker(&state().mutex);
        state().lines.clear();
    }

private:
    struct State
    {
        QMutex mutex;
        QStringList lines;
    };
    static State &state()
    {
        static State instance;
        return instance;
    }
    // Type and context are ignored, so text of every level is kept, and it is not passed on to the
    // previous handler while this object lives.
    static void record(QtMsgType, const QMessageLogContext &, const QString &line)
    {
        const QMutexLocker locker(&state().mutex);
        state().lines.append(line);
    }

    QtMessageHandler m_previous = nullptr;
};
