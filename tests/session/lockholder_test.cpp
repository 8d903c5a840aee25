/*
 * Checks DescribeLockHolder, which takes a user number and the text of a server's user list and
 * returns a readable name for whoever holds a lock. Each case pairs a list with a number and the
 * expected answer. An empty expected answer means the holder could not be named. The cases cover
 * lists split by field marks, CR LF or LF, lists with or without a heading, and lists where the
 * number appears only inside another column.
 */
#include "dynarray.h"
#include "lockholder.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// User lists as servers write them; the holder is found by number whatever
// the layout, and an unknown number or an unreadable list names nobody.
TEST(LockHolder, NamesTheHolderFromTheServersUserList)
{
    // One row per layout: the name reported on failure, the list text, the user number looked up
    // and the exact description expected.
    struct Case {
        const char* name;
        QString list;
        QString number;
        QString holder;
    };
    // The first case joins its lines with field marks, as a list can arrive from the server; later
    // cases use CR LF or LF, so all three separators are covered.
    const QString fm = QString(FieldMark);
    const Case cases[] = {
        { "development server",
            QStringLiteral("  User  Login name       Origin") + fm
                + QStringLiteral("    1  ann              10.1.2.3") + fm
                + QStringLiteral("*   2  developer        127.0.0.1"),
            QStringLiteral("1"), QStringLiteral("ann from 10.1.2.3 (user number 1)") },
        { "asking user marked",
            QStringLiteral("  User  Login name       Origin\r\n*   2  developer        127.0.0.1"),
            QStringLiteral("2"), QStringLiteral("developer from 127.0.0.1 (user number 2)") },
        { "process columns before the name",
            QStringLiteral(" Uid    Pid  Puid  User name    IP address       Account\r\n"
                           "   8  41225     0  qmtest       192.168.7.20     TESTACC\r\n"
                           " 143  41300   500  ann          ws-ann.example   SALES"),
            QStringLiteral("143"), QStringLiteral("ann from ws-ann.example (user number 143)") },
        { "no heading", QStringLiteral("143 41300 0 ann 10.0.0.9 SALES"), QStringLiteral("143"),
            QStringLiteral("ann from 10.0.0.9 (user number 143)") },
        { "no origin", QStringLiteral("User Login name\n 7  carol"), QStringLiteral("7"),
            QStringLiteral("carol (user number 7)") },
        { "number not listed", QStringLiteral("  User  Login name  Origin\n    1  ann  10.1.2.3"),
            QStringLiteral("143"), QString() },
        { "number only inside another column", QStringLiteral("    1  ann143  143.1.2.3"),
            QStringLiteral("143"), QString() },
        { "empty list", QString(), QStringLiteral("143"), QString() },
        { "error text", QStringLiteral("Verb not recognised: LISTU"), QStringLiteral("143"), QString() },
        { "line of numbers", QStringLiteral("143 2 3 4"), QStringLiteral("143"), QString() },
    };
    // Each case is streamed with its name, so a failure says which layout went wrong rather than
    // only which values differed.
    for (const Case& c : cases)
        EXPECT_EQ(DescribeLockHolder(c.number, c.list), c.holder) << c.name;
}

} // namespace
