// The cross-reference of the demo account read through the whole chain: the
// OpenQM session over our client library, talking on loopback to the
// development server running in this program.
#include "customsession.h"
#include "demoserver.h"
#include "devmanager.h"
#include "qmsession.h"
#include "qstringprinter.h"
#include "recordinginteraction.h"
#include "sessionsource.h"
#include "tempdir.h"
#include "xrefaccount.h"
#include "xreftestlanguage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Joins the lines of a saved record and splits the server's list of source files.
constexpr char16_t FieldMark = 0x00FE;

// Creates one QCoreApplication for the whole test program unless one already exists; argc and argv
// are static because QCoreApplication keeps references to them.
QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "test_xref";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    Q_UNUSED(app);
    return *QCoreApplication::instance();
}

class XrefThroughServer : public ::testing::Test {
protected:
    // The server must be listening before the session connects to its loopback port. Init takes
    // ownership of the connected session, and the observer is added last so each save or delete
    // the manager reports afterwards reaches the account's index.
    void SetUp() override
    {
        application();
        QString error;
        ASSERT_TRUE(server.start(error)) << error.toStdString();
        auto session = std::make_unique<TQMSession>(QStringList { QStringLiteral(TORVANE_QMCLIENT_LIBRARY) });
        ASSERT_TRUE(session->CreateSession());
        ASSERT_TRUE(session->OpenConnection(QStringLiteral("127.0.0.1:") + QString::number(server.port()),
            QStringLiteral("DEMO"), DemoServer::kUser, DemoServer::kPassword, QString()))
            << session->GetLastError().toStdString();
        manager = std::make_unique<TDevManager>(dir.file("torvane.ini"));
        ASSERT_TRUE(manager->Init(std::move(session), &ui));
        const TCustomLanguage* basic = nullptr;
        ASSERT_NO_FATAL_FAILURE(basic = &shippedLanguage());
        account = std::make_unique<TXrefAccount>(*basic, dir.file("cache/xref.cache"));
        // A save passes the new record so the account can rescan the item; any other kind of
        // change is handled as a delete.
        observer = manager->addItemChangeObserver([this](const TDevManager::ItemChange& change) {
            if (change.kind == TDevManager::ItemChange::Saved)
                account->itemSaved(change.fileName, change.itemName, change.record);
            else
                account->itemDeleted(change.fileName, change.itemName);
        });
    }
    // Members are destroyed in reverse order, so account goes before manager; removing the
    // observer here keeps the manager from holding a callback into a destroyed account.
    void TearDown() override
    {
        if (manager)
            manager->removeItemChangeObserver(observer);
    }

    // The factory and its languages are built on first use and shared by every test, including the
    // reloaded account in a later test.
    static const TCustomLanguage& shippedLanguage()
    {
        static RecordingInteraction interaction;
        static TLanguageFactory factory(interaction);
        static const bool loaded = factory.load(shippedSyntaxFolder());
        Q_UNUSED(loaded);
        return *factory.languageByName(QStringLiteral("UniVerse Basic"));
    }

    // Reads the account again and waits for the answer.
    TXrefChanges refresh()
    {
        TXrefChanges changes;
        QEventLoop loop;
        QObject::connect(account.get(), &TXrefAccount::refreshed, &loop, [&](const TXrefChanges& c) {
            changes = c;
            loop.quit();
        });
        QObject::connect(account.get(), &TXrefAccount::refreshFailed, &loop, [&](const QString& error) {
            ADD_FAILURE() << error.toStdString();
            loop.quit();
        });
        // If neither signal arrives within 60 seconds the loop quits and the returned changes stay
        // empty.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        TDevManager* m = manager.get();
        // The source gets its file list from the manager as one field-mark-separated string,
        // skipping empty entries.
        account->startRefresh(std::make_unique<TSessionXrefSource>(
            *manager->Session(), [m](QStringList& files, QString& error) {
                QString list;
                if (!m->getSourceFileList(list)) {
                    error = QStringLiteral("No source files");
                    return false;
                }
                files = list.split(QChar(FieldMark), Qt::SkipEmptyParts);
                return true;
            }));
        // Blocks until refreshed, refreshFailed or the timer quits the loop; the connections end
        // with the loop, so they never outlive the locals they capture by reference.
        loop.exec();
        return changes;
    }

