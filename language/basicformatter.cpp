/*
 * Re-indents BASIC lines one at a time with a LineFormatter that carries a block level from each
 * line to the next. A line is split into words: runs of word characters, plus single punctuation
 * characters. A closer at the statement's start lowers the level before the line is printed, and
 * the statement's first and last words raise it for the lines after. Format feeds a whole program
 * through one formatter. shapeOf feeds one line through a formatter started so deep that clamping
 * at zero never hides a change, and reports the two level moves.
 */
#include "basicformatter.h"

#include "conversions.h"
#include "linetext.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace {

// A word of the line: where it starts and ends. Words only hold ASCII
// characters, so comparing them with the keyword lists ignoring ASCII case
// is comparing their upper-case form.
struct Word {
    qsizetype start;
    qsizetype end;
};

bool isWordChar(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'$'
        || c == u'.' || c == u'_' || c == u'"' || c == u'\'' || c == u'\\';
}

bool isSingleWord(char16_t c)
{
    switch (c) {
    case u'!': case u'#': case u'(': case u')': case u'*': case u'+': case u',': case u'-': case u'/':
    case u':': case u';': case u'<': case u'=': case u'>': case u'[': case u']': case u'^':
        return true;
    default:
        return false;
    }
}

// Quotes are ordinary word characters: the splitter knows no strings.
void splitWords(QStringView s, std::vector<Word>& words)
{
    words.clear();
    const char16_t* text = s.utf16();
    qsizetype start = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = text[i];
        if (isWordChar(c)) {
            if (start < 0)
                start = i;
            continue;
        }
        if (start >= 0)
            words.push_back({start, i});
        start = -1;
        // A punctuation character ends the current word and is a word of its own; a blank or TAB
        // only ends it, so "A=B+1" splits into A, =, B, +, 1.
        if (isSingleWord(c))
            words.push_back({i, i + 1});
    }
    // The last word runs to the end of the text when no separator follows it.
    if (start >= 0)
        words.push_back({start, s.size()});
}

class WordsOf {
public:
    WordsOf(QStringView s, const std::vector<Word>& words) : s(s), words(words) {}

    size_t size() const { return words.size(); }
    QStringView at(size_t i) const { return s.mid(words[i].start, words[i].end - words[i].start); }
    // Words and keywords are ASCII, so ignoring case is folding a-z.
    bool is(size_t i, QLatin1String word) const
    {
        // The length test comes first, so the loop below never reads past the word or the keyword.
        if (i >= words.size() || words[i].end - words[i].start != word.size())
            return false;
        const char16_t* text = s.utf16() + words[i].start;
        for (qsizetype k = 0; k < word.size(); ++k)
            if (upper(text[k]) != upper(char16_t(uchar(word.data()[k]))))
                return false;
        return true;
    }
    bool isAny(size_t i, std::initializer_list<QLatin1String> list) const
    {
        return std::any_of(list.begin(), list.end(), [&](QLatin1String w) { return is(i, w); });
    }
    const Word& operator[](size_t i) const { return words[i]; }

private:
    QStringView s;
    const std::vector<Word>& words;

    static char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; }
};

using L1 = QLatin1String;

// UNTIL and WHILE are in both lists: inside a LOOP, "WHILE X DO" prints one level back, and its DO
// brings the following lines back to the loop's level.
const std::initializer_list<QLatin1String> closers = {L1("NEXT"), L1("END"), L1("CASE"), L1("UNTIL"), L1("WHILE"),
    L1("REPEAT")};
const std::initializer_list<QLatin1String> openers = {L1("THEN"), L1("ELSE"), L1("BEGIN"), L1("FOR"), L1("LOOP"),
    L1("UNTIL"), L1("WHILE"), L1("DO"), L1("LOCKED")};
const std::initializer_list<QLatin1String> commentStarters = {L1("*"), L1("!"), L1("REM")};

class LineFormatter {
public:
    LineFormatter(int margin, int step, int startLevel = 0) : margin(margin), step(step), level(startLevel) {}

    int currentLevel() const { return level; }
    int lastPrintedLevel() const { return printedLevel; }

    void formatLine(QString& line)
    {
        printedLevel = level;
        qsizetype start = 0;
        // A line of nothing but blanks is left exactly as it was; other lines lose their leading
        // blanks here and their trailing ones below.
        while (start < line.size() && linetext::isBlankOrControl(line[start]))
            ++start;
        if (start < line.size()) {
            QString out = layout(QStringView(line).mid(start));
            qsizetype n = out.size();
            while (n > 0 && linetext::isBlankOrControl(out[n - 1]))
                --n;
            out.truncate(n);
            line = std::move(out);
        }
        // Clamping after each line keeps surplus closers early in a program from pulling later
        // lines left of the margin.
        level = std::max(level, 0);
    }

private:
    const int margin;
    const int step;
    int level = 0;
    int printedLevel = 0; // the level the last line was printed at, before clamping
    std::vector<Word> buffer;

    QString layout(QStringView s)
    {
        splitWords(s, buffer);
        const WordsOf words(s, buffer);
        if (words.size() == 0)
            return s.toString();
        // Comment lines keep their text but, with leading blanks already gone, land in column 1
        // and change no level.
        if (words.is(0, L1("!")) || words.is(0, L1("*")))
            return s.toString();
        // A directive line also lands in column 1; with first at -1 only its last word can raise
        // the level.
        if (s[words[0].start] == u'$') {
            changeLevel(words, 0, -1);
            return s.toString();
        }
        return layoutCode(s, words);
    }

