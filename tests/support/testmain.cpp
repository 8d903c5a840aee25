// The entry point of every test program: the windows draw offscreen and the
// tests find the source tree (fixtures, the syntax folder, the demo account)
// even when they are started by hand rather than through ctest.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("TORVANE_SOURCE_DIR", TORVANE_SOURCE_DIR_DEFAULT, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
