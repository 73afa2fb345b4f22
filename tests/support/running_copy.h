#pragma once

// Another running copy of the application's stores over the test's home: the
// running_copy program (its header lists the commands), driven one command at
// a time. The test program names the program in RUNNING_COPY.

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

#include <chrono>

namespace testing_support {

class RunningCopy
{
public:
    RunningCopy()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(RUNNING_COPY));
    }
    ~RunningCopy()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished();
    }

    // The copy's process number, once it has started.
    qint64 processId()
    {
        m_process.waitForStarted();
        return m_process.processId();
    }

    // Sends the command without waiting for its answer.
    void send(const QString &command)
    {
        m_process.write((command + u'\n').toUtf8());
        m_process.waitForBytesWritten(); // else it would go with the next wait on this process
    }

    // The answer to the command sent before, or "" when none came within
    // the given time.
    QString answer(std::chrono::milliseconds longest = std::chrono::minutes(1))
    {
        const QDeadlineTimer deadline(longest);
        while (!m_process.canReadLine() && m_process.waitForReadyRead(int(deadline.remainingTime()))) {}
        QByteArray line = m_process.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        return QString::fromUtf8(line);
    }

    QString run(const QString &command)
    {
        send(command);
        return answer();
    }

private:
    QProcess m_process;
};

} // namespace testing_support
