#pragma once

#include <QString>

// The preferences of one account: the section Host + " " + Account of the
// settings file. Host and Account are set before Load.
class TAccountSettings {
public:
    explicit TAccountSettings(const QString& fileName = QStringLiteral("torvane.ini"));

    // Empties every field, Host and Account included.
    void Clear();
    // Reads the account's section; a missing key gives an empty text (or false).
    void Load();
    // False when the file could not be written; the caller may ignore it.
    bool Save() const;

    QString SectionName() const;  // Host + " " + Account
    const QString& FileName() const { return fFileName; }

    QString Host;
    QString Account;
    QString Favourites;       // file names separated by single blanks
    QString Source;           // file names separated by single blanks
    QString BuildHandler;
    QString ReadHandler;
    QString WriteHandler;
    QString BuildCommand;     // "%f" file name, "%i" item name
    QString CatalogCommand;
    bool ByPassSelect = false;
    QString SourceFileList;
    QString GeneralFileList;
    QString PointerFileList;
    QString SystemFileList;
    bool Ping = false;        // key "KeepAlive"
    // Whether a data record's save asks for a change description as a
    // program's does; off, the description is given for the user.
    bool DescribeDataChanges = false;

private:
    QString fFileName;
};
