#pragma once

#include <QList>
#include <QString>

// The autosave copies of one connection: one text file per item in the
// autosave folder, named by host, connection description, file and item
// (EditorTexts::AutoSaveFileName). A copy holds the editor's text exactly,
// lines ending CR LF, in the 8-bit code page.
class TAutoSaveCopies {
public:
    TAutoSaveCopies(const QString& folder, const QString& host, const QString& connectionDescription);

    QString pathOf(const QString& fileName, const QString& itemName) const;
    bool write(const QString& fileName, const QString& itemName, const QString& text) const;
    // False when there is no copy (or it cannot be read).
    bool read(const QString& fileName, const QString& itemName, QString& text) const;
    bool exists(const QString& fileName, const QString& itemName) const;
    bool remove(const QString& fileName, const QString& itemName) const;

    struct TCopy {
        QString fileName, itemName;
    };
    // The copies of this connection. The file name is taken up to the first
    // blank after the connection's part of the name, the item name is the
    // rest.
    QList<TCopy> list() const;

private:
    QString prefix() const;

    QString fFolder, fHost, fDescription;
};
