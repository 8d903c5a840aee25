/*
 * Checks the type names offered for a connection, with and without the extra final choice, and the
 * family code each text maps to. An empty or unknown text maps to 0, and no offered choice maps to
 * family 2.
 */
#include "databasetypes.h"

#include <gtest/gtest.h>

namespace {

TEST(DatabaseTypes, ChoicesAndFamilyCodes)
{
    EXPECT_EQ(DatabaseTypeChoices(false), QStringList({ "Rocket UniVerse", "Rocket UniData", "Rocket D3" }));
    EXPECT_EQ(DatabaseTypeChoices(true).last(), QStringLiteral("Ladybridge OpenQM"));

    struct Case {
        const char* text;
        int family;
    } cases[] = {
        { "Rocket UniVerse", 0 }, { "Rocket UniData", 1 }, { "IBM UniData", 1 }, { "Rocket D3", 3 },
        { "Ladybridge OpenQM", 4 }, { "jBASE", 2 }, { "", 0 }, { "QM on D3", 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DatabaseFamilyOf(QString::fromLatin1(c.text)), c.family);
    }
    for (const QString& choice : DatabaseTypeChoices(true))
        EXPECT_NE(DatabaseFamilyOf(choice), 2) << "no offered choice makes a jBASE session";
}

} // namespace
