#include <gtest/gtest.h>
#include "platform/gui/window_layer.h"
TEST(WindowTest, Opens) { EXPECT_TRUE(OpenWindow(50, 0, 0, 100, 100, "x", 0)); CloseWindow(50); }
