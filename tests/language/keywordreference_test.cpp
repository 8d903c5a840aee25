// The keyword reference: its file format, and the order in which folders
// and files replace each other's entries.
#include "keywordreference.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

struct FormatCase {
    const char* name;
    const char* text;
    const char* keyword;
    const char* expected; // nullptr: no entry
    int problems;
};

class KeywordReferenceFormat : public ::testing::TestWithParam<FormatCase> { };

// Each case loads one text under the name "t.txt", looks up one keyword, and checks both the entry
// text and how many problems loading reported. A case whose expected is nullptr passes only when
// lookup returns false.
TEST_P(KeywordReferenceFormat, ReadsTheEntry)
{
    const FormatCase& c = GetParam();
    TKeywordReference reference;
    reference.loadText(QString::fromUtf8(c.text), "t.txt");
    QString text;
    const bool found = reference.lookup(QString::fromUtf8(c.keyword), text);
    if (c.expected) {
        ASSERT_TRUE(found);
        EXPECT_EQ(text, QString::fromUtf8(c.expected));
    } else {
        EXPECT_FALSE(found);
    }
    EXPECT_EQ(reference.problems().size(), c.problems) << reference.problems().join("\n").toStdString();
}

// A header is "[...]" at the very start of a line, with non-empty, trimmed names. Entry text loses
// CR and trailing blank lines but keeps inner blanks, and lookup ignores case. A repeated name
// keeps the later text. In these cases, problems come only from stray lines before the first
// header and from lower-case names.
const FormatCase kFormatCases[] = {
    { "OneEntry", "[OCONV]\nOCONV(x, c)\nConverts.\n", "OCONV", "OCONV(x, c)\nConverts.", 0 },
    { "LookupIgnoresCase", "[OCONV]\nhelp\n", "oConv", "help", 0 },
    { "CommentsBeforeTheFirstEntry", "# comment\n\n# more\n[A]\nx\n", "A", "x", 0 },
    { "HashInsideAnEntryIsText", "[A]\n# not a comment\n", "A", "# not a comment", 0 },
    { "TrailingBlankLinesDropped", "[A]\nx\n\n  \n\n[B]\ny\n", "A", "x", 0 },
    { "InnerBlankLinesKept", "[A]\nx\n\ny\n", "A", "x\n\ny", 0 },
    { "SeveralNamesShareTheText", "[LOCATE|LOCATE()]\nfinds\n", "locate()", "finds", 0 },
    { "NamesAreTrimmed", "[ A | B ]\nx\n", "B", "x", 0 },
    { "CrLfLines", "[A]\r\nx\r\ny\r\n", "A", "x\ny", 0 },
    { "ByteOrderMark", "\xEF\xBB\xBF[A]\nx\n", "A", "x", 0 },
    { "IndentedBracketsAreText", "[A]\n  [B]\n", "A", "  [B]", 0 },
    { "BracketsInsideAreText", "[A]\nX[1]\n[1,2]]\n", "A", "X[1]\n[1,2]]", 0 },
    { "EmptyNameIsNoHeader", "[A]\n[B|]\n", "A", "[B|]", 0 },
    { "LaterEntryWins", "[A]\nfirst\n[A]\nsecond\n", "A", "second", 0 },
    { "TextBeforeTheFirstEntryIsReported", "stray\n[A]\nx\n", "A", "x", 1 },
    { "LowerCaseNameIsReadUpperAndReported", "[Oconv]\nx\n", "OCONV", "x", 1 },
    { "MissingKeyword", "[A]\nx\n", "B", nullptr, 0 },
    { "EmptyFile", "", "A", nullptr, 0 },
};

