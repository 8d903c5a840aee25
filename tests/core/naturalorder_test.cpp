/*
 * Tests the natural ordering of ids: runs of digits compare by value, numbers sort before letters,
 * and a prefix sorts before what extends it. The second test checks that NaturalLess is
 * irreflexive and decides each pair of distinct ids in one direction only, as a strict order for
 * sorting needs.
 */
#include "naturalorder.h"

#include <gtest/gtest.h>

namespace {

TEST(NaturalOrder, SortsIdsAsAPersonReadsThem)
{
    struct Case {
        const char* name;
        QStringList given;
        QStringList expected;
    } cases[] = {
        { "numbers as numbers", { "10", "2", "1", "100", "20" }, { "1", "2", "10", "20", "100" } },
        { "text as text", { "CUST.REPORT", "ADD.ONE", "Bravo" }, { "ADD.ONE", "Bravo", "CUST.REPORT" } },
        { "digits inside text", { "INV10", "INV9", "INV100", "INV1" }, { "INV1", "INV9", "INV10", "INV100" } },
        { "numbers before text", { "A", "3", "B2", "B10" }, { "3", "A", "B2", "B10" } },
        { "leading zeros keep a fixed place", { "7", "007", "07" }, { "007", "07", "7" } },
        { "a prefix comes first", { "AB", "A", "A1" }, { "A", "A1", "AB" } },
        { "numbers longer than any integer", { "123456789012345678901", "99999999999999999999" },
            { "99999999999999999999", "123456789012345678901" } },
        { "empty id first", { "X", "", "1" }, { "", "1", "X" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Equal values with more leading zeros come first (007, then 07, then 7), and digit runs
        // too long for any integer type still compare by value.
        EXPECT_EQ(NaturallySorted(c.given), c.expected);
    }
}

TEST(NaturalOrder, IsAStrictOrder)
{
    const QStringList ids { "1", "01", "A", "a", "A1", "A01", "" };
    for (const QString& a : ids) {
        EXPECT_FALSE(NaturalLess(a, a)) << a.toStdString();
        for (const QString& b : ids)
            if (a != b)
                EXPECT_NE(NaturalLess(a, b), NaturalLess(b, a)) << a.toStdString() << " " << b.toStdString();
    }
}

} // namespace
