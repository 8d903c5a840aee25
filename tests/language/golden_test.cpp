// Golden files: a sample program, the formatter's output for it and the
// lexer's tokens for it with the shipped "UniVerse Basic" definition. After a
// deliberate change, golden/regenerate.sh rewrites the expected files.
#include "basicformatter.h"
#include "customlanguage.h"
#include "languagefactory.h"
#include "parser.h"
#include "promptentry.h"
#include "recordinginteraction.h"
#include "syntaxfolder.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

QString goldenPath(const QString& name)
{
    return shippedSyntaxFolder() + QStringLiteral("/../tests/language/golden/") + name;
}

QStringList readLines(const QString& name)
{
    QFile file(goldenPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing ") + name + u'>'};
    QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// Compares with the expected file, or rewrites it when regenerating.
void checkGolden(const QString& name, const QStringList& actual)
{
    if (qEnvironmentVariableIsSet("TORVANE_REGENERATE_GOLDEN")) {
        QFile file(goldenPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((actual.join(u'\n') + u'\n').toLatin1());
        return;
    }
    const QStringList expected = readLines(name);
    ASSERT_EQ(actual.size(), expected.size()) << name.toStdString();
    for (qsizetype i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i].toStdString(), expected[i].toStdString()) << name.toStdString() << " line " << i + 1;
}

TEST(Golden, Formatter)
{
    QStringList lines = readLines(QStringLiteral("sample.bas"));
    TBasicFormatter::Format(lines, 6, 3);
    checkGolden(QStringLiteral("sample.formatted.bas"), lines);
}

// One line per source line: the tokens as "class:text" separated by "|".
TEST(Golden, Lexer)
{
    RecordingInteraction interaction;
    TLanguageFactory factory(interaction);
    ASSERT_TRUE(factory.load(shippedSyntaxFolder()));
    const TParser& parser = *factory.languageByName(QStringLiteral("UniVerse Basic"))->Parser();
    QStringList out;
    for (const QString& line : readLines(QStringLiteral("sample.bas"))) {
        TLexState state;
        state.setText(line);
        QStringList tokens;
        int type = 0;
        QString value;
        const TParserStyle* style = nullptr;
        while (parser.NextToken(type, value, style, state))
            if (type >= 0)
                tokens << QString::number(type) + u':' + value;
        if (state.Ptr < state.Size)
            tokens << QStringLiteral("UNCOLOURED:") + line.mid(state.Ptr);
        out << tokens.join(u'|');
    }
    checkGolden(QStringLiteral("sample.tokens"), out);
}

}  // namespace
