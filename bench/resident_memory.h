#pragma once

// The process's resident memory as the kernel counts it: VmRSS of
// /proc/self/status, in kilobytes; -1 when it cannot be read.

#include "tests/support/resident_peak.h"

namespace bench {

inline qint64 residentKilobytes()
{
    return testing_support::processStatusKilobytes("VmRSS");
}

} // namespace bench
