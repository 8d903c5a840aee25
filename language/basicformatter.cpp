#include "basicformatter.h"

#include "conversions.h"
#include "linetext.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace {

struct Word {
    QString text;  // as written
    QString upper;
    qsizetype end;  // position in the line just after the word
};

bool isWordChar(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'$'
        || c == u'.' || c == u'_' || c == u'"' || c == u'\'' || c == u'\\';
}

bool isSingleWord(char16_t c)
{
    static const QString singles = QStringLiteral("!#()*+,-/:;<=>[]^");
    return c < 128 && singles.contains(QChar(c));
}

// Quotes are ordinary word characters: the splitter knows no strings.
std::vector<Word> splitWords(const QString& s)
{
    std::vector<Word> words;
    qsizetype start = -1;
    auto close = [&](qsizetype at) {
        if (start >= 0) {
            const QString text = s.mid(start, at - start);
            words.push_back({text, text.toUpper(), at});
        }
        start = -1;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (isWordChar(c)) {
            if (start < 0)
                start = i;
        } else {
            close(i);
            if (isSingleWord(c))
                words.push_back({QString(QChar(c)), QString(QChar(c)), i + 1});
        }
    }
    close(s.size());
    return words;
}

bool isOneOf(const QString& word, std::initializer_list<const char*> list)
{
    return std::any_of(list.begin(), list.end(), [&](const char* w) { return word == QLatin1String(w); });
}

bool isCloser(const QString& w) { return isOneOf(w, {"NEXT", "END", "CASE", "UNTIL", "WHILE", "REPEAT"}); }
bool isOpener(const QString& w)
{
    return isOneOf(w, {"THEN", "ELSE", "BEGIN", "FOR", "LOOP", "UNTIL", "WHILE", "DO", "LOCKED"});
}
bool isCommentStarter(const QString& w) { return isOneOf(w, {"*", "!", "REM"}); }

class LineFormatter {
public:
    LineFormatter(int margin, int step) : margin(margin), step(step) {}

    void formatLine(QString& line)
    {
        const QString s = linetext::trimLeftControls(line);
        if (!s.isEmpty())
            line = linetext::trimRightControls(layout(s));
        level = std::max(level, 0);
    }

private:
    const int margin;
    const int step;
    int level = 0;

    QString layout(const QString& s)
    {
        const std::vector<Word> words = splitWords(s);
        if (words.empty())
            return s;
        const QString& w1 = words[0].text;
        if (w1 == u'!' || w1 == u'*')
            return s;
        if (w1.startsWith(u'$')) {
            changeLevel(words, 0, QString());
            return s;
        }
        return layoutCode(s, words);
    }

    QString layoutCode(const QString& s, const std::vector<Word>& words)
    {
        const size_t n = words.size();
        size_t statement = 0;
        qsizetype labelEnd = 0;
        if (n >= 2 && words[1].text == u':' && (n == 2 || words[2].text != u'=')) {
            statement = 2;
            labelEnd = words[1].end;
        } else if (IsNumericText(words[0].text)) {
            statement = 1;
            labelEnd = words[0].end;
        }
        const QString first = statement < n ? words[statement].upper : QString();
        size_t scanStart = statement;
        if (isCloser(first)) {
            --level;
            scanStart = statement + 1;
            if (first == QLatin1String("END") && scanStart < n && words[scanStart].upper == QLatin1String("CASE")) {
                --level;
                ++scanStart;
            }
        }
        const QString lead = statement > 0 ? labelColumn(s.left(labelEnd)) : QString(margin, u' ');
        const QString body = statement > 0 ? restAfterLabel(s.mid(labelEnd)) : s;
        const QString out = lead + QString(std::max(level, 0) * step, u' ') + body;
        changeLevel(words, scanStart, first);
        return out;
    }

    // The label (blanks inside it dropped, so "MAIN :" prints as "MAIN:"),
    // one blank, and blanks up to the margin.
    QString labelColumn(QString label) const
    {
        label.remove(u' ');
        label += u' ';
        if (label.size() < margin + 1)
            label += QString(margin + 1 - label.size(), u' ');
        return label;
    }

    // The code after a label keeps exactly one blank in front of it, however
    // many it had, so that formatting again does not push it further right.
    static QString restAfterLabel(const QString& rest)
    {
        const QString code = linetext::trimLeftBlanks(rest);
        return code.isEmpty() ? code : u' ' + code;
    }

    void changeLevel(const std::vector<Word>& words, size_t scanStart, const QString& first)
    {
        if (first == QLatin1String("BEGIN"))
            level += 2;
        else if (first == QLatin1String("FOR") || first == QLatin1String("CASE"))
            level += 1;
        QString last;
        bool statementStart = true;
        bool stoppedAtComment = false;
        for (size_t i = scanStart; i < words.size(); ++i) {
            const QString& w = words[i].upper;
            if (statementStart && isCommentStarter(w)) {
                stoppedAtComment = true;
                break;
            }
            if (w == u';') {
                statementStart = true;
                continue;
            }
            statementStart = false;
            last = w;
        }
        if (isOpener(last))
            level += 1;
        if (first == QLatin1String("END") && last == QLatin1String("CASE"))
            level -= 1;
        const size_t n = words.size();
        if (last == QLatin1String("ERROR") && n > 2) {
            const QString& before = stoppedAtComment ? words[n - 1].upper : words[n - 2].upper;
            if (before == QLatin1String("ON"))
                level += 1;
        }
    }
};

}  // namespace

void TBasicFormatter::Format(QStringList& lines, int margin, int step)
{
    LineFormatter formatter(std::max(margin, 0), std::max(step, 0));
    for (QString& line : lines)
        formatter.formatLine(line);
}
