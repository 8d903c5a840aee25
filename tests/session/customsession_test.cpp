/*
 * Checks the session layer without a database. MakeSession maps family codes 0 to 4 to concrete
 * sessions and rejects other codes; the base TCustomSession answers false and leaves its outputs
 * alone; TFileTable hands out handles and reuses freed slots; TPackedCall lays out the arguments
 * of each call style and writes read-back values into the caller's strings; and the file-list
 * functions produce each family's command text. Each test builds its object directly and compares
 * the results with literal tables, so nothing is shared between tests.
 */
#include "callpacking.h"
#include "customsession.h"
#include "dynarray.h"
#include "filelistcommands.h"
#include "filetable.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// Each code gives a session that reports its family and sampling keyword, with the unconnected
// defaults of "No Connection", VOC handle -1 and an empty host.
TEST(MakeSessionTest, FamiliesByCode)
{
    struct Case {
        int code;
        QString description;
        QString sampleKeyword;
    };
    const Case cases[] = {
        { 0, QStringLiteral("Rocket UniVerse"), QStringLiteral("SAMPLE") },
        { 1, QStringLiteral("Rocket UniData"), QStringLiteral("SAMPLE") },
        { 2, QStringLiteral("jBASE"), QStringLiteral("SAMPLE") },
        { 3, QStringLiteral("D3"), QStringLiteral("SAMPLING") },
        { 4, QStringLiteral("OpenQM"), QStringLiteral("SAMPLE") },
    };
    for (const Case& c : cases) {
        std::unique_ptr<TCustomSession> session;
        ASSERT_TRUE(MakeSession(c.code, session)) << c.code;
        EXPECT_EQ(session->DBType(), c.code);
        EXPECT_EQ(session->DBDescription(), c.description);
        EXPECT_EQ(session->SampleKeyword(), c.sampleKeyword);
        EXPECT_EQ(session->ConnectionDescription(), QStringLiteral("No Connection"));
        EXPECT_EQ(session->VOCFile(), -1);
        EXPECT_EQ(session->Host(), QString());
    }
    // Codes just outside 0 to 4 fail, and the out pointer stays null.
    for (int code : { -1, 5 }) {
        std::unique_ptr<TCustomSession> session;
        EXPECT_FALSE(MakeSession(code, session)) << code;
        EXPECT_EQ(session, nullptr);
    }
}

// The Windows-only families cannot create their component here and say so
// in the text the connection dialog shows.
TEST(MakeSessionTest, ComponentsMissingOnThisPlatform)
{
    // jBASE, code 2, also fails to create its session but leaves the error text empty.
    const QList<QPair<int, QString>> cases = {
        { 0, QStringLiteral("Cannot access UniObjects, please install UniDK.") },
        { 1, QStringLiteral("Cannot access UniObjects, please install UniDK.") },
        { 2, QString() },
        { 3, QStringLiteral("Cannot create D3 Environment Class not registered\nD3ODBC not installed") },
    };
    for (const auto& [code, text] : cases) {
        std::unique_ptr<TCustomSession> session;
        ASSERT_TRUE(MakeSession(code, session));
        EXPECT_FALSE(session->CreateSession()) << code;
        EXPECT_EQ(session->GetLastError(), text) << code;
    }
}

TEST(CustomSessionTest, BaseAnswersFalseAndLeavesArgumentsAlone)
{
    // Every operation on the base class returns false without writing to any output argument.
    TCustomSession session;
    QString out = QStringLiteral("kept");
    QStringList args = { QStringLiteral("a") };
    TSessionLock lock;
    lock.Lock = true;
    EXPECT_FALSE(session.Execute(QStringLiteral("X"), out));
    EXPECT_FALSE(session.Read(0, QStringLiteral("X"), out, lock));
    EXPECT_FALSE(session.Call(QStringLiteral("S"), args));
    EXPECT_FALSE(session.GetFileList(flAll, out));
    EXPECT_FALSE(session.Ping());
    EXPECT_EQ(out, QStringLiteral("kept"));
    EXPECT_EQ(args, QStringList({ QStringLiteral("a") }));
    EXPECT_FALSE(lock.Locked);
    EXPECT_EQ(session.DBType(), -1);
    EXPECT_EQ(session.SampleKeyword(), QStringLiteral("SAMPLE"));
    // The base conversion returns an empty string, not its input.
    EXPECT_EQ(session.Oconv(QStringLiteral("1"), QStringLiteral("D")), QString());
    EXPECT_EQ(session.GetLastError(), QString());
}

