#include "variableuse.h"

#include "linefacts.h"

#include "foldednames.h"

#include <string_view>
#include <unordered_set>

namespace {

using L1 = QLatin1String;

bool isName(const TSourceToken& token) { return token.isCode() && token.style == TTokenStyle::Name; }

// A keyword of the definition (a statement, function ...), not a name,
// number or operator: the only tokens the word lists below can hold.
bool isKeyword(const TSourceToken& token)
{
    return token.isCode() && !token.text.isEmpty() && token.text[0].isLetter() && !isName(token);
}

// Words that end one clause of a statement and start the next: what follows
// THEN, ELSE, LOCKED, ON ERROR, DO and LOOP is a statement of its own.
bool endsClause(const TSourceToken* at, const TSourceToken* first)
{
    if (at->kind == TTokenKind::Separator)
        return true;
    if (at->isWord(L1("THEN")) || at->isWord(L1("ELSE")) || at->isWord(L1("LOCKED")) || at->isWord(L1("DO"))
        || at->isWord(L1("LOOP")) || at->isWord(L1("REPEAT")))
        return true;
    return at->isWord(L1("ERROR")) && at > first && (at - 1)->isWord(L1("ON"));
}

// Statements that only read the names they hold.
bool onlyReads(const TSourceToken& first)
{
    static const std::unordered_set<std::string_view> words = { "CRT", "PRINT", "DISPLAY", "IF", "CASE", "WHILE",
        "UNTIL", "WRITE", "WRITEU", "WRITEV", "WRITEVU", "MATWRITE", "MATWRITEU", "WRITESEQ", "WRITESEQF",
        "WRITEBLK", "WRITET", "DELETE", "DELETEU", "RELEASE", "CLOSE", "CLOSESEQ", "STOP", "STOPE", "STOPM",
        "ABORT", "ABORTE", "ABORTM", "DATA", "HEADING", "FOOTING", "SLEEP", "PRINTERR" };
    char buffer[32];
    std::string_view word;
    return isKeyword(first) && foldednames::upperWord(first.text, word, buffer) && words.count(word);
}

// A word inside a reading statement that makes names in it assigned after
// all: WHILE READNEXT ID, IF INPUT ... and the like.
bool assignsInside(const TSourceToken& token)
{
    static const std::unordered_set<std::string_view> words
        = { "REMOVE", "LOCATE", "INPUT", "FIND", "FINDSTR", "SETTING", "CAPTURING", "RETURNING", "GETLIST",
              "GET", "OPEN", "OPENSEQ", "OPENPATH", "SELECT", "SELECTE", "SELECTN", "SELECTV", "SELECTINDEX",
              "MATPARSE", "MATBUILD", "CONVERT", "CALL", "EXECUTE", "PERFORM" };
    if (!isKeyword(token))
        return false;
    char buffer[32];
    std::string_view word;
    if (!foldednames::upperWord(token.text, word, buffer))
        return false;
    return word.substr(0, 4) == "READ" || word.substr(0, 7) == "MATREAD" || words.count(word);
}

// Reads one clause: how it treats its names, and the names.
TVariableUse::Mode readClause(
    const TSourceToken* first, const TSourceToken* end, TVariableUse::Mode goesOn, TVariableUse::Sink& sink)
{
    using Mode = TVariableUse::Mode;
    Mode mode = goesOn;
    if (mode == Mode::Fresh) {
        // A statement that starts with a name assigns it (X = 1, X<1> = 2,
        // X(3) += 1) and reads the rest; one that starts with another word
        // reads or assigns by that word.
        if (isName(*first))
            sink.assigned(*first);
        mode = isName(*first) || onlyReads(*first) ? Mode::Reading : Mode::Assigning;
        ++first;
    }
    for (const TSourceToken* at = first; at != end && mode != Mode::Assigning; ++at)
        if (assignsInside(*at))
            mode = Mode::Assigning;
    for (const TSourceToken* at = first; at != end; ++at) {
        if (!isName(*at))
            continue;
        if (mode == Mode::Assigning)
            sink.assigned(*at);
        else if (!(at + 1 != end && (at + 1)->text == L1("(")))
            sink.read(*at);
    }
    return mode;
}

// Numbers the names of a line as a table already holds them.
class Numbered : public TVariableUse::Sink {
public:
    Numbered(const TNameTable& names, std::vector<TLineFacts::Fact>& into)
        : fNames(names)
        , fInto(into)
    {
    }
    void assigned(const TSourceToken& name) override { add(TLineFacts::Kind::Assigned, name); }
    void read(const TSourceToken& name) override { add(TLineFacts::Kind::Read, name); }

private:
    const TNameTable& fNames;
    std::vector<TLineFacts::Fact>& fInto;

