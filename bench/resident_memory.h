#pragma once

// The process's resident memory as the kernel counts it: VmRSS of
// /proc/self/status, in kilobytes; -1 when it cannot be read.

#include <QFile>
#include <QList>

namespace bench {

inline qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace bench