TEST(FileTableTest, ClosedEntriesAreReusedFirst)
{
    // Add returns the first slot whose InUse is false, or else appends one: A and A take 0 and 1,
    // freeing 0 lets C reuse it, and D then appends at 2.
    TFileTable<int> table;
    EXPECT_EQ(table.Add(QStringLiteral("A"), 11), 0);
    EXPECT_EQ(table.Add(QStringLiteral("A"), 12), 1); // the same file twice: two handles
    table[0].InUse = false;
    EXPECT_EQ(table.Add(QStringLiteral("C"), 13), 0);
    EXPECT_EQ(table[0].FileName, QStringLiteral("C"));
    EXPECT_EQ(table.Add(QStringLiteral("D"), 14), 2);
    // Valid handles run from 0 to the last slot; -1 and 3, one past slot 2, are rejected.
    EXPECT_FALSE(table.IsHandle(-1));
    EXPECT_FALSE(table.IsHandle(3));
    EXPECT_TRUE(table.IsHandle(2));
}

// Each case gives the order of the values sent and the positions read back after the call. For
// StdEx2 the order enum decides whether the input or the params come first, which moves the params
// position between 2 and 1.
TEST(CallPackingTest, PositionsPerCallAndFamily)
{
    struct Case {
        const char* name;
        std::function<TPackedCall(QString& params, QString& out, QString& err)> pack;
        QStringList sent;
        QList<int> readBack;
    };
    const QString in = QStringLiteral("in");
    // The lambdas capture in by reference; params, out and err are passed fresh on each iteration.
    const Case cases[] = {
        { "CallStd", [&](QString&, QString& o, QString& e) { return TPackedCall::Std(in, o, e); },
            { QStringLiteral("in"), QStringLiteral("o"), QStringLiteral("e") }, { 1, 2 } },
        { "CallStdEx", [&](QString&, QString& o, QString& e) { return TPackedCall::StdEx(7, in, o, e); },
            { QStringLiteral("7"), QStringLiteral("in"), QStringLiteral("o"), QStringLiteral("e") },
            { 2, 3 } },
        { "CallStdEx2 on UniVerse and UniData",
            [&](QString& p, QString& o, QString& e) {
                return TPackedCall::StdEx2(TCallStdEx2Order::InputBeforeParams, 3, in, p, o, e);
            },
            { QStringLiteral("3"), QStringLiteral("in"), QStringLiteral("p"), QStringLiteral("o"),
                QStringLiteral("e") },
            { 2, 3, 4 } },
        { "CallStdEx2 on OpenQM, jBASE and D3",
            [&](QString& p, QString& o, QString& e) {
                return TPackedCall::StdEx2(TCallStdEx2Order::ParamsBeforeInput, 3, in, p, o, e);
            },
            { QStringLiteral("3"), QStringLiteral("p"), QStringLiteral("in"), QStringLiteral("o"),
                QStringLiteral("e") },
            { 1, 3, 4 } },
    };
    for (const Case& c : cases) {
        QString params = QStringLiteral("p");
        QString out = QStringLiteral("o");
        QString err = QStringLiteral("e");
        TPackedCall call = c.pack(params, out, err);
        EXPECT_EQ(call.Values, c.sent) << c.name;
        EXPECT_EQ(call.ReadBackPositions(), c.readBack) << c.name;
        for (int i = 0; i < call.Values.size(); ++i)
            call.Values[i] = QStringLiteral("back%1").arg(i);
        call.StoreReadBack();
        // out comes from the second-to-last read-back position and err from the last; params is
        // filled from the first only when three positions exist. With ParamsBeforeInput, {1,3,4}
        // gives params back1, out back3 and err back4.
        EXPECT_EQ(out, QStringLiteral("back%1").arg(c.readBack[c.readBack.size() - 2])) << c.name;
        EXPECT_EQ(err, QStringLiteral("back%1").arg(c.readBack.last())) << c.name;
        EXPECT_EQ(params,
            c.readBack.size() == 3 ? QStringLiteral("back%1").arg(c.readBack[0]) : QStringLiteral("p"))
            << c.name;
    }
}

