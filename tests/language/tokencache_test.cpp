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

} // namespace
