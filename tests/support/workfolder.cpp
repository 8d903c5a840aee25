/*
 * Moves the process into a fresh work folder with its own settings store and a torvane.ini. The
 * ini points the syntax path at the source tree and turns off snippets and autosave.
 */
#include "workfolder.h"

#include <QDir>
#include <QSettings>

TestWorkFolder::TestWorkFolder()
    : fOldDir(QDir::currentPath())
{
    QDir().mkpath(fDir.file("work"));
    QDir::setCurrent(fDir.file("work"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, fDir.file("config"));
    fDir.write("work/torvane.ini",
        ("[General]\nSyntaxPath=" + qEnvironmentVariable("TORVANE_SOURCE_DIR")
            + "/syntax\nDefaultLanguage=OpenQM Basic\nSnippetFile=\nAutosaveInterval=0\n")
            .toUtf8());
}

// The body runs before the TempDir member is destroyed, so the old folder is current again before
// the tree is removed.
TestWorkFolder::~TestWorkFolder() { QDir::setCurrent(fOldDir); }
