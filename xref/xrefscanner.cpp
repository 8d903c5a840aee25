#include "xrefscanner.h"

#include "includewords.h"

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

bool startsWithWord(QStringView text, qsizetype at, QLatin1StringView word)
{
    return text.size() - at >= word.size()
        && text.sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

bool isLabelChar(QChar c) { return c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'$' || c == u'%'; }

// Whether the lexer needs to see a line at all: one that holds none of the
// words the index reads (CALL, INCLUDE, INSERT, OPEN, EQU) and cannot start
// with a label (a leading number, or a first word right before a colon) adds
// nothing. The test may say yes too often, never too seldom.
bool mayMatter(QStringView line)
{
    qsizetype first = 0;
    while (first < line.size() && (line[first] == u' ' || line[first] == u'\t'))
        ++first;
    if (first < line.size() && line[first].isDigit())
        return true;
    qsizetype word = first;
    while (word < line.size() && isLabelChar(line[word]))
        ++word;
    if (word > first && word < line.size() && line[word] == u':')
        return true;
    for (qsizetype i = first; i < line.size(); ++i) {
        switch (line[i].unicode() | 0x20) { // lower case for ASCII letters
        case u'c':
            if (startsWithWord(line, i, L1("CALL")))
                return true;
            break;
        case u'i':
            if (startsWithWord(line, i, L1("INCLUDE")) || startsWithWord(line, i, L1("INSERT")))
                return true;
            break;
        case u'o':
            if (startsWithWord(line, i, L1("OPEN")))
                return true;
            break;
        case u'e':
            if (startsWithWord(line, i, L1("EQU")))
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

// Calls `line` with each line of a record, cut at line breaks or field
// marks (a CR before a line break goes with it), numbered from 1.
template <typename F> void forEachLine(QStringView text, F line)
{
    qsizetype start = 0;
    int number = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n' && text[i] != QChar(FieldMark))
            continue;
        qsizetype end = i;
        if (end > start && text[end - 1] == u'\r' && i < text.size() && text[i] == u'\n')
            --end;
        line(text.sliced(start, end - start), ++number);
        start = i + 1;
    }
}

} // namespace

TXrefScanner::TXrefScanner(const TCustomLanguage& basic)
    : fTokens(basic)
{
}

// Two 64-bit hashes of the lines, each followed by a line break, whatever
// separated them in the record: enough to tell a changed item from the same one.
QByteArray TXrefScanner::hashOf(const QString& text)
{
    size_t first = 0x5452;
    size_t second = 0x5846;
    forEachLine(text, [&](QStringView line, int) {
        first = qHashBits(line.data(), size_t(line.size()) * 2, first) ^ 0x9e3779b97f4a7c15ULL;
        second = qHashBits(line.data(), size_t(line.size()) * 2, second + 0x632be59bd9b4e019ULL);
    });
    QByteArray hash(16, Qt::Uninitialized);
    qToLittleEndian<quint64>(first, hash.data());
    qToLittleEndian<quint64>(second, hash.data() + 8);
    return hash;
}

TXrefItem TXrefScanner::scan(const QString& file, const QString& item, const QString& text) const
{
    return scan(file, item, text, hashOf(text));
}

TXrefItem TXrefScanner::scan(
    const QString& file, const QString& item, const QString& text, const QByteArray& hash) const
{
    TXrefItem out;
    out.file = file;
    out.item = item;
    out.hash = hash;
    bool headerOpen = true;
    forEachLine(text, [&](QStringView view, int number) {
        if (!headerOpen && !mayMatter(view))
            return;
        scanLine(view.toString(), number, out, headerOpen);
    });
    share(out.file);
    for (TXrefEquate& equate : out.equates)
        share(equate.value);
    out.uses.squeeze();
    out.labels.squeeze();
    return out;
}

void TXrefScanner::scanLine(const QString& line, int number, TXrefItem& out, bool& headerOpen) const
{
    const TLineTokens tokens = fTokens.line(line);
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
    const QString text = line.trimmed(); // one copy for the uses of the line
    for (qsizetype u = usesBefore; u < out.uses.size(); ++u) {
        TXrefUse& use = out.uses[u];
        use.text = text;
        share(use.name);
        share(use.file);
    }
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
