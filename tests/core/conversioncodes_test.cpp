/*
 * Tests the masked decimal codes MD and MR, as in "MD2" or "MR1,", in both directions.
 * InputConversion must accept an external number with thousands separators only in the proper
 * places and refuse misplaced commas. OutputConversion groups thousands only when the code ends in
 * a comma. Each output must read back through InputConversion to the internal value it came from.
 */
#include "conversioncodes.h"

#include <gtest/gtest.h>

namespace {

TEST(MaskedDecimals, ThousandsSeparatorsBothWays)
{
    struct Case {
        const char* name;
        const char* external;
        const char* code;
        const char* internal; // nullptr: refused
    } cases[] = {
        { "plain", "1234.56", "MD2", "123456" },
        { "grouped", "1,234.56", "MD2", "123456" },
        { "grouped millions", "-12,345,678.9", "MR1", "-123456789" },
        { "grouped without decimals", "1,000", "MD0", "1000" },
        { "comma in the wrong place", "1,23.4", "MD2", nullptr },
        { "comma after the point", "12.3,4", "MD2", nullptr },
        { "leading comma", ",123", "MD2", nullptr },
        { "group too long before the first comma", "1234,567", "MD2", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The digit count of the code scales the value: "1234.56" under MD2 is stored as 123456.
        const std::optional<QString> internal = InputConversion(c.external, c.code);
        if (!c.internal) {
            EXPECT_FALSE(internal.has_value());
            continue;
        }
        ASSERT_TRUE(internal.has_value());
        EXPECT_EQ(*internal, QString(c.internal));
    }
}

TEST(MaskedDecimals, ACommaInTheCodeGroupsTheOutputAndReadsBack)
{
    struct Case {
        const char* internal;
        const char* code;
        const char* external;
    } cases[] = {
        { "123456", "MD2", "1234.56" },
        { "123456", "MD2,", "1,234.56" },
        { "-123456789", "MR1,", "-12,345,678.9" },
        { "100", "MD2,", "1.00" },
        { "123456", "MD0,", "123,456" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString external = OutputConversion(c.internal, c.code);
        EXPECT_EQ(external, QString(c.external));
        // value_or("refused") makes a refused input fail as a visible mismatch instead of an empty
        // optional.
        EXPECT_EQ(InputConversion(external, c.code).value_or("refused"), QString(c.internal));
    }
}

} // namespace
