#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What one BASIC item of the account's source files says about the others:
// the subroutines it calls, the items it includes, the files it opens, the
// labels it defines and the EQU names that hold a file name.

// How one line of an item refers to something outside it.
enum class TXrefUseKind : quint8 {
    Call, // CALL NAME: `name` is the subroutine
    IndirectCall, // CALL @VAR: `name` is the variable, the target is not known
    Include, // $INCLUDE / INCLUDE / $INSERT: `file` (empty: the item's own) and `name`
    Open, // OPEN: `name` is the file name, or the variable when `viaEquate`
};

struct TXrefUse {
    TXrefUseKind kind = TXrefUseKind::Call;
    bool viaName = false; // opens only: `name` is an EQU name to be looked up, not a literal
    bool dict = false; // opens only: the dictionary of the file
    int line = 0; // from 1
    QString name;
    QString file; // includes only: the file the included item is in (empty: the includer's)
    QString text; // the line, trimmed (shared by the uses of one line)

    bool operator==(const TXrefUse&) const = default;
};

// What the first statement of an item declares it to be. An item without such
// a statement is a main program, or an include-only item when others include it.
enum class TXrefHeader : quint8 { None, Program, Subroutine, Function };

// One EQU that names a literal: EQU CUST.FILE TO "CUSTOMERS".
struct TXrefEquate {
    QString name;
    QString value;
    bool operator==(const TXrefEquate&) const = default;
};

struct TXrefItem {
    QString file;
    QString item;
    QByteArray hash; // of the item's text: an unchanged item is not read into the index again
    TXrefHeader header = TXrefHeader::None;
    QString declaredName; // the name after PROGRAM / SUBROUTINE / FUNCTION
    QList<TXrefUse> uses;
    // The labels it defines, one a line (one string for all: an item can
    // define hundreds, and a string each would cost more than its text).
    QString labels;
    QList<TXrefEquate> equates;
    bool unreadable = false; // the server would not give its text: known by name only

    QStringList labelList() const { return labels.split(u'\n', Qt::SkipEmptyParts); }
    void addLabel(const QString& label)
    {
        if (!labels.isEmpty())
            labels += u'\n';
        labels += label;
    }

    bool operator==(const TXrefItem&) const = default;
};

// A file and an item in it.
struct TXrefKey {
    QString file;
    QString item;
    bool operator==(const TXrefKey&) const = default;
    bool operator<(const TXrefKey& o) const { return file != o.file ? file < o.file : item < o.item; }
};

inline size_t qHash(const TXrefKey& key, size_t seed = 0) { return qHashMulti(seed, key.file, key.item); }
