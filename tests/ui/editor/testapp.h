#pragma once

#include <QApplication>

// The widgets need one application object for the whole test run.
inline QApplication& testApp()
{
    static int argc = 1;
    static char name[] = "uieditor_tests";
    static char* argv[] = { name, nullptr };
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}
