#include "generated/icon_index.h"

#include <gtest/gtest.h>

TEST(IconIndex, UnknownKeyFindsNothing)
{
    EXPECT_EQ(app::iconIndex().find(u"Icons"), nullptr);
}
