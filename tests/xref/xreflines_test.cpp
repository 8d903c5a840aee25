#include "xreflines.h"
#include "xreftestlanguage.h"

#include <gtest/gtest.h>

namespace {

constexpr char16_t FieldMark = 0x00FE;

struct Line {
    QString text;
    int number;
    TXrefLineNeed need;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line)
{
    return out << line.number << " [" << line.text.toStdString() << "] " << int(line.need);
}

std::vector<Line> linesOf(const QString& record)
{
    std::vector<Line> lines;
    forEachXrefLine(record, [&](QStringView text, int number, TXrefLineNeed need) {
        lines.push_back({ text.toString(), number, need });
    });
    return lines;
}

TEST(XrefLines, CutsAtBreaksAndMarksAndSaysWhatEachLineNeeds)
{
    using N = TXrefLineNeed;
    const QString mark(FieldMark);
    EXPECT_EQ(linesOf(""), (std::vector<Line> { { "", 1, N::Nothing } }));
    EXPECT_EQ(linesOf("A = 1\r\nCALL X\r\n"),
        (std::vector<Line> { { "A = 1", 1, N::Nothing }, { "CALL X", 2, N::Everything }, { "", 3, N::Nothing } }));
    EXPECT_EQ(linesOf("A = 1" + mark + "L10:" + mark + "100 X = 1\nopen 'F' to f else stop"),
        (std::vector<Line> { { "A = 1", 1, N::Nothing }, { "L10:", 2, N::Label }, { "100 X = 1", 3, N::Label },
            { "open 'F' to f else stop", 4, N::Everything } }));
    // A lone CR stays in its line; a CR before a field mark too.
    EXPECT_EQ(linesOf("A\rB" + mark + "C\r" + mark),
        (std::vector<Line> { { "A\rB", 1, N::Nothing }, { "C\r", 2, N::Nothing }, { "", 3, N::Nothing } }));
}

// Each line once as the first of an item, where every line is read whole,
// and once further down, where the cheap look decides: the index must find
// the same in both places. The line is moved along by a first line of
// growing length so that every word meets every place in the blocks of
// characters looked at together.
TEST(XrefLines, ALineNeverNeedsMoreThanTheLookSays)
{
    const QStringList lines = {
        "CALL SUB.ONE(A)",
        "x = 1 ; call sub.two",
        "IF X THEN CALL @HANDLER",
        "$INCLUDE INCLUDES EQU.ONE",
        "$INSERT EQU.TWO",
        "#INCLUDE INCLUDES EQU.THREE",
        "   include EQU.FOUR",
        "EQU CUST.FILE TO \"CUSTOMERS\"",
        "EQUATE A TO 1, B.FILE TO 'ORDERS'",
        "EQU X LIT '\"DATA\"'",
        "EQU AM TO CHAR(254)",
        "OPEN 'CUSTOMERS' TO F.CUST ELSE STOP",
        "READ R FROM F, ID THEN OPEN \"DICT\", \"X\" TO D ELSE NULL",
        "PRINT.HEADING:",
        "100 CRT \"CALL\"",
        "L10: CALL SUB.THREE",
        "RECALL = OPENED + EQUAL ; * no call here",
        "CRT 'CALLS' : XCALL",
    };
    const TXrefScanner& scanner = shippedScanner();
    for (const QString& line : lines) {
        const TXrefItem whole = scanner.scan("BP", "X", line);
        for (int shift = 0; shift < 9; ++shift) {
            for (const QChar separator : { QChar(u'\n'), QChar(FieldMark) }) {
                const TXrefItem looked
                    = scanner.scan("BP", "X", "A = 1" + QString(shift, u' ') + separator + line);
                ASSERT_EQ(looked.uses.size(), whole.uses.size()) << line.toStdString() << " shift " << shift;
                for (qsizetype i = 0; i < whole.uses.size(); ++i) {
                    EXPECT_EQ(looked.uses[i].name, whole.uses[i].name) << line.toStdString();
                    EXPECT_EQ(looked.uses[i].kind, whole.uses[i].kind) << line.toStdString();
                    EXPECT_EQ(looked.uses[i].line, 2) << line.toStdString();
                }
                EXPECT_EQ(looked.labels, whole.labels) << line.toStdString() << " shift " << shift;
                EXPECT_EQ(looked.equates, whole.equates) << line.toStdString() << " shift " << shift;
            }
        }
    }
}

} // namespace
