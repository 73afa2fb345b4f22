#pragma once

// The most resident memory a piece of work adds to the process: the kernel's
// high-water mark (VmHWM) is reset when the measure starts, so growth() is
// the peak since then above the resident memory then, transient peaks
// included.
//
//     testing_support::ResidentPeak peak;
//     download();
//     EXPECT_FALSE(peak.passed(cap + slack)) << peak.growthBytes();

#include <QFile>

namespace testing_support {

// A field of /proc/self/status in kilobytes, such as "VmRSS"; -1 when it
// cannot be read.
inline qint64 processStatusKilobytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

class ResidentPeak
{
public:
    ResidentPeak()
    {
        QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
        if (clearRefs.open(QIODevice::WriteOnly))
            clearRefs.write("5"); // resets the high-water mark to the resident memory now
        m_start = processStatusKilobytes("VmRSS");
    }

    qint64 growthBytes() const { return (processStatusKilobytes("VmHWM") - m_start) * 1024; }

    // Whether the growth passed bound. Never under AddressSanitizer: the
    // process holds its shadow memory and its quarantine of freed blocks
    // too, so a bound on the work's memory says nothing there.
    bool passed(qint64 bound) const
    {
#if defined(__SANITIZE_ADDRESS__)
        Q_UNUSED(bound)
        return false;
#else
        return growthBytes() > bound;
#endif
    }

private:
    qint64 m_start = 0;
};

} // namespace testing_support
