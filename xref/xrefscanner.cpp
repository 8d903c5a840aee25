#include "xrefscanner.h"

#include "includewords.h"
#include "xreflines.h"

#include <QtEndian>

namespace {

using L1 = QLatin1String;

constexpr char16_t FieldMark = 0x00FE;

bool isQuote(QChar c) { return c == u'"' || c == u'\'' || c == u'\\'; }

// "TEXT", 'TEXT' or \TEXT\ without its quotes; anything else as it is.
QString unquoted(const QString& text)
{
    if (text.size() >= 2 && isQuote(text.front()) && text.back() == text.front())
        return text.mid(1, text.size() - 2);
    return text;
}

bool isIncludeWord(const TSourceToken& token)
{
    if (token.kind == TTokenKind::String || token.kind == TTokenKind::Comment)
        return false;
    for (const char* word : { "$INCLUDE", "$INSERT", "INCLUDE", "INSERT", "#INCLUDE" })
        if (token.text.compare(L1(word), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'$' || c == u'%' || c == u'*' || c == u'!'
        || c == u'-';
}

// The name that starts at `at` in `line` (blanks skipped first).
QString nameAt(const QString& line, qsizetype at)
{
    while (at < line.size() && (line[at] == u' ' || line[at] == u'\t'))
        ++at;
    qsizetype end = at;
    while (end < line.size() && isNameChar(line[end]))
        ++end;
    return line.mid(at, end - at);
}

// A 64-bit hash of `size` bytes that is the same in every run of the
// program and on every machine (Qt's own hashes are seeded afresh in each
// process, and a cache written by one run is read by the next): four lanes
// of multiply and rotate over eight bytes at a time, then the tail, mixed.
quint64 stableHash(const char* data, size_t size)
{
    constexpr quint64 P1 = 11400714785074694791ULL;
    constexpr quint64 P2 = 14029467366897019727ULL;
    constexpr quint64 P3 = 1609587929392839161ULL;
    constexpr quint64 P4 = 9650029242287828579ULL;
    constexpr quint64 P5 = 2870177450012600261ULL;
    const auto rotl = [](quint64 v, int n) { return (v << n) | (v >> (64 - n)); };
    const auto round = [&](quint64 acc, quint64 input) { return rotl(acc + input * P2, 31) * P1; };
    const auto merge = [&](quint64 acc, quint64 lane) { return (acc ^ round(0, lane)) * P1 + P4; };
    const char* at = data;
    const char* const end = data + size;
    quint64 h = P5;
    if (size >= 32) {
        quint64 lanes[4] = { P1 + P2, P2, 0, 0 - P1 };
        for (; end - at >= 32; at += 32)
            for (int i = 0; i < 4; ++i)
                lanes[i] = round(lanes[i], qFromLittleEndian<quint64>(at + 8 * i));
        h = rotl(lanes[0], 1) + rotl(lanes[1], 7) + rotl(lanes[2], 12) + rotl(lanes[3], 18);
        for (const quint64 lane : lanes)
            h = merge(h, lane);
    }
    h += size;
    for (; end - at >= 8; at += 8)
        h = rotl(h ^ round(0, qFromLittleEndian<quint64>(at)), 27) * P1 + P4;
    for (; at < end; ++at)
        h = rotl(h ^ (quint64(quint8(*at)) * P5), 11) * P1;
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    h *= P3;
    h ^= h >> 32;
    return h;
}

// The text as the server keeps it: line breaks become field marks, and a CR
// before a line break goes.
QString withFieldMarks(const QString& text)
{
    QString marks = text;
    if (marks.contains(u'\r'))
        marks.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    char16_t* const end = reinterpret_cast<char16_t*>(marks.data()) + marks.size();
    for (char16_t* c = reinterpret_cast<char16_t*>(marks.data()); c != end; ++c)
        *c = *c == u'\n' ? FieldMark : *c;
    return marks;
}

} // namespace

TXrefScanner::TXrefScanner(const TCustomLanguage& basic)
    : fTokens(basic)
{
}

// A 64-bit hash of the text as the server keeps it (field marks between the
// lines), whatever separated its lines in the record, and the length of that
// text: enough to tell a changed item from the same one. A record read from
// the server is hashed as it is.
QByteArray TXrefScanner::hashOf(const QString& text)
{
    const bool asKept = !text.contains(u'\n') && !text.contains(u'\r');
    const QString normal = asKept ? QString() : withFieldMarks(text);
    const QStringView record = asKept ? QStringView(text) : QStringView(normal);
    QByteArray hash(16, Qt::Uninitialized);
    qToLittleEndian<quint64>(
        stableHash(reinterpret_cast<const char*>(record.data()), size_t(record.size()) * 2), hash.data());
    qToLittleEndian<quint64>(quint64(record.size()), hash.data() + 8);
    return hash;
}

TXrefItem TXrefScanner::scan(const QString& file, const QString& item, const QString& text) const
{
    TXrefItem out = read(file, item, text, hashOf(text));
    shareNames(out);
    return out;
}

TXrefItem TXrefScanner::read(
    const QString& file, const QString& item, const QString& text, const QByteArray& hash) const
{
    TXrefItem out;
    out.file = file;
    out.item = item;
    out.hash = hash;
    bool headerOpen = true;
    forEachXrefLine(text, [&](QStringView view, int number, TXrefLineNeed need) {
        if (headerOpen)
            need = TXrefLineNeed::Everything;
        if (need == TXrefLineNeed::Nothing)
            return;
        // A line that can hold nothing but a label is read up to its first token.
        scanLine(view.toString(), number, out, headerOpen, need == TXrefLineNeed::Label ? 1 : -1);
    });
    out.uses.squeeze();
    out.labels.squeeze();
    return out;
}

void TXrefScanner::shareNames(TXrefItem& item) const
{
    share(item.file);
    for (TXrefEquate& equate : item.equates)
        share(equate.value);
    for (TXrefUse& use : item.uses) {
        share(use.name);
        share(use.file);
    }
}

void TXrefScanner::scanLine(const QString& line, int number, TXrefItem& out, bool& headerOpen, int tokenLimit) const
{
    const TLineTokens tokens = fTokens.line(line, tokenLimit);
    if (tokens.isEmpty())
        return;
    const QString label = TSourceTokens::labelOf(tokens);
    if (!label.isEmpty())
        out.addLabel(label);
    int from = label.isEmpty() ? 0 : 1;
    const int usesBefore = int(out.uses.size());
    for (int k = from; k <= tokens.size(); ++k) {
        const bool end = k == tokens.size() || tokens[k].kind == TTokenKind::Comment;
        if (end || tokens[k].kind == TTokenKind::Separator) {
            if (k > from)
                scanStatement(line, tokens, from, k, number, out, headerOpen);
            from = k + 1;
            if (end)
                break;
        }
    }
    if (out.uses.size() == usesBefore)
        return;
    const QString text = line.trimmed(); // one copy for the uses of the line
    for (qsizetype u = usesBefore; u < out.uses.size(); ++u)
        out.uses[u].text = text;
}

void TXrefScanner::share(QString& name) const
{
    if (name.isEmpty())
        return;
    const auto known = fNames.constFind(name);
    if (known != fNames.constEnd())
        name = *known;
    else
        fNames.insert(name);
}

void TXrefScanner::scanStatement(const QString& line, const TLineTokens& tokens, int from, int to,
    int lineNumber, TXrefItem& out, bool& headerOpen) const
{
    const TSourceToken& first = tokens[from];
    if (isIncludeWord(first)) {
        readInclude(line, tokens, from, to, lineNumber, out);
        return;
    }
    if (first.kind == TTokenKind::Directive)
        return;
    if (headerOpen) {
        headerOpen = false;
        readHeader(tokens, from, to, out);
        if (out.header != TXrefHeader::None)
            return;
    }
    if (first.isWord(L1("EQU")) || first.isWord(L1("EQUATE")))
        readEquates(tokens, from + 1, to, out);
    for (int k = from; k < to; ++k) {
        if (tokens[k].isWord(L1("CALL")))
            readCall(line, tokens[k], lineNumber, out);
        else if (tokens[k].isWord(L1("OPEN")))
            readOpen(tokens, k + 1, to, lineNumber, out);
    }
}

void TXrefScanner::readHeader(const TLineTokens& tokens, int from, int to, TXrefItem& out)
{
    const TSourceToken& first = tokens[from];
    if (first.isWord(L1("PROGRAM")))
        out.header = TXrefHeader::Program;
    else if (first.isWord(L1("SUBROUTINE")) || first.isWord(L1("SUB")))
        out.header = TXrefHeader::Subroutine;
    else if (first.isWord(L1("FUNCTION")) || first.isWord(L1("DEFFUN")))
        out.header = TXrefHeader::Function;
    else
        return;
    if (from + 1 < to)
        out.declaredName = tokens[from + 1].text.section(u'(', 0, 0);
}

void TXrefScanner::readInclude(
    const QString& line, const TLineTokens& tokens, int from, int to, int lineNumber, TXrefItem& out)
{
    const int endColumn = to < tokens.size() ? tokens[to].column : int(line.size());
    const QStringList words
        = includewords::basicWords(line.mid(tokens[from].column, endColumn - tokens[from].column));
    TXrefUse use;
    use.kind = TXrefUseKind::Include;
    use.line = lineNumber;
    if (!includewords::readTarget(words, 1, use.file, use.name))
        return;
    use.name = unquoted(use.name);
    use.file = unquoted(use.file);
    out.uses << use;
}

// NAME TO value, NAME LIT "value", ... where a value of one string names a
// literal.
void TXrefScanner::readEquates(const TLineTokens& tokens, int from, int to, TXrefItem& out)
{
    int k = from;
    while (k + 1 < to) {
        const TSourceToken& name = tokens[k];
        const TSourceToken& verb = tokens[k + 1];
        const bool lit = verb.isWord(L1("LIT"));
        if (!verb.isWord(L1("TO")) && !lit)
            return;
        int end = k + 2;
        while (end < to && tokens[end].text != L1(","))
            ++end;
        if (end == k + 3 && tokens[k + 2].kind == TTokenKind::String) {
            QString value = unquoted(tokens[k + 2].text);
            if (lit)
                value = unquoted(value);
            out.equates << TXrefEquate { name.text, value };
        }
        k = end + 1;
    }
}

void TXrefScanner::readCall(const QString& line, const TSourceToken& call, int lineNumber, TXrefItem& out)
{
    qsizetype at = call.end();
    while (at < line.size() && (line[at] == u' ' || line[at] == u'\t'))
        ++at;
    TXrefUse use;
    use.line = lineNumber;
    if (at < line.size() && line[at] == u'@') {
        use.kind = TXrefUseKind::IndirectCall;
        use.name = nameAt(line, at + 1);
    } else {
        use.kind = TXrefUseKind::Call;
        use.name = nameAt(line, at);
    }
    if (!use.name.isEmpty())
        out.uses << use;
}

// OPEN "FILE", OPEN "DICT", "FILE", OPEN "DICT FILE" or OPEN NAME, up to TO.
void TXrefScanner::readOpen(const TLineTokens& tokens, int from, int to, int lineNumber, TXrefItem& out)
{
    QList<const TSourceToken*> args;
    int k = from;
    while (k < to && !tokens[k].isWord(L1("TO")) && !tokens[k].isWord(L1("ELSE"))
        && !tokens[k].isWord(L1("THEN"))) {
        const bool single = k + 1 == to || tokens[k + 1].text == L1(",") || tokens[k + 1].isWord(L1("TO"))
            || tokens[k + 1].isWord(L1("ELSE")) || tokens[k + 1].isWord(L1("THEN"));
        if (!single)
            return; // an expression: its value is not known here
        args << &tokens[k];
        k += tokens.value(k + 1).text == L1(",") ? 2 : 1;
    }
    if (args.isEmpty() || args.size() > 2)
        return;
    TXrefUse use;
    use.kind = TXrefUseKind::Open;
    use.line = lineNumber;
    if (args.size() == 2) {
        if (args[0]->kind != TTokenKind::String)
            return;
        use.dict = unquoted(args[0]->text).compare(L1("DICT"), Qt::CaseInsensitive) == 0;
    }
    const TSourceToken& name = *args.back();
    if (name.kind == TTokenKind::String) {
        use.name = unquoted(name.text).trimmed();
        if (args.size() == 1 && use.name.startsWith(L1("DICT "), Qt::CaseInsensitive)) {
            use.dict = true;
            use.name = use.name.mid(5).trimmed();
        }
    } else if (name.isCode() && !name.text.isEmpty() && name.text[0].isLetter()) {
        use.name = name.text;
        use.viaName = true;
    }
    if (!use.name.isEmpty())
        out.uses << use;
}
