#include "variableuse.h"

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

} // namespace

void TVariableUse::add(const QList<TLineTokens>& lines, bool own)
{
    Mode carried = Mode::Fresh;
    bool continued = false;
    for (int line = 0; line < lines.size(); ++line) {
        const TLineTokens& tokens = lines[line];
        const TSourceToken* at = tokens.constData();
        const TSourceToken* end = at + tokens.size();
        if (at != end && at->kind == TTokenKind::Label)
            ++at;
        if (at == end || at->kind == TTokenKind::Directive) {
            continued = false;
            continue;
        }
        const TSourceToken* lastCode = nullptr;
        bool firstClause = true;
        while (at != end && at->kind != TTokenKind::Comment) {
            const TSourceToken* stop = at;
            while (stop != end && stop->kind != TTokenKind::Comment && !endsClause(stop, at))
                ++stop;
            if (stop != at) {
                // A line that goes on from a line ending in a comma (a long
                // argument list) reads like the statement it continues.
                const bool goesOn = firstClause && continued;
                carried = clause(at, stop, line, own, goesOn ? carried : Mode::Fresh);
                lastCode = stop - 1;
            }
            firstClause = false;
            at = stop == end || stop->kind == TTokenKind::Comment ? stop : stop + 1;
        }
        continued = lastCode && lastCode->text == L1(",");
    }
}

TVariableUse::Mode TVariableUse::clause(
    const TSourceToken* first, const TSourceToken* end, int line, bool own, Mode goesOn)
{
    Mode mode = goesOn;
    if (mode == Mode::Fresh) {
        // A statement that starts with a name assigns it (X = 1, X<1> = 2,
        // X(3) += 1) and reads the rest; one that starts with another word
        // reads or assigns by that word.
        if (isName(*first))
            fAssigned.insert(QStringView(first->text));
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
            fAssigned.insert(QStringView(at->text));
        else if (own && !(at + 1 != end && (at + 1)->text == L1("(")))
            read(*at, line);
    }
    return mode;
}

// The first read of each name (any case) is kept, in reading order.
void TVariableUse::read(const TSourceToken& token, int line)
{
    const auto [at, added] = fFirstRead.try_emplace(QStringView(token.text), int(fReads.size()));
    if (added)
        fReads.push_back({ QStringView(token.text), line, token.column });
}

QList<TVariableUse::Use> TVariableUse::unassigned() const
{
    QList<Use> found;
    for (const Read& read : fReads)
        if (!fAssigned.count(read.name))
            found.append({ read.name.toString(), read.line, read.column });
    return found;
}
