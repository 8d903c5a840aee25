/*
 * Reads one line's tokens into TLineFacts. Reader gathers the facts and numbers every name through
 * the item's shared TNameTable, so one name keeps one number across all lines. readLineFacts runs
 * the readers in a fixed order and calls done() last, which moves the gathered facts into the
 * result.
 */
#include "linefacts.h"

#include "completionwords.h"
#include "outline.h"

#include <QVarLengthArray>

namespace {

using L1 = QLatin1String;
using Kind = TLineFacts::Kind;

bool isJumpWord(const TSourceToken& token)
{
    return token.isWord(L1("GOSUB")) || token.isWord(L1("GOTO")) || token.isWord(L1("GO"));
}

// Gathers a line's facts, numbering their names. The facts gather on the
// stack and leave in a vector of their own size (done()), one allocation
// per line instead of one each time the vector grows.
class Reader : public TVariableUse::Sink {
public:
    Reader(TNameTable& names, TLineFacts& facts)
        : fNames(names)
        , fFacts(facts)
    {
    }

    void add(Kind kind, QStringView name, int column)
    {
        fGathered.append({ kind, fNames.intern(name), column });
    }
    void done() { fFacts.facts.assign(fGathered.begin(), fGathered.end()); }
    void assigned(const TSourceToken& name) override { add(Kind::Assigned, name.text, name.column); }
    void read(const TSourceToken& name) override { add(Kind::Read, name.text, name.column); }

    void label(const TLineTokens& tokens)
    {
        const QString name = TSourceTokens::labelOf(tokens);
        if (!name.isEmpty())
            add(Kind::Label, name, tokens.first().column);
    }

    // The lexer stops in front of a quote that does not close.
    void unterminated(const QString& text, const TLineTokens& tokens)
    {
        // The scan starts after the last token and skips blanks. Only a quote character found
        // there is recorded, so a line that ends in blanks records nothing.
        int from = tokens.isEmpty() ? 0 : tokens.last().end();
        while (from < text.size() && text[from].isSpace())
            ++from;
        if (from >= text.size())
            return;
        const QChar c = text[from];
        if (c == u'"' || c == u'\'' || c == u'\\')
            fFacts.unterminated = from;
    }

    void statements(const TLineTokens& tokens)
    {
        forEachStatement(
            tokens, [this](const TSourceToken* at, const TSourceToken* stop) { statement(at, stop); });
    }

private:
    TNameTable& fNames;
    TLineFacts& fFacts;
    QVarLengthArray<TLineFacts::Fact, 64> fGathered;

    void statement(const TSourceToken* first, const TSourceToken* end)
    {
        // An include ends the scan of its statement, so its operands are never taken as jump
        // targets.
        if (isIncludeWord(first, end)) {
            fFacts.includeOrCall = true;
            return;
        }
        for (const TSourceToken* at = first; at != end; ++at) {
            if (isJumpWord(*at))
                jumps(at, end);
            else if (at->isWord(L1("RETURN")) && at + 2 < end && (at + 1)->isWord(L1("TO")))
                jump(at + 2);
            else if (at->isWord(L1("CALL")))
                fFacts.includeOrCall = true;
        }
    }

    // GOTO A, GO TO A, GOSUB A, ON X GOSUB A, B, C.
    void jumps(const TSourceToken* word, const TSourceToken* end)
    {
        const TSourceToken* target = word + 1;
        if (word->isWord(L1("GO"))) {
            if (target == end || !target->isWord(L1("TO")))
                return;
            ++target;
        }
        // In "GOSUB A, B, C" each target is taken and the loop steps over the comma. It stops at a
        // token that is not a name or number, at a missing comma, or at a trailing comma. "GO"
        // counts only when TO follows it.
        while (target != end && isNameOrNumber(*target)) {
            jump(target);
            if (target + 1 == end || (target + 1)->text != L1(",") || target + 2 == end)
                break;
            target += 2;
        }
    }

    void jump(const TSourceToken* target)
    {
        // The check is repeated here because the RETURN TO path reaches this without testing its
        // target.
        if (isNameOrNumber(*target))
            add(Kind::Jump, target->text, target->column);
    }
};

Kind factOf(TItemWordKind kind)
{
    switch (kind) {
    case TItemWordKind::Label:
        return Kind::WordLabel;
    case TItemWordKind::Equate:
        return Kind::WordEquate;
    case TItemWordKind::Name:
        break;
    }
    // Name, and any value the switch does not list, map to WordName.
    return Kind::WordName;
}

} // namespace

bool isNameOrNumber(const TSourceToken& token)
{
    return token.isCode() && !token.text.isEmpty()
        && (token.text[0].isLetterOrNumber() || token.text[0] == u'_');
}

bool isIncludeWord(const TSourceToken* at, const TSourceToken* end)
{
    if (at->kind == TTokenKind::Directive) {
        const QString upper = at->text.toUpper();
        return upper == L1("$INCLUDE") || upper == L1("$INSERT") || upper == L1("$CHAIN")
            || upper == L1("#INCLUDE");
    }
    // at must point before end. INCLUDE or INSERT counts only when a token other than "(" follows
    // it.
    if (!at->isWord(L1("INCLUDE")) && !at->isWord(L1("INSERT")))
        return false;
    return at + 1 != end && (at + 1)->text != L1("(");
}

TLineFacts readLineFacts(
    const QString& text, const TLineTokens& tokens, TNameTable& names, TLineFacts::Scope scope)
{
    TLineFacts facts;
    Reader reader(names, facts);
    reader.label(tokens);
    reader.unterminated(text, tokens);
    reader.statements(tokens);
    facts.end = TVariableUse::readLine(tokens, {}, reader);
    TBlockStructure::readLine(tokens, facts.blocks);
    // The checker scope stops after the variable and block facts and skips gosub targets, include
    // names and item words.
    if (scope == TLineFacts::Scope::Checker) {
        reader.done();
        return facts;
    }
    forEachGosubTarget(tokens,
        [&reader](const TSourceToken& target) { reader.add(Kind::Gosub, target.text, target.column); });
    facts.mayInclude = mayNameInclude(text);
    forEachLineWord(tokens, [&reader](TItemWordKind kind, QStringView word, int column) {
        reader.add(factOf(kind), word, column);
    });
    // done() must follow the last add, since it copies what was gathered into facts.facts.
    reader.done();
    return facts;
}

TItemFacts::TItemFacts(const QStringList& texts, const QList<TLineTokens>& tokens, TLineFacts::Scope scope)
{
    lines.reserve(size_t(tokens.size()));
    // texts needs an entry for every line of tokens, and all lines share the item's names table.
    for (qsizetype line = 0; line < tokens.size(); ++line)
        lines.push_back(readLineFacts(texts[line], tokens[line], names, scope));
}
