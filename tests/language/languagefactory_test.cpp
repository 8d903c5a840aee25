// The registry: families and classes, keys applied to the language, the
// files that are reported and skipped, duplicate names.
#include "basiclanguage.h"
#include "languagefactory.h"
#include "localfiles.h"
#include "paralanguage.h"
#include "parser.h"
#include "pellorylanguage.h"
#include "proclanguage.h"
#include "promptentry.h"
#include "recordinginteraction.h"
#include "syntaxfolder.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Builds the text of a definition file: a DESCRIPTION line, which gives the language its name,
// ended by CR LF, then the given keys as they stand.
QByteArray definition(const char* description, const char* extra)
{
    return QByteArray("DESCRIPTION=") + description + "\r\n" + extra;
}

struct FamilyCase {
    const char* family;
    TEditorFamily kind;
    const char* syntaxFile;
    const char* build;
};

class Families : public ::testing::TestWithParam<FamilyCase> {};

// Each case writes a definition with only DESCRIPTION and FAMILY. It checks the family, syntax
// file name and default build that the factory derives from FAMILY alone, and that SyntaxPath is
// the definition file's absolute path.
TEST_P(Families, PicksTheClass)
{
    TempDir dir;
    dir.write(QStringLiteral("a.txt"), definition("L", (QByteArray("FAMILY=") + GetParam().family + "\r\n").constData()));
    RecordingInteraction interaction;
    TLanguageFactory factory(interaction);
    ASSERT_TRUE(factory.load(dir.path()));
    TCustomLanguage* language = factory.languageByName(QStringLiteral("L"));
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->Family(), GetParam().kind);
    EXPECT_EQ(language->Syntaxfile().toStdString(), GetParam().syntaxFile);
    EXPECT_EQ(language->DefaultBuild().toStdString(), GetParam().build);
    EXPECT_EQ(language->SyntaxPath(), QFileInfo(dir.file(QStringLiteral("a.txt"))).absoluteFilePath());
}

// FAMILY is matched regardless of case, as "paragraph" shows. An unknown family such as COBOL
// still loads, as elNone with no syntax file and no build. Basic and PELLORY share the default
// build "BASIC %f %i".
INSTANTIATE_TEST_SUITE_P(Registry, Families,
    ::testing::Values(FamilyCase{"Basic", elBasic, "Basic.txt", "BASIC %f %i"},
        FamilyCase{"PROC", elPROC, "PROC.txt", ""}, FamilyCase{"paragraph", elParagraph, "Paragraph.txt", ""},
        FamilyCase{"PELLORY", elPellory, "pellory.txt", "BASIC %f %i"}, FamilyCase{"XML", elXML, "", ""},
        FamilyCase{"PASCAL", elPascal, "", ""}, FamilyCase{"COBOL", elNone, "", ""}),
    [](const auto& info) { return std::string(info.param.family); });

// Keys in the file override what the family supplies: BUILD replaces the Basic default and PUBLISH
// becomes DefaultCatalog. A BASIC family yields a TBasicLanguage object.
TEST(Registry, KeysSetTheLanguage)
{
    TempDir dir;
    dir.write(QStringLiteral("a.txt"),
        definition("L", "FAMILY=BASIC\r\nGROUP=Mine\r\nBUILD=COMPILE %i\r\nPUBLISH=CAT %i\r\nINDENT=4\r\nFIRSTINDENT=2\r\n"));
    RecordingInteraction interaction;
    TLanguageFactory factory(interaction);
    ASSERT_TRUE(factory.load(dir.path()));
    TCustomLanguage* l = factory.languageByName(QStringLiteral("L"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->FamilyGroup(), QStringLiteral("Mine"));
    EXPECT_EQ(l->DefaultBuild(), QStringLiteral("COMPILE %i"));
    EXPECT_EQ(l->DefaultCatalog(), QStringLiteral("CAT %i"));
    EXPECT_EQ(l->IndentWidth(), 4);
    EXPECT_EQ(l->FirstIndent(), 2);
    EXPECT_NE(dynamic_cast<TBasicLanguage*>(l), nullptr);
}

TEST(Registry, IndentValuesThatDoNotApply)
{
    // Zero, a negative value, brackets, trailing letters, non-digits and a very large width are
    // each ignored without failing the load, leaving the width at 3.
    for (const char* value : {"0", "-2", "<4>", "4DB", "x", "123456"}) {
        TempDir dir;
        dir.write(QStringLiteral("a.txt"), definition("L", (QByteArray("FAMILY=BASIC\r\nINDENT=") + value).constData()));
        RecordingInteraction interaction;
        TLanguageFactory factory(interaction);
        ASSERT_TRUE(factory.load(dir.path()));
        EXPECT_EQ(factory.languageByName(QStringLiteral("L"))->IndentWidth(), 3) << value;
    }
}

// When two files give the same DESCRIPTION, the first by file name wins, nothing is reported, and
// languageNames lists the name once.
TEST(Registry, SameNameKeepsTheFirstSilently)
{
    TempDir dir;
    dir.write(QStringLiteral("a.txt"), definition("L", "FAMILY=BASIC\r\n"));
    dir.write(QStringLiteral("b.txt"), definition("L", "FAMILY=PROC\r\n"));
    RecordingInteraction interaction;
    TLanguageFactory factory(interaction);
    ASSERT_TRUE(factory.load(dir.path()));
    EXPECT_EQ(factory.languageByName(QStringLiteral("L"))->Family(), elBasic);
    EXPECT_TRUE(interaction.messages.isEmpty());
    QStringList names;
    factory.languageNames(names);
    EXPECT_EQ(names, QStringList{QStringLiteral("L")});
}

// How the bad file b.txt is made.
enum class BadKind { Text, Oversized, Pipe };

struct ErrorCase {
    const char* name;
    BadKind kind;
    const char* badFile;
    const char* reason;
};

// Puts the bad file b.txt in place for one error case. Only the Text kind uses badFile; the others
// ignore it.
void makeBadFile(const TempDir& dir, const ErrorCase& c)
{
    const QString file = dir.file(QStringLiteral("b.txt"));
    switch (c.kind) {
    case BadKind::Text:
        dir.write(QStringLiteral("b.txt"), QByteArray(c.badFile));
        break;
    case BadKind::Oversized: {
        QFile big(file);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte over OwnFileSizeLimit is the smallest size that must be refused.
        ASSERT_TRUE(big.resize(OwnFileSizeLimit + 1));  // sparse: nothing is written
        break;
    }
    case BadKind::Pipe:
        ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);  // reading it would wait for ever
        break;
    }
}