TEST(FileListCommandsTest, CommandTexts)
{
    // vocAll is also the start of the UniVerse and OpenQM source commands, which add an XLATE
    // test.
    const QString vocAll
        = QStringLiteral("SSELECT VOC WITH (F1 LIKE F... OR F1 LIKE f... OR F1 LIKE Q... OR F1 LIKE q...)");
    // UniData uses u1 for both all and regular files; an empty QString marks a list kind a family
    // has no command for, such as UniData pointers or D3 source.
    const QString u1 = QStringLiteral("sselect VOC WITH F1 LIKE F... OR WITH F1 LIKE f... OR WITH F1 LIKE "
                                      "DIR... OR WITH F1 LIKE LD... OR WITH F1 LIKE ld...");
    struct Case {
        const char* name;
        QString command;
        QString expected;
    };
    const Case cases[] = {
        { "UniVerse all", UniVerseFileListCommand(flAll), vocAll },
        { "UniVerse regular", UniVerseFileListCommand(flRegular),
            QStringLiteral("SSELECT VOC WITH (F1 LIKE F... OR F1 LIKE f...) AND WITH @ID UNLIKE \"&...\"") },
        { "UniVerse system", UniVerseFileListCommand(flSystem),
            QStringLiteral("SSELECT VOC WITH (F1 LIKE F... OR F1 LIKE f...) AND WITH @ID LIKE \"&...\"") },
        { "UniVerse source", UniVerseFileListCommand(flSource),
            vocAll + QStringLiteral(" AND WITH EVAL \"XLATE('VOC',@ID:'.O',1,'X')\" <> \"\"") },
        { "OpenQM regular", OpenQMFileListCommand(flRegular),
            QStringLiteral("SSELECT VOC WITH (F1 LIKE F... OR F1 LIKE f...) AND WITH @ID UNLIKE \"$...\"") },
        { "OpenQM pointers", OpenQMFileListCommand(flPointers),
            QStringLiteral("SSELECT VOC WITH (F1 LIKE Q... OR F1 LIKE q...)") },
        { "OpenQM source", OpenQMFileListCommand(flSource),
            vocAll + QStringLiteral(" AND WITH EVAL \"XLATE('VOC',@ID:'.OUT',1,'X')\" <> \"\"") },
        { "UniData all", UniDataFileListCommand(flAll), u1 },
        { "UniData regular", UniDataFileListCommand(flRegular), u1 },
        { "UniData pointers", UniDataFileListCommand(flPointers), QString() },
        { "UniData system", UniDataFileListCommand(flSystem),
            u1 + QStringLiteral(" AND WITH @ID LIKE \"_...\"") },
        { "UniData source", UniDataFileListCommand(flSource),
            QStringLiteral("sselect VOC WITH F1 LIKE DIR... OR WITH F1 LIKE dir... OR WITH F1 LIKE LD... OR "
                           "F1 LIKE ld... "
                           "AND WITH @ID UNLIKE \"_...\"") },
        { "D3 all", D3FileListCommand(flAll),
            QStringLiteral("SSELECT MD WITH *A1 = \"D]\" OR WITH *A1 = \"Q]\"") },
        { "D3 regular", D3FileListCommand(flRegular), QStringLiteral("SSELECT MD WITH *A1 = \"D]\"") },
        { "D3 source", D3FileListCommand(flSource), QString() },
        { "jBASE MD files", JBaseMDFilesCommand(),
            QStringLiteral("SSELECT MD WITH *A1 = \"F]\" OR WITH *A1 = \"Q]\"") },
        { "jBASE directories", JBaseDirectoriesCommand(), QStringLiteral("SSELECT . WITH *A0 = \"[]D\"") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.command, c.expected) << c.name;
}

} // namespace
