#pragma once

#include "programchecker.h"

#include <QString>
#include <QStringList>

// Items kept in a folder the way the development server keeps an account:
// one sub-folder per file, one file per item, 8-bit text with field marks
// or line ends between the lines. File and item names match without regard
// to case, as the compiler's lookup of an include does.
class TFolderItems {
public:
    explicit TFolderItems(QString root);

    // The lines of an item; false when it cannot be read.
    bool read(const QString& file, const QString& item, QStringList& lines) const;

    // Where the checker reads includes and called subroutines for an item of
    // `ownFile`: an include names an item of a file of the folder, or of
    // the own file; one the folder lacks is Missing when its file is here
    // and named, Unknown otherwise (the compiler may look in other places,
    // such as a system file). A CALL finds its subroutine in the own file.
    TCheckSources sourcesFor(const QString& ownFile) const;

    // A record's text as lines: field marks and line ends (LF or CR LF)
    // both end a line.
    static QStringList linesOf(const QString& record);

private:
    QString fRoot;

    QString entryPath(const QString& folder, const QString& name) const;
};
