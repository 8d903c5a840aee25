// The token cache after edits of every shape: its lines and tokens must be
// what cutting the new text afresh gives, whatever it kept from before.
#include "builtinlanguages.h"
#include "customlanguage.h"
#include "sourceanalysis.h"
#include "tokencache.h"

#include <gtest/gtest.h>

namespace {

const TCustomLanguage& basic() { return *builtinlanguages::byName(builtinlanguages::defaultBasic()); }

// "column kind style text" per token, a line per line of the text.
QStringList described(const QList<TLineTokens>& lines)
{
    QStringList out;
    for (const TLineTokens& tokens : lines) {
        QStringList line;
        for (const TSourceToken& token : tokens)
            line << QStringLiteral("%1 %2 %3 %4")
                        .arg(token.column)
                        .arg(int(token.kind))
                        .arg(int(token.style))
                        .arg(token.text);
        out << line.join(u'|');
    }
    return out;
}

const QString Before = QStringLiteral("A:\n    X = 1 ; * one\n    GOSUB A\n    CRT 'two'\n    RETURN\nEND");

struct Edit {
    const char* name;
    QString after;
    int cut; // lines cut again
};

TEST(TokenCache, AfterAnEditHoldsWhatAFreshCutGives)
{
    const Edit edits[] = {
        { "nothing changed", Before, 0 },
        { "a line changed in the middle",
            QStringLiteral("A:\n    X = 1 ; * one\n    GOSUB B\n    CRT 'two'\n    RETURN\nEND"), 1 },
        { "a line added", QStringLiteral("A:\n    X = 1 ; * one\n    Y = \"2\"\n    GOSUB A\n    CRT 'two'\n    RETURN\nEND"), 1 },
        { "two lines taken away", QStringLiteral("A:\n    X = 1 ; * one\n    RETURN\nEND"), 0 },
        { "the first line changed", QStringLiteral("B:\n    X = 1 ; * one\n    GOSUB A\n    CRT 'two'\n    RETURN\nEND"), 1 },
        { "the last line changed, CR LF ends", QStringLiteral("A:\r\n    X = 1 ; * one\r\n    GOSUB A\r\n    CRT 'two'\r\n    RETURN\r\nSTOP"), 1 },
        { "a line split in two", QStringLiteral("A:\n    X = 1\n ; * one\n    GOSUB A\n    CRT 'two'\n    RETURN\nEND"), 2 },
        { "everything taken away", QString(), 1 },
        { "repeated lines, one added among them", QStringLiteral("A:\nA:\nA:\nA:\n    X = 1 ; * one\n    GOSUB A\n    CRT 'two'\n    RETURN\nEND"), 3 },
    };
    const TSourceTokens cutter(basic());
    for (const Edit& edit : edits) {
        TTokenCache cache(basic());
        cache.update(Before);
        const int cut = cache.update(edit.after);
        const QStringList lines = splitLines(edit.after);
        EXPECT_EQ(cache.lines(), lines) << edit.name;
        EXPECT_EQ(described(cache.tokens()), described(cutter.lines(lines))) << edit.name;
        EXPECT_EQ(cut, edit.cut) << edit.name;
    }
}

// What the aids read from an analysis, a line per finding.
QStringList findings(const TSourceAnalysis& analysis)
{
    QStringList out;
    for (const TCheckProblem& p : analysis.problems)
        out << QStringLiteral("problem %1:%2 %3").arg(p.line).arg(p.column).arg(p.message);
    for (const TOutlineEntry& entry : analysis.outline.entries())
        out << QStringLiteral("outline %1 %2 %3").arg(entry.name).arg(entry.line).arg(entry.subroutine);
    for (const TBlockStructure::LineFold& fold : analysis.structure.folds())
        out << QStringLiteral("fold %1 %2").arg(fold.level).arg(fold.header);
    for (const TBlockStructure::Block& block : analysis.structure.blocks())
        out << QStringLiteral("block %1 %2 %3").arg(block.kind).arg(block.opener.line).arg(block.closer.line);
    out << QStringLiteral("labels ") + analysis.words.labels.join(u' ')
        << QStringLiteral("equates ") + analysis.words.equates.join(u' ')
        << QStringLiteral("names ") + analysis.words.names.join(u' ');
    for (const auto& [file, item] : analysis.words.includes)
        out << QStringLiteral("include %1 %2").arg(file, item);
    return out;
}

// The facts a cache keeps per line, after a chain of edits on one cache,
// must give the aids what reading the new text afresh gives: a fact left
// from a line's old text, or a name numbered apart from its other case,
// shows here.
TEST(TokenCache, KeepsFactsThatGiveWhatAFreshReadingGives)
{
    const QString Start = QStringLiteral(
        "EQU LIMIT TO 10\n$INCLUDE EQUATES\nTOP:\n    CALL SUB(A,\n       B)\n    CRT B ; X = Y\n"
        "    FOR I = 1 TO LIMIT\n      IF I THEN GOSUB TOP\n    NEXT I\n    GOTO MISSING\nEND");
    const QStringList edits = {
        QStringLiteral("B = 1"), // an assignment
        QStringLiteral("top:"), // a label in another case
        QStringLiteral("    CALL SUB(A,"), // a line that goes on into the next
        QStringLiteral("    LOOP"), // a block that does not close
        QStringLiteral("    CRT 'open"), // a string that does not close
        QStringLiteral("TOP:"), // a label defined twice
    };
    const TReadItems read;
    TTokenCache cache(basic());
    QStringList lines = splitLines(Start);
    cache.update(Start);
    int at = 0;
    for (const QString& edit : edits) {
        at = (at + 3) % int(lines.size()); // lines 3, 6, 9, 1, 4, 7
        lines[at] = edit;
        const QString text = lines.join(u'\n');
        cache.update(text);
        EXPECT_EQ(findings(analyseSource(basic(), cache, QStringLiteral("BP"), read)),
            findings(analyseSource(basic(), splitLines(text), QStringLiteral("BP"), read)))
            << "after " << edit.toStdString() << " at line " << at;
    }
}

} // namespace