    void add(TLineFacts::Kind kind, const TSourceToken& name)
    {
        const int number = fNames.find(name.text);
        if (number >= 0)
            fInto.push_back({ kind, number, name.column });
    }
};

} // namespace

TVariableUse::LineEnd TVariableUse::readLine(const TLineTokens& tokens, LineEnd carried, Sink& sink)
{
    const TSourceToken* at = tokens.constData();
    const TSourceToken* end = at + tokens.size();
    if (at != end && at->kind == TTokenKind::Label)
        ++at;
    if (at == end || at->kind == TTokenKind::Directive)
        return {};
    LineEnd out = carried;
    const TSourceToken* lastCode = nullptr;
    bool firstClause = true;
    while (at != end && at->kind != TTokenKind::Comment) {
        const TSourceToken* stop = at;
        while (stop != end && stop->kind != TTokenKind::Comment && !endsClause(stop, at))
            ++stop;
        if (stop != at) {
            const bool goesOn = firstClause && carried.continues;
            out.mode = readClause(at, stop, goesOn ? out.mode : Mode::Fresh, sink);
            lastCode = stop - 1;
        }
        firstClause = false;
        at = stop == end || stop->kind == TTokenKind::Comment ? stop : stop + 1;
    }
    out.continues = lastCode && lastCode->text == L1(",");
    return out;
}

TVariableUse::TVariableUse(const TNameTable& names)
    : fNames(names)
    , fAssigned(size_t(names.foldedCount()), 0)
    , fFirstRead(size_t(names.foldedCount()), -1)
{
}

void TVariableUse::add(const TItemFacts& item, const QList<TLineTokens>& tokens)
{
    LineEnd carried;
    for (int line = 0; line < int(item.lines.size()); ++line) {
        const TLineFacts& facts = item.lines[size_t(line)];
        if (carried.continues) {
            // Read again the way the statement before goes on.
            carried = addLine(tokens[line], carried, line);
            continue;
        }
        for (const TLineFacts::Fact& fact : facts.facts) {
            if (fact.kind == TLineFacts::Kind::Assigned)
                assign(fact.name);
            else if (fact.kind == TLineFacts::Kind::Read)
                read(fact.name, line, fact.column);
        }
        carried = facts.end;
    }
}

TVariableUse::LineEnd TVariableUse::addLine(const TLineTokens& tokens, LineEnd carried, int line)
{
    std::vector<TLineFacts::Fact> facts;
    Numbered numbered(fNames, facts);
    const LineEnd end = readLine(tokens, carried, numbered);
    for (const TLineFacts::Fact& fact : facts) {
        if (fact.kind == TLineFacts::Kind::Assigned)
            assign(fact.name);
        else if (line >= 0)
            read(fact.name, line, fact.column);
    }
    return end;
}

void TVariableUse::addIncluded(const QList<TLineTokens>& lines)
{
    LineEnd carried;
    for (const TLineTokens& tokens : lines)
        carried = addLine(tokens, carried, -1);
}

void TVariableUse::assign(int name) { fAssigned[size_t(fNames.folded(name))] = 1; }

// The first read of each name (any case) is kept, in reading order.
void TVariableUse::read(int name, int line, int column)
{
    int& first = fFirstRead[size_t(fNames.folded(name))];
    if (first >= 0)
        return;
    first = int(fReads.size());
    fReads.push_back({ name, line, column });
}

QList<TVariableUse::Use> TVariableUse::unassigned() const
{
    QList<Use> found;
    for (const Read& read : fReads)
        if (!fAssigned[size_t(fNames.folded(read.name))])
            found.append({ fNames.text(read.name), read.line, read.column });
    return found;
}
