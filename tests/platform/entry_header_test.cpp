// The porter's entry header includes every area and compiles on its own.
#include "platform/platform.h"

#include <gtest/gtest.h>

TEST(EntryHeader, NamesTheInstalledBackend) { EXPECT_TRUE(GetBackend().IsHeadless()); }
