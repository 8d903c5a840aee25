#pragma once

#include "foldednames.h"
#include "sourcetokens.h"

#include <QList>
#include <QString>

#include <vector>

// Which variables an item assigns and which it only reads, told from the
// tokens of its lines. Leans towards "assigned": every name in a statement
// that can assign (READ..., INPUT, LOCATE, CALL, FOR, DIM, EQU, COMMON,
// SUBROUTINE ...) counts as assigned, so that only a name that is plainly
// read and nowhere written is left over. A name followed by "(" is read as a
// function or an array and never reported; names compare without case.
class TVariableUse {
public:
    struct Use {
        QString name;
        int line = 0;
        int column = 0;
    };

    // Adds the names an item assigns and, with `own`, the ones it reads.
    // Included items are added without `own`: their assignments count, their
    // reads are their own business. The tokens must outlive this object: the
    // names are kept as views of their texts.
    void add(const QList<TLineTokens>& lines, bool own);

    // Each name read and never assigned, at its first read, in reading order.
    QList<Use> unassigned() const;

private:
    // Fresh: a clause that starts a statement; otherwise how the statement it
    // goes on from treats its names.
    enum class Mode { Fresh, Reading, Assigning };

    struct Read {
        QStringView name;
        int line;
        int column;
    };
    foldednames::Set fAssigned;
    foldednames::Map<int> fFirstRead; // name -> its entry in fReads
    std::vector<Read> fReads; // the first read of each name, in reading order

    Mode clause(const TSourceToken* first, const TSourceToken* end, int line, bool own, Mode goesOn);
    void read(const TSourceToken& token, int line);
};
