#pragma once

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

enum class TCompileSeverity { Error, Warning };

// One complaint of a compiler about one line of one item. Line 0: the
// complaint names no line (a missing final END, say).
struct TCompileMessage {
    QString file;
    QString item;
    int line = 0;
    QString message;
    TCompileSeverity severity = TCompileSeverity::Error;
    int listingLine = -1; // the line of the listing it was read from, from 0
    // An error inside an included item: its line there (from 1); `line` is
    // then the line of the include in the program. 0 otherwise.
    int subLine = 0;

    bool operator==(const TCompileMessage&) const = default;
};

// Reads a compiler's listing into messages, with the patterns a language
// definition carries for its compiler. The definition keys, nn 01 to 99,
// tried in number order for every line of the listing:
//   COMPILEITEMnn=regex     a line that names the item the lines below it
//                           are about: named groups "item" and, optionally,
//                           "file"
//   COMPILEERRORnn=regex    an error line: named groups "line" and "message"
//                           (the whole line when there is no such group),
//                           optionally "item" and "file", and "subline" for
//                           the line inside an included item
//   COMPILEWARNINGnn=regex  the same for a warning
// A line that no pattern matches is no message. Line numbers are those of
// the stored record, counted from 1.
class TCompileMessageReader {
public:
    // The patterns of a definition's keys (TParser::Info). Patterns that are
    // no valid regular expression are left out and described by problems().
    static TCompileMessageReader fromInfo(const QHash<QString, QString>& info);

    bool isEmpty() const { return m_itemPatterns.isEmpty() && m_messagePatterns.isEmpty(); }
    // One line per key whose pattern could not be used, naming the key and
    // the fault.
    const QStringList& problems() const { return m_problems; }

    // `output`: the listing, lines ending in CR LF, LF or field marks.
    // Messages before any item line belong to `file` and `item`.
    QList<TCompileMessage> read(const QString& output, const QString& file, const QString& item) const;

private:
    struct MessagePattern {
        QRegularExpression expression;
        TCompileSeverity severity;
    };
    QList<QRegularExpression> m_itemPatterns;
    QList<MessagePattern> m_messagePatterns;
    QStringList m_problems;
};