    QString layoutCode(QStringView s, const WordsOf& words)
    {
        const size_t n = words.size();
        size_t statement = 0;
        qsizetype labelEnd = 0;
        // "MAIN: X = 1" has a label and code from word 2; "X : = 1" is not a label because "="
        // follows the colon.
        if (n >= 2 && words.is(1, L1(":")) && (n == 2 || !words.is(2, L1("=")))) {
            statement = 2;
            labelEnd = words[1].end;
        } else if (IsNumericText(words.at(0))) {
            statement = 1;
            labelEnd = words[0].end;
        }
        // first is -1 when the line holds only a label, so no closer test runs and nothing is
        // scanned.
        const long first = statement < n ? long(statement) : -1;
        size_t scanStart = statement;
        if (first >= 0 && words.isAny(statement, closers)) {
            --level;
            scanStart = statement + 1;
            if (words.is(statement, L1("END")) && words.is(scanStart, L1("CASE"))) {
                --level;
                ++scanStart;
            }
        }
        // Recorded after the closers and before clamping, so shapeOf reports -2 for END CASE even
        // at level 0.
        printedLevel = level;
        const int indent = std::max(level, 0) * step;
        QString out;
        out.reserve(s.size() + margin + 2 + indent);
        if (statement > 0)
            appendLabelColumn(out, s.left(labelEnd));
        else
            out.resize(margin, u' ');
        out.resize(out.size() + indent, u' ');
        if (statement > 0)
            appendRestAfterLabel(out, s.mid(labelEnd));
        else
            out.append(s);
        changeLevel(words, scanStart, first);
        return out;
    }

    // The label (blanks inside it dropped, so "MAIN :" prints as "MAIN:"),
    // one blank, and blanks up to the margin.
    void appendLabelColumn(QString& out, QStringView label) const
    {
        for (QChar c : label)
            if (c != u' ')
                out.append(c);
        out.append(u' ');
        // With margin 3, "10" becomes "10 " and is padded to four columns; a label longer than the
        // margin keeps just its one blank.
        if (out.size() < margin + 1)
            out.resize(margin + 1, u' ');
    }

    // The code after a label keeps exactly one blank in front of it, however
    // many it had, so that formatting again does not push it further right.
    static void appendRestAfterLabel(QString& out, QStringView rest)
    {
        qsizetype i = 0;
        while (i < rest.size() && rest[i] == u' ')
            ++i;
        // A label with nothing after it gets no blank here; formatLine trims the label column's
        // padding.
        if (i == rest.size())
            return;
        out.append(u' ');
        out.append(rest.mid(i));
    }

    // `first` is the index of the statement's first word, or -1.
    void changeLevel(const WordsOf& words, size_t scanStart, long first)
    {
        const bool hasFirst = first >= 0;
        // BEGIN CASE at level 0 leaves level 2; each CASE closes to 1, prints there and reopens to
        // 2. END CASE then closes twice, back to 0.
        if (hasFirst && words.is(size_t(first), L1("BEGIN")))
            level += 2;
        else if (hasFirst && words.isAny(size_t(first), {L1("FOR"), L1("CASE")}))
            level += 1;
        long last = -1;
        bool statementStart = true;
        bool stoppedAtComment = false;
        for (size_t i = scanStart; i < words.size(); ++i) {
            // A comment word at a statement's start, the line's or one after ";", ends the scan,
            // so "X = 1 ; * THEN" opens nothing.
            if (statementStart && words.isAny(i, commentStarters)) {
                stoppedAtComment = true;
                break;
            }
            if (words.is(i, L1(";"))) {
                statementStart = true;
                continue;
            }
            statementStart = false;
            last = long(i);
        }
        if (last < 0)
            return;
        // Only the last word before any trailing comment counts: "IF A THEN" opens a level, "IF A
        // THEN PRINT B" opens none. "END ELSE" nets -1 before and +1 after.
        if (words.isAny(size_t(last), openers))
            level += 1;
        if (hasFirst && words.is(size_t(first), L1("END")) && words.is(size_t(last), L1("CASE")))
            level -= 1;
        const size_t n = words.size();
        if (words.is(size_t(last), L1("ERROR")) && n > 2 && words.is(stoppedAtComment ? n - 1 : n - 2, L1("ON")))
            level += 1;
    }
};

}  // namespace

void TBasicFormatter::Format(QStringList& lines, int margin, int step)
{
    // A negative margin or step counts as 0.
    LineFormatter formatter(std::max(margin, 0), std::max(step, 0));
    for (QString& line : lines)
        formatter.formatLine(line);
}

TBasicFormatter::TLineShape TBasicFormatter::shapeOf(const QString& line)
{
    // Deep enough that no line clamps at 0.
    constexpr int deep = 1000;
    // With margin and step at 0 only levels matter: END CASE prints at 998, so before is -2; BEGIN
    // CASE ends at 1002, so after is +2.
    LineFormatter formatter(0, 0, deep);
    // formatLine rewrites its argument, so the caller's line is not touched.
    QString copy = line;
    formatter.formatLine(copy);
    return { formatter.lastPrintedLevel() - deep, formatter.currentLevel() - formatter.lastPrintedLevel() };
}
