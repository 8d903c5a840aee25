#pragma once

#include "tempdir.h"

#include <QString>

// The working folder of a program under test: a fresh folder whose "work"
// sub-folder becomes the current folder, holding a torvane.ini that takes
// the shipped syntax folder (no snippets, no autosave), with the Qt settings
// store moved to its "config" sub-folder. The current folder is put back
// when it goes.
class TestWorkFolder {
public:
    TestWorkFolder();
    ~TestWorkFolder();
    TestWorkFolder(const TestWorkFolder&) = delete;
    TestWorkFolder& operator=(const TestWorkFolder&) = delete;

    // A path below the folder (not below "work").
    QString file(const QString& name) const { return fDir.file(name); }

private:
    TempDir fDir;
    QString fOldDir;
};
