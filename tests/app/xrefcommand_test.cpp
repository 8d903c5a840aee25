// torvane-xref as a user starts it, over an account folder.
#include "tempdir.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

class XrefCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // MAIN includes FILES.EQU, calls SUB.ONE, opens CUST.FILE (which FILES.EQU equates to
        // "CUSTOMERS") and calls MISSING, for which no item exists.
        dir.write("ACC/BP/MAIN",
            "PROGRAM MAIN\n$INCLUDE INCLUDES FILES.EQU\nCALL SUB.ONE(X)\n"
            "OPEN CUST.FILE TO F ELSE STOP\nCALL MISSING\n");
        // SUB.ONE and SUB.TWO call each other, which gives the cycle shown by --call-tree.
        dir.write("ACC/BP/SUB.ONE", "SUBROUTINE SUB.ONE(X)\nCALL SUB.TWO\nRETURN\n");
        dir.write("ACC/BP/SUB.TWO", "SUBROUTINE SUB.TWO\nCALL SUB.ONE(Y)\nRETURN\n");
        // No item calls OLD; it is the one expected answer to --unused.
        dir.write("ACC/BP/OLD", "PROGRAM OLD\nCRT 1\n");
        // BP.OUT holds only .keep, and no expected answer names it.
        dir.write("ACC/BP.OUT/.keep", "");
        dir.write("ACC/INCLUDES/FILES.EQU", "EQU CUST.FILE TO \"CUSTOMERS\"\n");
        // MAIN has a VOC entry pointing at BP MAIN, and OLD has none; --unused reports only BP
        // OLD.
        dir.write("ACC/VOC/MAIN", "V\nCS\nBP\nMAIN\n");
    }

    Outcome run(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral(TORVANE_XREF_PROGRAM), arguments);
        Outcome r;
        // code stays -1 on a timeout, which matches none of the expected codes.
        if (!process.waitForFinished(60000))
            return r;
        r.code = process.exitCode();
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

    TempDir dir;
};

// Exit code 0 comes with an answer and 1 with nothing found. The last case, with --file INCLUDES,
// expects 1 and no output for SUB.ONE, although lines in BP do call it.
TEST_F(XrefCommand, AnswersEachQuestionAsFileItemLineKindName)
{
    const QString account = dir.file("ACC");
    const struct {
        QStringList arguments;
        int code;
        const char* out;
    } cases[] = {
        { { account, "--where-used", "SUB.ONE" }, 0,
            "BP MAIN:3: call SUB.ONE\nBP SUB.TWO:2: call SUB.ONE\n" },
        { { account, "--where-used", "CUSTOMERS" }, 0, "BP MAIN:4: open CUSTOMERS\n" },
        { { account, "--where-used", "FILES.EQU" }, 0, "BP MAIN:2: include INCLUDES FILES.EQU\n" },
        { { account, "--where-used", "NOBODY" }, 1, "" },
        { { account, "--call-tree", "SUB.ONE" }, 0,
            "BP SUB.ONE (SUBROUTINE)\n"
            "calls:\n"
            "  BP SUB.ONE:2: call SUB.TWO\n"
            "    BP SUB.TWO:2: call SUB.ONE (cycle)\n"
            "called by:\n"
            "  BP MAIN:3: call SUB.ONE\n"
            "  BP SUB.TWO:2: call SUB.ONE\n"
            "    BP SUB.ONE:2: call SUB.TWO (cycle)\n" },
        { { account, "--unused" }, 0, "BP OLD: PROGRAM\n" },
        { { account, "--unresolved" }, 0, "BP MAIN:5: call MISSING\n" },
        { { account, "--file", "INCLUDES", "--where-used", "SUB.ONE" }, 1, "" },
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.arguments);
        // The arguments are printed with each failure to tell which case failed.
        EXPECT_EQ(r.code, c.code) << c.arguments.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), std::string(c.out)) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(XrefCommand, RefusesWhatItCannotAnswer)
{
    const QString account = dir.file("ACC");
    // Covers no arguments, a missing question, a question without a name, two questions at once,
    // an unknown option, a missing folder and an unknown language.
    const QStringList bad[] = {
        {},
        { account },
        { "--unused" },
        { account, "--where-used" },
        { account, "--unused", "--unresolved" },
        { account, "--bogus" },
        { dir.file("NO.SUCH.FOLDER"), "--unused" },
        { account, "--language", "No Such Basic", "--unused" },
    };
    for (const QStringList& arguments : bad) {
        const Outcome r = run(arguments);
        EXPECT_EQ(r.code, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << arguments.join(' ').toStdString();
        // Every refusal must name the program at the start of its message and print nothing on
        // standard output.
        EXPECT_TRUE(r.err.startsWith("torvane-xref: ")) << r.err.toStdString();
    }
}

} // namespace
