#include <gtest/gtest.h>
#include "core/errors.h"
TEST(ErrorReport, FullStop) { EXPECT_EQ(zorvanta::ErrorReportText("abc"), "abc."); }
