#pragma once

#include <QString>
#include <QStringList>

// What torvane-lint was asked to do, read from its arguments.
struct TLintOptions {
    enum class Format { Text, Json };

    QStringList paths; // items, folders of items, or with `file` account folders
    QString server; // HOST[:PORT]; empty: the paths are read
    QString account;
    QString user;
    QString file; // the file to check (server), or the file within each account folder
    QString language;
    Format format = Format::Text;
    int jobs = 0; // threads checking the items of folders; 0: one per core
    bool help = false;
    bool version = false;

    bool fromServer() const { return !server.isEmpty(); }

    // Reads the arguments (without the program name); false with the reason
    // in `error` when they make no sense together.
    static bool parse(const QStringList& arguments, TLintOptions& options, QString& error);
    static QString usage();
    // The names --language takes: the built-in definitions of BASIC.
    static QStringList languages();
};
