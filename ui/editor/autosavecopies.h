#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// What an autosave copy keeps the text of: an item of a server file (named
// by server, account, file and item), a local file (by its path) or a new
// document not saved yet (by a name of its own, made when it is created).
struct TAutoSaveDocument {
    enum class Kind { Item, Local, Untitled };
    Kind kind = Kind::Item;
    QString server, account; // the connection; for every kind, as a note
    QString fileName, itemName; // Item
    QString localPath; // Local
    QString untitledId; // Untitled

    static TAutoSaveDocument item(
        const QString& server, const QString& account, const QString& fileName, const QString& itemName);
    static TAutoSaveDocument local(const QString& path);
    static TAutoSaveDocument untitled(const QString& id);
    // A name for a new document that no other document has.
    static QString newUntitledId();

    // Whether both name the same document (the notes do not count for local
    // and new documents).
    bool sameAs(const TAutoSaveDocument& other) const;
};

// One copy found in the autosave folder.
struct TAutoSaveCopy {
    TAutoSaveDocument document;
    QString text; // lines ending CR LF
    QDateTime written;
    QString path; // of the copy file
};

// The autosave folder: one file per document. The file's name is a
// reversible encoding of what the copy belongs to (every character other
// than a letter, digit, "-", "." and "_" written as %XX of its UTF-8 bytes,
// the parts separated by blanks), so no two documents share a copy and no
// name leaves the folder; a name too long for the file system is cut and
// ends in a hash of the whole. The file holds a few header lines with the
// full names, then an empty line, then the text in the 8-bit code page.
class TAutoSaveCopies {
public:
    explicit TAutoSaveCopies(const QString& folder);

    // The file name of the document's copy (without the folder).
    static QString copyName(const TAutoSaveDocument& document);
    QString pathOf(const TAutoSaveDocument& document) const;
    // Writes (replaces) the copy through the safe local writer; false with
    // the reason in `error`.
    bool write(const TAutoSaveDocument& document, const QString& text, QString& error) const;
    bool write(const TAutoSaveDocument& document, const QString& text) const;
    // False when there is no copy of this document (or it cannot be read).
    bool read(const TAutoSaveDocument& document, QString& text) const;
    bool exists(const TAutoSaveDocument& document) const;
    bool remove(const TAutoSaveDocument& document) const;

    // Every readable copy of the folder, oldest first.
    QList<TAutoSaveCopy> list() const;

private:
    static bool readCopyFile(const QString& path, TAutoSaveCopy& copy);

    QString fFolder;
};
