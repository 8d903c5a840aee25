/*
 * Tests ColourOf, which turns a "#RRGGBB" string or a colour name into a ColourValue and raises
 * TConversionError for a name it does not know. Names match regardless of case. Where a name
 * appears in both the basic rows and the other groups, the expected value is the basic row's. The
 * last test checks how ColourTable is laid out: the basic rows first, and every name lower case
 * without blanks.
 */
#include "colourtable.h"
#include "conversionerror.h"

#include <gtest/gtest.h>

namespace {

TEST(ColourOf, HexForm)
{
    EXPECT_EQ(ColourOf("#FF8000"), ColourValue(255, 128, 0));
    EXPECT_EQ(ColourOf("#ff8000"), ColourValue(255, 128, 0));
    // Each pair is read separately, so only "zz" turns to 0 while 80 and 00 still read.
    EXPECT_EQ(ColourOf("#zz8000"), ColourValue(0, 128, 0));  // a pair that is no hex counts as 0
    // A string that is not six hex digits long gives 0.
    EXPECT_EQ(ColourOf("#0000"), 0);
}

TEST(ColourOf, FirstRowWinsForBasicNames)
{
    EXPECT_EQ(ColourOf("Green"), ColourValue(0, 128, 0));
    EXPECT_EQ(ColourOf("green1"), ColourValue(0, 255, 0));
    // "GRAY" gives the basic row's 128, while "grey" gives 190, a different row.
    EXPECT_EQ(ColourOf("GRAY"), ColourValue(128, 128, 128));
    EXPECT_EQ(ColourOf("grey"), ColourValue(190, 190, 190));
    EXPECT_EQ(ColourOf("navy"), ColourValue(0, 0, 128));
    EXPECT_EQ(ColourOf("Fuchsia"), ColourValue(255, 0, 255));
}

TEST(ColourOf, NamesFromEveryGroup)
{
    struct Case {
        const char* name;
        int r, g, b;
    } cases[] = {
        { "aliceblue", 240, 248, 255 }, { "cadetblue3", 122, 197, 205 }, { "turquoise3", 0, 197, 205 },
        { "saddlebrown", 139, 69, 19 }, { "tan3", 205, 133, 63 }, { "darkslategray4", 82, 139, 139 },
        { "grey0", 0, 0, 0 }, { "grey99", 252, 252, 252 }, { "darkolivegreen2", 188, 238, 104 },
        { "khaki3", 205, 198, 115 }, { "lightsalmon4", 139, 87, 66 }, { "sienna1", 255, 130, 71 },
        { "violetred2", 238, 58, 140 }, { "tomato3", 205, 79, 57 }, { "mediumpurple1", 171, 130, 255 },
        { "thistle4", 139, 123, 139 }, { "navajowhite2", 238, 207, 161 }, { "snow4", 139, 137, 137 },
        { "lightgoldenrod", 238, 221, 130 }, { "goldenrod4", 139, 105, 20 }, { "moccasin", 255, 228, 181 },
        { "yellow3", 205, 205, 0 }, { "navyblue", 0, 0, 128 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColourOf(QString::fromLatin1(c.name)), ColourValue(c.r, c.g, c.b));
    }
}

TEST(ColourOf, UnknownNamesRaise)
{
    // The empty name, numbered variants past the table's last ("tomato4", "yellow4", "grey100")
    // and a name with a blank each raise the same message.
    for (const char* name : { "", "tomato4", "yellow4", "grey100", "dark green" }) {
        SCOPED_TRACE(name);
        try {
            ColourOf(QString::fromLatin1(name));
            ADD_FAILURE() << "no error";
        } catch (const TConversionError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Not matching colour name found"));
        }
    }
}

TEST(ColourTable, BasicRowsLeadAndNamesAreLowerCaseWithoutBlanks)
{
    // Rows 0 to 15 are the basic colours, from black to white; "aliceblue" starts the rest and
    // "yellow3" ends the table.
    ASSERT_GT(ColourTableSize, 16);
    EXPECT_STREQ(ColourTable[0].name, "black");
    EXPECT_STREQ(ColourTable[15].name, "white");
    EXPECT_STREQ(ColourTable[16].name, "aliceblue");
    EXPECT_STREQ(ColourTable[ColourTableSize - 1].name, "yellow3");
    for (int i = 0; i < ColourTableSize; ++i) {
        const QString name = QString::fromLatin1(ColourTable[i].name);
        EXPECT_EQ(name, name.toLower().remove(QLatin1Char(' '))) << i;
    }
}

} // namespace
