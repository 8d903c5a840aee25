#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The keyword reference shipped with the program: short help for the
// statements and functions of the Basic languages, used when the server
// has no keyword help of its own.
//
// The reference is read from the "*.txt" files of one or more folders,
// UTF-8, in this form:
//
//   # comment lines, allowed only before the first entry
//   [OCONV]
//   OCONV(expression, conversion)
//   Converts a value from its internal form to its output form.
//   [LOCATE|LOCATE()]
//   ...
//
// An entry starts with a header line: one or more upper-case names between
// "[" and "]", separated by "|", alone on the line and starting in its first
// column. Its text is every following line up to the next header or the end
// of the file, without the trailing blank lines. Folders are read in the
// order given and the files of a folder in name order; a name defined again
// later replaces the earlier text, so a user's own folder read last can
// extend and correct the shipped one. Lookup ignores case.
class TKeywordReference {
public:
    // Reads every "*.txt" of each folder in turn; a missing folder is
    // skipped. Problems are collected in problems(), nothing is thrown.
    void loadFolders(const QStringList& folders);
    void loadFolder(const QString& folder);
    // False when the file cannot be read (the reason, naming the file, joins
    // problems()): it is read as one of the program's own files, so a
    // device, a pipe or a file over 16 MB is refused.
    bool loadFile(const QString& path);
    // Reads one file's text; `source` names it in problems.
    void loadText(const QString& text, const QString& source);

    // The entry's text for a keyword, any case; false when there is none.
    bool lookup(const QString& keyword, QString& text) const;
    bool isEmpty() const { return fEntries.isEmpty(); }
    int count() const { return int(fEntries.size()); }
    // Every name, upper case, sorted.
    QStringList names() const;

    // "source:line: what" for each line that was not understood (the first
    // few of a file, then one line counting the rest) and each file that
    // could not be read.
    const QStringList& problems() const { return fProblems; }

    // The names of a header line ("[A|B]" gives A and B); empty when the
    // line is not a header.
    static QStringList headerNames(const QString& line);

private:
    void addEntry(const QStringList& names, QStringList lines);

    static constexpr qsizetype MaxProblemsListedPerFile = 5;

    QHash<QString, QString> fEntries;
    QStringList fProblems;
};