    bool save(const QString& file, const QString& item, const QString& text)
    {
        QString record, f = file, i = item;
        int fileNumber = -1;
        // Opens the item for update; any result other than orUpdate fails the test and shows the
        // messages the interaction recorded.
        const int opened = manager->OpenItem(file, item, record, fileNumber, true);
        EXPECT_EQ(opened, orUpdate) << ui.messages.join('|').toStdString();
        // Each line of the text becomes one field of the record.
        record = QString(text).replace(u'\n', QChar(FieldMark));
        ui.promptAnswers << QStringList { "what changed" }; // the server asks on every save
        const bool saved = manager->saveItem(fileNumber, f, i, record);
        EXPECT_TRUE(saved) << manager->LastError().toStdString();
        // The item is released even when saveItem failed.
        const bool released = manager->releaseItem(fileNumber, f, i, false);
        EXPECT_TRUE(released) << manager->LastError().toStdString();
        return opened == orUpdate && saved && released;
    }

    // Hits are rendered as "FILE ITEM:line" for easy comparison.
    QStringList whereUsed(const QString& name) const
    {
        QStringList out;
        for (const TXrefHit& hit : account->index().whereUsed(name))
            out << hit.from.file + u' ' + hit.from.item + u':' + QString::number(hit.use.line);
        return out;
    }

    TempDir dir;
    DemoServer server;
    RecordingInteraction ui;
    std::unique_ptr<TDevManager> manager;
    std::unique_ptr<TXrefAccount> account;
    // The id returned by addItemChangeObserver, kept for TearDown.
    int observer = 0;
};

TEST_F(XrefThroughServer, ReadsTheDemoAccountWithItsIncludes)
{
    // Starting from an empty index, every item of the first refresh counts as added.
    const TXrefChanges changes = refresh();
    EXPECT_EQ(changes.added.size(), account->index().items().size());
    EXPECT_EQ(
        whereUsed("CUSTOMERS"), QStringList({ "BP CUST.REPORT:6", "BP FIND.CITY:4", "BP UPDATE.BALANCE:5" }));
    EXPECT_EQ(whereUsed("CUSTOMER.EQU"),
        QStringList({ "BP CUST.REPORT:4", "BP FIND.CITY:3", "BP UPDATE.BALANCE:3" }));
    // The demo account has exactly one include naming a missing item.
    ASSERT_EQ(account->index().unresolved().size(), 1);
    EXPECT_EQ(account->index().unresolved()[0].target, QString("INCLUDES NO.SUCH.ITEM"));
    EXPECT_TRUE(account->index().catalog().vocNames.contains("larkspan_interface"));
}

TEST_F(XrefThroughServer, ASaveUpdatesTheIndexWithoutARefresh)
{
    refresh();
    ASSERT_TRUE(whereUsed("FORMAT.PHONES").isEmpty());
    ASSERT_TRUE(save("BP", "PHONE.LIST", "PROGRAM PHONE.LIST\nCALL FORMAT.PHONES(P, L)\nCRT L"));
    EXPECT_EQ(whereUsed("FORMAT.PHONES"), QStringList({ "BP PHONE.LIST:2" }));
    // The cache holds it too, for the next start.
    TXrefAccount reloaded(shippedLanguage(), account->cachePath());
    QString error;
    ASSERT_TRUE(reloaded.loadCache(error)) << error.toStdString();
    EXPECT_EQ(reloaded.index().whereUsed("FORMAT.PHONES").size(), 1);
    // A data record is no source: saving one leaves the index alone.
    const qsizetype items = account->index().items().size();
    // CUSTOMERS is not a source file, so the observer's call leaves the item count unchanged.
    ASSERT_TRUE(save("CUSTOMERS", "9999", "CALL FORMAT.PHONES"));
    EXPECT_EQ(account->index().items().size(), items);
}

TEST_F(XrefThroughServer, ARefreshFindsAnItemWrittenOutsideTheProgram)
{
    refresh();
    // Written straight into the server's folder, so no item change reaches the observer and only a
    // refresh can find the item.
    QFile outside(server.root() + "/accounts/DEMO/BP/PHONE.CHECK");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("PROGRAM PHONE.CHECK\nCALL FORMAT.PHONES(P, L)\n");
    outside.close();
    EXPECT_TRUE(whereUsed("FORMAT.PHONES").isEmpty());
    const TXrefChanges changes = refresh();
    ASSERT_EQ(changes.added.size(), 1);
    EXPECT_EQ(changes.added[0], (TXrefKey { "BP", "PHONE.CHECK" }));
    // Items unchanged since the last refresh are not reported as changed.
    EXPECT_TRUE(changes.changed.isEmpty());
    EXPECT_EQ(whereUsed("FORMAT.PHONES"), QStringList({ "BP PHONE.CHECK:2" }));
}

} // namespace
