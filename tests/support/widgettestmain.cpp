// The entry point of the widget tests: offscreen windows, the
// source tree found even when started by hand, and one application object.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("TORVANE_SOURCE_DIR", TORVANE_SOURCE_DIR_DEFAULT, 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