INSTANTIATE_TEST_SUITE_P(Cases, KeywordReferenceFormat, ::testing::ValuesIn(kFormatCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeywordReference, LaterFilesAndTheUserFolderWin)
{
    TempDir dir;
    dir.write("shipped/a.txt", "[OCONV]\nfrom a\n[ICONV]\nshipped iconv\n");
    dir.write("shipped/b.txt", "[OCONV]\nfrom b\n");
    dir.write("shipped/notes.md", "[OCONV]\nnot a reference file\n");
    dir.write("user/mine.txt", "[ICONV]\nmy iconv\n[MYSUB]\nmy own subroutine\n");
    TKeywordReference reference;
    // Folders load in the order given and files within a folder by name, each later entry
    // replacing an earlier one. Here b.txt overrides a.txt for OCONV and the user folder overrides
    // ICONV. The missing folder and the .md file add nothing and no problem.
    reference.loadFolders({ dir.file("shipped"), dir.file("missing"), dir.file("user") });
    QString text;
    ASSERT_TRUE(reference.lookup("OCONV", text));
    EXPECT_EQ(text, "from b");
    ASSERT_TRUE(reference.lookup("ICONV", text));
    EXPECT_EQ(text, "my iconv");
    ASSERT_TRUE(reference.lookup("mysub", text));
    EXPECT_EQ(text, "my own subroutine");
    // names() gives each name once, in upper case and sorted; insertion order would have been
    // OCONV, ICONV, MYSUB.
    EXPECT_EQ(reference.names(), QStringList({ "ICONV", "MYSUB", "OCONV" }));
    EXPECT_TRUE(reference.problems().isEmpty());
}

TEST(KeywordReference, UnreadableAndBadFilesAreReportedAndTheRestIsKept)
{
    TempDir dir;
    const QString good = dir.write("a.txt", "[A]\nfine\n");
    // A lone 0xE9 byte is not valid UTF-8, so b.txt is reported, yet its entry B still loads.
    const QString bad = dir.write("b.txt", QByteArray("[B]\ncaf\xE9\n"));
    TKeywordReference reference;
    // A file that cannot be opened makes loadFile return false and adds a problem that starts with
    // its path.
    EXPECT_FALSE(reference.loadFile(dir.file("absent.txt")));
    EXPECT_TRUE(reference.loadFile(good));
    EXPECT_TRUE(reference.loadFile(bad));
    QString text;
    EXPECT_TRUE(reference.lookup("A", text));
    EXPECT_TRUE(reference.lookup("B", text));
    ASSERT_EQ(reference.problems().size(), 2);
    EXPECT_TRUE(reference.problems()[0].startsWith(dir.file("absent.txt")));
    EXPECT_TRUE(reference.problems()[1].contains("UTF-8"));
}

} // namespace

namespace {

// Help files are the program's own files: read with its one reader, whose
// limits keep a device, a pipe or a huge file from taking the memory.
TEST(KeywordReference, DevicesAndHugeFilesAreRefusedNamingTheFile)
{
    TempDir dir;
    // A link to /dev/zero is not a regular file and would never end if read. The 17 MB file below
    // is past the reader's size limit even though resize writes no data.
    QFile::link("/dev/zero", dir.file("zero.txt"));
    const QString huge = dir.file("huge.txt");
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(17 * 1024 * 1024));
    file.close();
    TKeywordReference reference;
    for (const QString& path : { dir.file("zero.txt"), huge }) {
        EXPECT_FALSE(reference.loadFile(path));
        ASSERT_FALSE(reference.problems().isEmpty());
        EXPECT_TRUE(reference.problems().last().contains(path)) << reference.problems().last().toStdString();
    }
    // Neither refused file adds an entry.
    EXPECT_TRUE(reference.isEmpty());
}

TEST(KeywordReference, AFewUnplaceableLinesAreListedAndTheRestCounted)
{
    TKeywordReference reference;
    QString text = QString("stray\n").repeated(100000) + "[A]\nx\n";
    reference.loadText(text, "t.txt");
    reference.loadText("[b]\n", "u.txt");
    // The 100000 stray lines in t.txt give five listed problems and one count of the rest, 100000
    // - 5 = 99995. The lower-case header in u.txt adds the seventh, and entry A after the stray
    // lines still loads.
    ASSERT_EQ(reference.problems().size(), 7) << reference.problems().join("\n").toStdString();
    EXPECT_EQ(reference.problems()[5], "t.txt: 99995 more line(s) not understood");
    EXPECT_TRUE(reference.problems()[6].startsWith("u.txt:1: the name b"));
    QString entry;
    EXPECT_TRUE(reference.lookup("A", entry));
}

} // namespace
