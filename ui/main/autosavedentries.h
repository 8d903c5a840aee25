#pragma once

#include "autosavecopies.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One autosave copy as the start-up list shows it: which document, when the
// copy was written, and how it compares with the document's saved text (the
// server's record, or the local file).
struct TAutoSavedEntry {
    TAutoSaveCopy copy;
    QString document; // "BP MAIN (srv, DEMO)", a local path, or "untitled: " and the first line
    QString state; // e.g. "differs from the server's copy"
    std::optional<QString> savedText; // the saved text as editor lines, when there is one
};

// The server's record of an item, when it can be read.
using TServerRecordReader
    = std::function<std::optional<QString>(const QString& fileName, const QString& itemName)>;

// The entries of the copies offered on a connection to `server` and
// `account`: the copies of its items, and every copy of a new document or a
// local file. Copies of other connections' items are left for those.
QList<TAutoSavedEntry> AutoSavedEntries(const QList<TAutoSaveCopy>& copies, const QString& server,
    const QString& account, const TServerRecordReader& serverRecord);

// "untitled: " and the first line that is not blank, shortened.
QString UntitledDocumentName(const QString& text);
