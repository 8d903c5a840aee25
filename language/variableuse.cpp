#include "variableuse.h"

namespace {

using L1 = QLatin1String;

bool isName(const TSourceToken& token) { return token.isCode() && token.style == L1("Name"); }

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
    static const QSet<QString> words = { "CRT", "PRINT", "DISPLAY", "IF", "CASE", "WHILE", "UNTIL", "WRITE",
        "WRITEU", "WRITEV", "WRITEVU", "MATWRITE", "MATWRITEU", "WRITESEQ", "WRITESEQF", "WRITEBLK", "WRITET",
        "DELETE", "DELETEU", "RELEASE", "CLOSE", "CLOSESEQ", "STOP", "STOPE", "STOPM", "ABORT", "ABORTE",
        "ABORTM", "DATA", "HEADING", "FOOTING", "SLEEP", "PRINTERR" };
    return isKeyword(first) && words.contains(first.text.toUpper());
}

// A word inside a reading statement that makes names in it assigned after
// all: WHILE READNEXT ID, IF INPUT ... and the like.
bool assignsInside(const TSourceToken& token)
{
    static const QSet<QString> words
        = { "REMOVE", "LOCATE", "INPUT", "FIND", "FINDSTR", "SETTING", "CAPTURING", "RETURNING", "GETLIST",
              "GET", "OPEN", "OPENSEQ", "OPENPATH", "SELECT", "SELECTE", "SELECTN", "SELECTV", "SELECTINDEX",
              "MATPARSE", "MATBUILD", "CONVERT", "CALL", "EXECUTE", "PERFORM" };
    if (!isKeyword(token))
        return false;
    const QString upper = token.text.toUpper();
    return upper.startsWith(L1("READ")) || upper.startsWith(L1("MATREAD")) || words.contains(upper);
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
            fAssigned.insert(first->text);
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
            fAssigned.insert(at->text);
        else if (own && !(at + 1 != end && (at + 1)->text == L1("(")))
            read(*at, line);
    }
    return mode;
}

// Names are kept as written (one upper-casing per distinct name, not per use).
void TVariableUse::read(const TSourceToken& token, int line)
{
    if (fFirstRead.contains(token.text))
        return;
    fFirstRead.insert(token.text, { token.text, line, token.column });
    fReadOrder.append(token.text);
}

QList<TVariableUse::Use> TVariableUse::unassigned() const
{
    QSet<QString> assigned;
    for (const QString& name : fAssigned)
        assigned.insert(name.toUpper());
    QList<Use> found;
    QSet<QString> reported;
    for (const QString& name : fReadOrder) {
        const QString key = name.toUpper();
        if (!assigned.contains(key) && !reported.contains(key)) {
            reported.insert(key);
            found.append(fFirstRead.value(name));
        }
    }
    return found;
}
