// The rules of the capture, history and help windows that depend on nothing
// but text: records turned into lines and back, the version history, and the
// capture's captions.
#include "capturetext.h"
#include "recordlines.h"
#include "versionhistory.h"

#include <gtest/gtest.h>

namespace {

// Each mark is a single character, so the tests can write expected records as readable text and
// let marks() swap in the real marks.
const QString FM(QChar(0xFE));
const QString VM(QChar(0xFD));
const QString SM(QChar(0xFC));

// Marks written as ^ (field), ] (value) and \ (sub-value).
QString marks(QString text) { return text.replace('^', FM).replace(']', VM).replace('\\', SM); }

struct LinesCase {
    const char* name;
    const char* text; // the window's text
    const char* record; // the record it gives
};

class RecordFromText : public ::testing::TestWithParam<LinesCase> { };

TEST_P(RecordFromText, EveryKindOfLineBreakBecomesAFieldMark)
{
    // Only the text-to-record direction is checked here; the round trip is checked by the
    // RecordLines test below.
    EXPECT_EQ(RecordLines::RecordFromText(marks(GetParam().text)), marks(GetParam().record));
}

// Each break (CR LF, a lone LF or a lone CR) gives exactly one field mark, so CR CR LF is a lone
// CR followed by CR LF, which is two marks. Value and sub-value marks pass through untouched, and
// a trailing break leaves an empty last field rather than being dropped.
const LinesCase kLinesCases[] = {
    { "CrLf", "a\r\nb\r\nc", "a^b^c" },
    { "LoneLf", "a\nb", "a^b" },
    { "LoneCr", "a\rb", "a^b" },
    { "Mixed", "a\r\nb\nc\rd", "a^b^c^d" },
    { "CrCrLfIsTwoBreaks", "a\r\r\nb", "a^^b" },
    { "EmptyLinesKept", "a\r\n\r\nb", "a^^b" },
    { "TrailingBreakIsATrailingEmptyField", "a\r\n", "a^" },
    { "OtherMarksStay", "a]b\\c\r\nd", "a]b\\c^d" },
    { "Empty", "", "" },
};

// The name generator makes each case appear as Cases/RecordFromText.<name>.
INSTANTIATE_TEST_SUITE_P(Cases, RecordFromText, ::testing::ValuesIn(kLinesCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordLines, ARecordShowsOneFieldPerLineAndComesBackUnchanged)
{
    // A record with an empty second field, a value mark and a sub-value mark inside the third,
    // spaces around "end", and an empty trailing field.
    const QString record = marks("LIST CUSTOMERS^^1001]A\\B^  end ^");
    const QString text = RecordLines::TextFromRecord(record);
    // Each field mark becomes CR LF, spaces and inner marks are kept, and the empty trailing field
    // shows as a final CR LF, which RecordFromText turns back into the same record.
    EXPECT_EQ(text, marks("LIST CUSTOMERS\r\n\r\n1001]A\\B\r\n  end \r\n"));
    EXPECT_EQ(RecordLines::RecordFromText(text), record);
    // Command output arrives with CR LF, help files with LF, both with marks.
    EXPECT_EQ(RecordLines::NormalisedText(marks("a\nb^c\r\nd\re")), "a\r\nb\r\nc\r\nd\r\ne");
}

// Expected entries hold plain strings; marks() is applied to each of them before comparing.
struct HistoryCase {
    const char* name;
    const char* history;
    QList<TVersionEntry> expected;
};

class VersionHistory : public ::testing::TestWithParam<HistoryCase> { };

// The history's first field lists the versions as values, the second the matching times and the
// third the details; the n-th value of each field makes the n-th entry.
TEST_P(VersionHistory, OneEntryPerVersion)
{
    const QList<TVersionEntry> entries = ParseVersionHistory(marks(GetParam().history));
    ASSERT_EQ(entries.size(), GetParam().expected.size());
    for (int i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].version, marks(GetParam().expected[i].version)) << i;
        EXPECT_EQ(entries[i].when, marks(GetParam().expected[i].when)) << i;
        EXPECT_EQ(entries[i].details, marks(GetParam().expected[i].details)) << i;
    }
}

// The version field alone sets the number of rows. "3]2]1^d3^x]]z" gives three rows with the
// missing times and the empty middle detail left empty. Times and details beyond the last version
// are dropped. An empty version keeps its row when another value follows it, and an empty version
// field gives no entries even when times and details exist.
const HistoryCase kHistoryCases[] = {
    { "ThreeVersions", "3]2]1^2024-05-01 10:00]2024-04-30 09:00]2024-04-29 08:00^fix]start]original",
        { { "3", "2024-05-01 10:00", "fix" }, { "2", "2024-04-30 09:00", "start" },
            { "1", "2024-04-29 08:00", "original" } } },
    { "MissingDatesAndDetailsAreEmpty", "3]2]1^d3^x]]z",
        { { "3", "d3", "x" }, { "2", "", "" }, { "1", "", "z" } } },
    { "OnlyVersions", "7", { { "7", "", "" } } },
    { "SubValuesStayInTheCell", "1^t^by\\me", { { "1", "t", "by\\me" } } },
    { "EmptyVersionKeepsItsRow", "]2^a]b^c]d", { { "", "a", "c" }, { "2", "b", "d" } } },
    { "ExtraDatesWithoutVersionsAreIgnored", "1^a]b^c]d", { { "1", "a", "c" } } },
    { "EmptyHistory", "", {} },
    { "NoVersionsButDetails", "^a^b", {} },
};

INSTANTIATE_TEST_SUITE_P(Cases, VersionHistory, ::testing::ValuesIn(kHistoryCases),
    [](const auto& info) { return std::string(info.param.name); });

// The window caption prefers the item name, then the local file's base name, then "Capture". The
// label joins the first two arguments with a space when both are given, falls back to the local
// file's base name, and otherwise shows "Capture Window".
TEST(CaptureText, CaptionsFollowTheItemThenTheLocalFile)
{
    EXPECT_EQ(CaptureText::WindowCaption("", ""), "Capture");
    EXPECT_EQ(CaptureText::WindowCaption("", "/tmp/out/list.txt"), "list.txt");
    EXPECT_EQ(CaptureText::WindowCaption("CUST.LIST", "/tmp/out/list.txt"), "CUST.LIST");
    EXPECT_EQ(CaptureText::CaptionLabel("", "", ""), "Capture Window");
    EXPECT_EQ(CaptureText::CaptionLabel("", "", "/tmp/out/list.txt"), "list.txt");
    EXPECT_EQ(CaptureText::CaptionLabel("BP.OUT", "CUST.LIST", "/tmp/list.txt"), "BP.OUT CUST.LIST");
}

} // namespace
