// The keyword reference shipped in data/help has an entry for every word
// that the shipped Basic definitions colour as a statement, a function or a
// mark, and every entry has the layout the help viewer shows.
#include "customlanguage.h"
#include "languagefactory.h"
#include "parser.h"
#include "recordinginteraction.h"
#include "shippedlanguages.h"
#include "syntaxfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

const QStringList keywordStyles
    = { QStringLiteral("Statement"), QStringLiteral("Function"), QStringLiteral("Mark") };

QString helpFolder() { return shippedSyntaxFolder() + QStringLiteral("/../data/help"); }

QString readFile(const QString& path, bool utf8)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

struct HelpEntry {
    QString file;
    QString header;
    QStringList lines; // the text after the header, trailing blank lines dropped
};

// A header is "[NAME]" or "[NAME1|NAME2]" alone on a line; everything up to
// the next header belongs to the entry above it.
QList<HelpEntry> readHelpEntries()
{
    static const QRegularExpression header(QStringLiteral("^\\[([^\\]]+)\\]$"));
    QList<HelpEntry> entries;
    const QDir folder(helpFolder());
    for (const QString& name : folder.entryList({ QStringLiteral("*.txt") }, QDir::Files, QDir::Name)) {
        const QStringList lines = readFile(folder.filePath(name), true).split(u'\n');
        bool inEntry = false; // the lines before a file's first header are comments
        for (QString line : lines) {
            if (line.endsWith(u'\r'))
                line.chop(1);
            const QRegularExpressionMatch match = header.match(line);
            if (match.hasMatch()) {
                entries.append({ name, match.captured(1), {} });
                inEntry = true;
            } else if (inEntry) {
                entries.last().lines.append(line);
            }
        }
    }
    for (HelpEntry& entry : entries) {
        while (!entry.lines.isEmpty() && entry.lines.last().trimmed().isEmpty())
            entry.lines.removeLast();
    }
    return entries;
}

QSet<QString> helpNames(const QList<HelpEntry>& entries)
{
    QSet<QString> names;
    for (const HelpEntry& entry : entries) {
        for (const QString& name : entry.header.split(u'|'))
            names.insert(name);
    }
    return names;
}

// True when the language colours the whole word as one token of a keyword
// style.
bool colouredAsKeyword(const TParser& parser, const QString& word)
{
    TLexState state;
    state.setText(word);
    int type = 0;
    QString value;
    const TParserStyle* style = nullptr;
    return parser.NextToken(type, value, style, state) && state.Ptr == state.Size && style
        && keywordStyles.contains(style->Description);
}

// Every word of the definition file that its language colours as a keyword.
// The lexer decides, so the words are exactly the ones a user can press
// Shift+F1 on.
QStringList keywordsOf(const TCustomLanguage& language)
{
    static const QRegularExpression word(QStringLiteral("@?[A-Z][A-Z0-9.$_]*|@"));
    const QString text = readFile(language.SyntaxPath(), false);
    QStringList keywords;
    QRegularExpressionMatchIterator it = word.globalMatch(text);
    while (it.hasNext()) {
        const QString candidate = it.next().captured();
        if (!keywords.contains(candidate) && colouredAsKeyword(*language.Parser(), candidate))
            keywords.append(candidate);
    }
    return keywords;
}

class HelpCoverage : public ShippedLanguages<const char*> {};

TEST_P(HelpCoverage, EveryColouredKeywordHasAnEntry)
{
    ASSERT_TRUE(loaded);
    const TCustomLanguage* language = factory->languageByName(QString::fromLatin1(GetParam()));
    ASSERT_NE(language, nullptr);
    const QStringList keywords = keywordsOf(*language);
    // One word of each keyword style, so that an empty search cannot pass.
    for (const char* known : { "READU", "OCONV", "@FM" })
        ASSERT_TRUE(keywords.contains(QLatin1String(known)))
            << known << " not among: " << keywords.join(u' ').toStdString();

    const QSet<QString> names = helpNames(readHelpEntries());
    QStringList missing;
    for (const QString& keyword : keywords) {
        if (!names.contains(keyword))
            missing.append(keyword);
    }
    EXPECT_TRUE(missing.isEmpty()) << "no entry in " << QDir::cleanPath(helpFolder()).toStdString()
                                   << " for: " << missing.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, HelpCoverage, ::testing::Values("OpenQM Basic", "UniVerse Basic"), [](const auto& info) {
        QString name = QString::fromLatin1(info.param);
        name.remove(u' ');
        return name.toStdString();
    });

// Syntax line, blank line, description, blank line, "Example:" and indented
// example lines; no name given twice.
TEST(HelpEntries, HaveTheShownLayoutAndUniqueNames)
{
    const QList<HelpEntry> entries = readHelpEntries();
    ASSERT_FALSE(entries.isEmpty()) << "no entries in " << helpFolder().toStdString();
    QSet<QString> seen;
    for (const HelpEntry& entry : entries) {
        const QString where = entry.file + QStringLiteral(" [") + entry.header + u']';
        for (const QString& name : entry.header.split(u'|')) {
            EXPECT_EQ(name, name.trimmed().toUpper()) << where.toStdString() << ": names are upper case";
            EXPECT_FALSE(seen.contains(name))
                << where.toStdString() << ": " << name.toStdString() << " given twice";
            seen.insert(name);
        }
        const QStringList& lines = entry.lines;
        ASSERT_GE(lines.size(), 6) << where.toStdString() << ": too short";
        EXPECT_FALSE(lines[0].trimmed().isEmpty()) << where.toStdString() << ": no syntax line";
        EXPECT_TRUE(lines[1].isEmpty()) << where.toStdString() << ": no blank line after the syntax";
        EXPECT_FALSE(lines[2].trimmed().isEmpty()) << where.toStdString() << ": no description";
        EXPECT_TRUE(lines[3].isEmpty()) << where.toStdString() << ": no blank line after the description";
        EXPECT_EQ(lines[4], QStringLiteral("Example:")) << where.toStdString();
        for (qsizetype i = 5; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].startsWith(u' ')) << where.toStdString() << ": example line not indented";
    }
}

} // namespace
