#pragma once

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
class TItemFacts;
class TNameTable;

class TVariableUse {
public:
    struct Use {
        QString name;
        int line = 0;
        int column = 0;
    };

    // Fresh: a clause that starts a statement; otherwise how the statement it
    // goes on from treats its names.
    enum class Mode : quint8 { Fresh, Reading, Assigning };
    // How a line leaves the statement it ends in: a line ending in a comma
    // (a long argument list) goes on into the next, which then reads like it.
    struct LineEnd {
        Mode mode = Mode::Fresh;
        bool continues = false;
    };
    // Told of each name a line assigns and each it reads (a name followed by
    // "(" is a function or an array, and is neither).
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void assigned(const TSourceToken& name) = 0;
        virtual void read(const TSourceToken& name) = 0;
    };
    // Reads one line; `carried` is how the line before left its statement.
    static LineEnd readLine(const TLineTokens& tokens, LineEnd carried, Sink& sink);

    // Names are compared as `names` numbers them.
    explicit TVariableUse(const TNameTable& names);

    // Adds the names the item assigns and reads, from the facts of its lines
    // (their tokens read again only for a line that goes on from the one
    // before).
    void add(const TItemFacts& item, const QList<TLineTokens>& tokens);
    // Adds the names an included item assigns: they count; its reads are its
    // own business. Names the item never holds are left out.
    void addIncluded(const QList<TLineTokens>& lines);

    // Each name read and never assigned, at its first read, in reading order.
    QList<Use> unassigned() const;

private:
    struct Read {
        int name;
        int line;
        int column;
    };
    const TNameTable& fNames;
    std::vector<char> fAssigned; // by folded name
    std::vector<int> fFirstRead; // by folded name: its entry in fReads, or -1
    std::vector<Read> fReads; // the first read of each name, in reading order

    void assign(int name);
    void read(int name, int line, int column);
    // Reads a line's tokens again; its reads count when `line` is not -1.
    LineEnd addLine(const TLineTokens& tokens, LineEnd carried, int line);
};