class LoadErrors : public ::testing::TestWithParam<ErrorCase> {};

// Files load in name order: a.txt before the bad b.txt, c.txt after it. The
// bad file is reported once and skipped; the others load.
TEST_P(LoadErrors, SkipTheFileAndNameIt)
{
    TempDir dir;
    dir.write(QStringLiteral("a.txt"), definition("First", "FAMILY=BASIC\r\n"));
    makeBadFile(dir, GetParam());
    dir.write(QStringLiteral("c.txt"), definition("Third", "FAMILY=BASIC\r\n"));
    RecordingInteraction interaction;
    TLanguageFactory factory(interaction);
    // load returns false because of the bad file, yet First and Third are still registered. The
    // Second that b.txt declares never is.
    EXPECT_FALSE(factory.load(dir.path()));
    EXPECT_NE(factory.languageByName(QStringLiteral("First")), nullptr);
    EXPECT_NE(factory.languageByName(QStringLiteral("Third")), nullptr);
    EXPECT_EQ(factory.languageByName(QStringLiteral("Second")), nullptr);
    // Exactly one message for the bad file; it names b.txt by absolute path and ends with the
    // case's reason.
    ASSERT_EQ(interaction.messages.size(), 1);
    EXPECT_TRUE(interaction.messages[0].contains(QFileInfo(dir.file(QStringLiteral("b.txt"))).absoluteFilePath()));
    EXPECT_TRUE(interaction.messages[0].endsWith(QString::fromLatin1(GetParam().reason)))
        << interaction.messages[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Registry, LoadErrors,
    ::testing::Values(
        ErrorCase { "MissingFamily", BadKind::Text, "DESCRIPTION=Second\r\n", "Item not found" },
        ErrorCase { "BadColour", BadKind::Text,
            "DESCRIPTION=Second\r\nFAMILY=BASIC\r\nSTYLE01=K,noSuchColour,white\r\n",
            "line 3: Not matching colour name found: STYLE01=K,noSuchColour,white" },
        ErrorCase { "Oversized", BadKind::Oversized, "", "larger than 16 MB" },
        ErrorCase { "Pipe", BadKind::Pipe, "", "not a regular file" }),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped files saved with LF line ends, as editors on Linux save them,
// give the same languages as with CR LF.
TEST(Registry, LineFeedOnlyFilesLoadLikeCrLfFiles)
{
    const QString shipped = shippedSyntaxFolder();
    TempDir lf;
    QStringList files;
    ASSERT_TRUE(ListFiles(shipped, QStringLiteral("*.txt"), files));
    for (const QString& name : files) {
        QByteArray bytes;
        QString error;
        ASSERT_TRUE(ReadFileBytes(shipped + u'/' + name, bytes, error));
        // Each shipped file must contain CR LF, so the conversion changes every file and the two
        // loads never compare identical copies.
        ASSERT_TRUE(bytes.contains("\r\n")) << name.toStdString();
        lf.write(name, bytes.replace("\r\n", "\n"));
    }
    RecordingInteraction crlfMessages;
    TLanguageFactory crlfFactory(crlfMessages);
    ASSERT_TRUE(crlfFactory.load(shipped));
    RecordingInteraction lfMessages;
    TLanguageFactory lfFactory(lfMessages);
    EXPECT_TRUE(lfFactory.load(lf.path()));
    EXPECT_TRUE(lfMessages.messages.isEmpty()) << lfMessages.messages.join(u'\n').toStdString();

    QStringList names;
    crlfFactory.languageNames(names);
    // One language per shipped file, so every file loaded under a distinct name.
    EXPECT_EQ(names.size(), files.size());
    QStringList lfNames;
    lfFactory.languageNames(lfNames);
    EXPECT_EQ(lfNames, names);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const TCustomLanguage* lfLanguage = lfFactory.languageByName(name);
        ASSERT_NE(lfLanguage, nullptr);
        const TParser* lfParser = lfLanguage->Parser();
        const TParser* crlfParser = crlfFactory.languageByName(name)->Parser();
        // Equal Info and style counts are taken as showing that the line ends changed nothing the
        // parser read.
        EXPECT_EQ(lfParser->Info(), crlfParser->Info());
        EXPECT_EQ(lfParser->styleCount(), crlfParser->styleCount());
    }
}

TEST(Registry, MissingFolderLoadsNothing)
{
    RecordingInteraction interaction;
    TLanguageFactory factory(interaction);
    // A folder that does not exist makes load return false and leaves no language registered, not
    // even a shipped one.
    EXPECT_FALSE(factory.load(QStringLiteral("/nonexistent/syntax")));
    EXPECT_EQ(factory.languageByName(QStringLiteral("UniVerse Basic")), nullptr);
}

}  // namespace
