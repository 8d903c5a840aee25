// The local dynamic-array and pattern helpers of the client library.
#include "dynarrayops.h"
#include "patternmatch.h"

#include <gtest/gtest.h>

namespace da = qmclient::dynarray;

namespace {

// Marks written as ^ (field), ] (value), \ (sub-value) for readable tables.
std::string m(std::string text)
{
    for (char& c : text) {
        if (c == '^')
            c = da::kFieldMark;
        else if (c == ']')
            c = da::kValueMark;
        else if (c == '\\')
            c = da::kSubValueMark;
    }
    return text;
}

// All cases read the same source, "A^B1]B2\X^", where zero at a level means the whole of that
// level: {2,2,0} takes field 2, "B1]B2\X", then its value 2, "B2\X". Field 3 is present but empty
// because of the trailing mark, while field 9 and value 5 lie past the end and also give an empty
// result.
TEST(DynArray, Extract)
{
    const struct {
        int f, v, s;
        const char* expected;
    } cases[] = {
        {1, 0, 0, "A"}, {2, 0, 0, "B1]B2\\X"}, {2, 2, 0, "B2\\X"}, {2, 2, 2, "X"},
        {3, 0, 0, ""}, {9, 0, 0, ""}, {2, 5, 0, ""}, {0, 0, 0, "A^B1]B2\\X^"},
    };
    // The source and the expected text both go through m, so the tables can be written with the
    // readable placeholders.
    for (const auto& c : cases)
        EXPECT_EQ(da::extract(m("A^B1]B2\\X^"), c.f, c.v, c.s), m(c.expected)) << c.f << "," << c.v << "," << c.s;
}

// Each operation runs while the array is being built, so every result exists before any check.
// Padding adds marks up to the target position: replacing field 3 of "A" gives "A^^X". Field -1
// appends a new field, and on an empty source no leading mark is added.
TEST(DynArray, ReplaceInsertDelete)
{
    const struct {
        const char* name;
        std::string result;
        const char* expected;
    } cases[] = {
        {"replace field", da::replace(m("A^B^C"), 2, 0, 0, "X"), "A^X^C"},
        {"replace pads fields", da::replace("A", 3, 0, 0, "X"), "A^^X"},
        {"replace pads values", da::replace("A", 1, 3, 0, "X"), "A]]X"},
        {"replace sub-value", da::replace(m("A^B"), 2, 1, 2, "X"), "A^B\\X"},
        {"replace appends field", da::replace(m("A^B"), -1, 0, 0, "X"), "A^B^X"},
        {"replace appends to empty", da::replace("", -1, 0, 0, "X"), "X"},
        {"insert field", da::insert(m("A^B"), 2, 0, 0, "X"), "A^X^B"},
        {"insert value", da::insert(m("A^B1]B2"), 2, 2, 0, "X"), "A^B1]X]B2"},
        {"insert past end", da::insert("A", 3, 0, 0, "X"), "A^^X"},
        {"delete field", da::remove(m("A^B^C"), 2, 0, 0), "A^C"},
        {"delete value", da::remove(m("A^B1]B2"), 2, 1, 0), "A^B2"},
        {"delete missing", da::remove(m("A^B"), 5, 0, 0), "A^B"},
    };
    // Only the expected text is converted here, because the stored results were built from sources
    // that already went through m or held no placeholders.
    for (const auto& c : cases)
        EXPECT_EQ(c.result, m(c.expected)) << c.name;
}

TEST(DynArray, CountFieldChange)
{
    // An empty string counts as zero parts, and otherwise the count is delimiters plus one:
    // "a,b,,c" has three commas, so 4, with the empty part counted.
    EXPECT_EQ(da::dcount("", ","), 0);
    EXPECT_EQ(da::dcount("a,b,,c", ","), 4);
    // Starting at part 2 and taking 2 parts returns them with their delimiter between, "b.c".
    EXPECT_EQ(da::field("a.b.c.d", ".", 2, 2), "b.c");
    EXPECT_EQ(da::field("a.b", ".", 5, 1), "");
    // With 0 and 1 all three occurrences are changed, while with 1 and 2 only the second of the
    // three is, giving "aXb-cX".
    EXPECT_EQ(da::change("aXbXcX", "X", "--", 0, 1), "a--b--c--");
    EXPECT_EQ(da::change("aXbXcX", "X", "-", 1, 2), "aXb-cX");
}

// When the item is absent, position is where it would go: one past the end with no order ("A^B"
// gives 3), or the sorted insert point. Ascending "AL" puts B between A and C at 2, descending
// "DL" puts it after C at 3, and right-aligned "AR" places 9 after 2 and before 10, at 2.
TEST(DynArray, Locate)
{
    const struct {
        const char* name;
        const char* item;
        const char* src;
        int f, v;
        const char* order;
        bool found;
        int position;
    } cases[] = {
        {"field found", "B", "A^B^C", 0, 0, "", true, 2},
        {"field missing appends", "Z", "A^B", 0, 0, "", false, 3},
        {"value found", "Y", "A^X]Y", 2, 0, "", true, 2},
        {"ascending insert point", "B", "A^C^D", 0, 0, "AL", false, 2},
        {"descending insert point", "B", "D^C^A", 0, 0, "DL", false, 3},
        {"right aligned numbers", "9", "2^10^30", 0, 0, "AR", false, 2},
        {"empty source", "A", "", 0, 0, "", false, 1},
    };
    for (const auto& c : cases) {
        // Resetting position on each case keeps a value left from the previous case from passing
        // by accident.
        int position = 0;
        // The field and value arguments choose the level searched: 0,0 searches the fields, 2,0
        // the values of field 2.
        EXPECT_EQ(da::locate(c.item, m(c.src), c.f, c.v, 0, position, c.order), c.found) << c.name;
        EXPECT_EQ(position, c.position) << c.name;
    }
}

// Patterns are counts with codes: "3N" is exactly three digits, "0A" and "0N" allow any number
// including none, "1-3A" allows one to three letters, and quoted or bare punctuation such as '-'
// must appear literally.
TEST(PatternMatch, MatchesAndFields)
{
    const struct {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"123", "3N", true}, {"12", "3N", false}, {"ABC123", "3A3N", true}, {"AB-12", "0A'-'0N", true},
        {"", "0X", true}, {"x", "1N", false}, {"12-34", "2N-2N", true}, {"abc", "1-3A", true},
        {"abcd", "1-3A", false}, {"7", "1A\xFD" "1N", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qmclient::pattern::matches(c.text, c.pattern), c.matches) << c.text << " " << c.pattern;
    // Pattern elements are numbered from 1: in "0A'-'0N" element 3 is the digits "12" and element
    // 1 the letters "AB".
    EXPECT_EQ(qmclient::pattern::matchField("AB-12", "0A'-'0N", 3), "12");
    EXPECT_EQ(qmclient::pattern::matchField("AB-12", "0A'-'0N", 1), "AB");
    // When the text does not match, the returned value converts to false.
    EXPECT_FALSE(qmclient::pattern::matchField("AB", "3N", 1));
}

} // namespace
