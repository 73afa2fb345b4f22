// Byte counts written with their unit.

#include "app/util/fileutil.h"

#include <gtest/gtest.h>

namespace {

TEST(PrettyFileSize, RoundsTheLastDigitHalvesAwayFromZeroAtEveryUnit)
{
    // Worked cases: 2560 bytes is 2.5 KB and gives 3, not the 2 of rounding half to even; 1310720
    // is exactly 1.25 MB and gives 1.3; 1048575 stays in KB as 1024 KB because the unit is chosen
    // before rounding.
    const std::pair<qint64, const char *> cases[] = {
        {0, "0 B"},
        {-5, "-5 B"},
        {1023, "1023 B"},
        {1024, "1 KB"},
        {1535, "1 KB"},
        {1536, "2 KB"},
        {2560, "3 KB"},
        {29256, "29 KB"},
        {1041096, "1017 KB"},
        {1048575, "1024 KB"},
        {1048576, "1.0 MB"},
        {1279992, "1.2 MB"},
        {1310720, "1.3 MB"},
        {1073741823, "1024.0 MB"},
        {1073741824, "1.0 GB"},
        {1610612736, "1.5 GB"},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(app::prettyFileSize(bytes).toStdString(), text) << bytes;
}

} // namespace
