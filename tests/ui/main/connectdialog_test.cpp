// The connection dialog: the family of each type text, making the session,
// and the connection history kept in the user's settings store.
#include "connectdialog.h"
#include "connectionhistory.h"
#include "recordinginteraction.h"
#include "scriptedsession.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QTableWidget>

#include <stdexcept>

namespace {

// A session whose connection opens (or fails with its own message).
class ConnectingSession : public ScriptedSession {
public:
    // An empty failure makes CreateSession succeed; a non-empty one becomes the session's own
    // error and makes it fail. A true raise makes CreateSession throw instead, which drives the
    // dialog's exception path.
    explicit ConnectingSession(int family, QString failure = {}, bool raise = false)
        : ScriptedSession(family)
        , fFailure(std::move(failure))
        , fRaise(raise)
    {
    }
    // Sets lastError on every call, so a failing session carries its own message, and the dialog
    // is expected to show that message unchanged. The result is true only when no failure text was
    // given.
    bool CreateSession() override
    {
        if (fRaise)
            throw std::runtime_error("component crashed");
        lastError = fFailure;
        return fFailure.isEmpty();
    }
    // Always succeeds and keeps the host exactly as the dialog passed it. The port test reads it
    // back as "qm1:4244", so the dialog joins host and port itself.
    bool OpenConnection(
        const QString& host, const QString&, const QString&, const QString& pass, const QString&) override
    {
        fHost = host;
        password = pass;
        return true;
    }
    // Public so a test can read the password the dialog handed to the session.
    QString password;

private:
    QString fFailure;
    bool fRaise;
};

class ConnectDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The user-scope native store is redirected into the temporary directory before any
        // QSettings object is built. Clearing it gives every test an empty history and no last
        // connection.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.file("config"));
        QSettings("Ostrel", "Torvane").clear();
    }

    // A dialog that makes sessions of the given behaviour; `families` records the codes asked for.
    std::unique_ptr<TfConnect> dialog(const QString& failure = {}, bool raise = false)
    {
        auto d = std::make_unique<TfConnect>(ui);
        d->setProductName("Torvane");
        d->setHasQM(true);
        // Every session this dialog makes shares the same failure and raise settings. The maker
        // always reports success, so a failure can only come from the session itself.
        d->setSessionMaker([this, failure, raise](int family, std::unique_ptr<TCustomSession>& s) {
            families << family;
            s = std::make_unique<ConnectingSession>(family, failure, raise);
            return true;
        });
        // prepare() already asks the maker for sessions while it picks the default type. It also
        // fills the fields and the history grid from the store, which later tests check.
        d->prepare();
        families.clear(); // the families tried for the default type
        return d;
    }

    // The type is chosen by its visible text. The connection is written to history only after
    // connectToServer succeeds, and the password is always "secret" so tests can search the store
    // for it.
    bool connectAs(
        TfConnect& d, const QString& host, const QString& account, const QString& user, const QString& type)
    {
        d.txtHost->setText(host);
        d.txtAccount->setText(account);
        d.txtUser->setText(user);
        d.txtPassword->setText("secret");
        d.cbDBType->setCurrentIndex(d.cbDBType->findText(type));
        if (!d.connectToServer())
            return false;
        d.recordConnection();
        return true;
    }

    // Reads the store again on each call, so it shows what was actually saved rather than what the
    // dialog holds.
    QList<TConnectionEntry> history() const { return TConnectionHistory("Torvane").entries(); }

    TempDir dir;
    RecordingInteraction ui;
    QList<int> families;
};

} // namespace

// Each vendor spelling of a family maps to the same code, and empty text falls back to 0. Code 2
// comes from a text that is not one of the combo's four choices.
TEST(ConnectFamily, TypeTextGivesFamilyCode)
{
    const struct {
        const char* text;
        int code;
    } cases[] = {
        { "Rocket UniVerse", 0 },
        { "Rocket UniData", 1 },
        { "Rocket D3", 3 },
        { "Ladybridge OpenQM", 4 },
        { "IBM UniData", 1 },
        { "jBASE", 2 },
        { "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfConnect::FamilyOf(c.text), c.code) << c.text;
}

// Calling setHasQM(true) a second time after prepare() must not add a duplicate choice.
TEST_F(ConnectDialogTest, OffersTheFourChoicesInOrder)
{
    auto d = dialog();
    QStringList choices;
    for (int i = 0; i < d->cbDBType->count(); ++i)
        choices << d->cbDBType->itemText(i);
    EXPECT_EQ(
        choices, (QStringList { "Rocket UniVerse", "Rocket UniData", "Rocket D3", "Ladybridge OpenQM" }));
    d->setHasQM(true);
    EXPECT_EQ(d->cbDBType->count(), 4);
}

// Without a last connection the type is the first family whose client
// component can be created here; the last connection's type wins over it.
TEST_F(ConnectDialogTest, TheDefaultTypeIsTheFirstFamilyThatCanConnectHere)
{
    // Only family 4 can create its component. prepare() tries the families in order and picks the
    // first whose CreateSession succeeds, without showing any message.
    const auto onlyQM = [](int family, std::unique_ptr<TCustomSession>& s) {
        s = std::make_unique<ConnectingSession>(family, family == 4 ? QString() : QString("no component"));
        return true;
    };
    TfConnect first(ui);
    first.setHasQM(true);
    first.setSessionMaker(onlyQM);
    first.prepare();
    EXPECT_EQ(first.cbDBType->currentText(), "Ladybridge OpenQM");

    TfConnect none(ui);
    none.setHasQM(true);
    // When no family can be made, the first choice (code 0) is kept.
    none.setSessionMaker([](int, std::unique_ptr<TCustomSession>&) { return false; });
    none.prepare();
    EXPECT_EQ(none.cbDBType->currentText(), "Rocket UniVerse");

    // A remembered type wins even though only family 4 could be created here.
    TConnectionHistory("Torvane").recordConnection({ "h", "A", "u", "Rocket D3" });
    TfConnect remembered(ui);
    remembered.setHasQM(true);
    remembered.setSessionMaker(onlyQM);
    remembered.prepare();
    EXPECT_EQ(remembered.cbDBType->currentText(), "Rocket D3");
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ConnectDialogTest, FirstConnectionIsEntryOneAndTheLastOne)
{
    auto d = dialog();
    // The history grid stays hidden while there is no history.
    EXPECT_FALSE(d->gHistory->isVisibleTo(d.get()));
    ASSERT_TRUE(connectAs(*d, "127.0.0.1", "DEMO", "demo", "Ladybridge OpenQM"));
    // Connecting tries exactly the family of the chosen type and no other.
    EXPECT_EQ(families, QList<int> { 4 });
    // The description is built as host, then " - ", then account.
    EXPECT_EQ(d->Description(), "127.0.0.1 - DEMO");
    EXPECT_EQ(d->DBType(), 4);
    EXPECT_TRUE(d->Connected());
    const TConnectionEntry expected { "127.0.0.1", "DEMO", "demo", "Ladybridge OpenQM" };
    EXPECT_EQ(history(), QList<TConnectionEntry> { expected });
    QSettings store("Ostrel", "Torvane");
    // Entries are stored under History/<n>/ with numbering from 1, and Last/ holds the values used
    // to pre-fill the next dialog.
    EXPECT_EQ(store.value("History/1/Host").toString(), "127.0.0.1");
    EXPECT_EQ(store.value("Last/DBType").toString(), "Ladybridge OpenQM");
    // The password is kept nowhere.
    for (const QString& key : store.allKeys())
        EXPECT_NE(store.value(key).toString(), "secret") << key.toStdString();

    // The next dialog comes pre-filled from the last connection.
    auto next = dialog();
    EXPECT_EQ(next->txtHost->text(), "127.0.0.1");
    EXPECT_EQ(next->txtAccount->text(), "DEMO");
    EXPECT_EQ(next->txtUser->text(), "demo");
    EXPECT_EQ(next->cbDBType->currentText(), "Ladybridge OpenQM");
    EXPECT_TRUE(next->txtPassword->text().isEmpty());
    EXPECT_EQ(next->gHistory->rowCount(), 1);
}

// An entry is identified by host, account, user and type together. A repeat of all four adds
// nothing, and a different user is appended at the end.
TEST_F(ConnectDialogTest, SameFourValuesMakeOneEntryAnotherUserASecond)
{
    auto d = dialog();
    ASSERT_TRUE(connectAs(*d, "srv1", "DEV", "anna", "Rocket UniVerse"));
    ASSERT_TRUE(connectAs(*d, "srv1", "DEV", "anna", "Rocket UniVerse"));
    EXPECT_EQ(history().size(), 1);
    ASSERT_TRUE(connectAs(*d, "srv1", "DEV", "bob", "Rocket UniVerse"));
    EXPECT_EQ(history().size(), 2);
    EXPECT_EQ(history()[1].User, "bob");
}

TEST_F(ConnectDialogTest, DeletingEntryTwoOfThreeRenumbers)
{
    auto d = dialog();
    ASSERT_TRUE(connectAs(*d, "h1", "A", "u", "Rocket UniVerse"));
    ASSERT_TRUE(connectAs(*d, "h2", "A", "u", "Rocket UniVerse"));
    ASSERT_TRUE(connectAs(*d, "h3", "A", "u", "Rocket UniVerse"));
    d->loadHistory();
    // Sorting on column 0 (host) makes row 1 the h2 entry. The delete must then renumber the store
    // so the remaining entries become 1 and 2 and no History/3 key is left.
    d->gHistory->sortItems(0);
    d->deleteHistoryRow(1);
    const QList<TConnectionEntry> left = history();
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0].Host, "h1");
    EXPECT_EQ(left[1].Host, "h3");
    QSettings store("Ostrel", "Torvane");
    EXPECT_FALSE(store.contains("History/3/Host"));
    EXPECT_EQ(d->gHistory->rowCount(), 2);
}

TEST_F(ConnectDialogTest, IbmEntriesShowAsRocketAndPickTheChoice)
{
    {
        // The scoped QSettings is destroyed before the dialog reads, so the written keys are in
        // the store when the dialog loads.
        QSettings store("Ostrel", "Torvane");
        store.setValue("History/1/Host", "old");
        store.setValue("History/1/Account", "ACC");
        store.setValue("History/1/User", "u");
        store.setValue("History/1/DBType", "IBM UniData");
    }
    auto d = dialog();
    ASSERT_EQ(d->gHistory->rowCount(), 1);
    // The stored older vendor spelling is shown, and picked, as the matching current choice.
    // Picking a row also fills the fields and returns the pages to index 0.
    EXPECT_EQ(d->gHistory->item(0, 3)->text(), "Rocket UniData");
    d->pickHistoryRow(0);
    EXPECT_EQ(d->txtHost->text(), "old");
    EXPECT_EQ(d->cbDBType->currentText(), "Rocket UniData");
    EXPECT_EQ(d->pages->currentIndex(), 0);
}

TEST_F(ConnectDialogTest, FailedConnectionShowsTheSessionsMessageAndStoresNothing)
{
    auto d = dialog("OpenQM client library is not installed");
    EXPECT_FALSE(connectAs(*d, "h", "A", "u", "Ladybridge OpenQM"));
    // The session's failure goes to the error channel, not to messages. Not even the Last keys are
    // written.
    EXPECT_EQ(ui.errors, QStringList { "OpenQM client library is not installed" });
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(QSettings("Ostrel", "Torvane").allKeys().isEmpty());
    EXPECT_FALSE(d->Connected());
}

TEST_F(ConnectDialogTest, ThePortHasItsOwnFieldAndIsRemembered)
{
    auto d = dialog();
    d->txtPort->setText("4244");
    ASSERT_TRUE(connectAs(*d, "qm1", "DEMO", "demo", "Ladybridge OpenQM"));
    // takeSession hands over ownership; the object is released here and deleted by hand after the
    // check.
    auto* session = dynamic_cast<ConnectingSession*>(d->takeSession().release());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->Host(), "qm1:4244");
    delete session;
    EXPECT_EQ(history().value(0).Port, "4244");

    auto next = dialog();
    EXPECT_EQ(next->txtHost->text(), "qm1");
    EXPECT_EQ(next->txtPort->text(), "4244");

    // Not a port: nothing is tried.
    for (const char* port : { "0", "65536", "42a" }) {
        ui.errors.clear();
        families.clear();
        next->txtPort->setText(port);
        EXPECT_FALSE(next->connectToServer()) << port;
        EXPECT_EQ(ui.errors, QStringList { "Please enter a port number from 1 to 65535, or leave the port empty" });
        EXPECT_TRUE(families.isEmpty());
    }
}

TEST_F(ConnectDialogTest, AfterAFailedConnectionThePasswordIsReadyToBeTypedOver)
{
    auto d = dialog("The user name or password is not valid");
    EXPECT_FALSE(connectAs(*d, "h", "A", "u", "Ladybridge OpenQM"));
    // The password is left selected so the next typing replaces it.
    EXPECT_EQ(d->txtPassword->selectedText(), "secret");
}

TEST_F(ConnectDialogTest, ExceptionWhileConnectingIsReported)
{
    auto d = dialog(QString(), true);
    EXPECT_FALSE(connectAs(*d, "h", "A", "u", "Rocket D3"));
    // The exception's text is reported through messages under a "Connection Error" title.
    EXPECT_EQ(ui.messages, QStringList { "Connection Error  component crashed" });
}

TEST_F(ConnectDialogTest, MissingSessionObjectIsReported)
{
    // Without setHasQM and with a maker that always fails, connecting reports that no session
    // object exists.
    TfConnect d(ui);
    d.setSessionMaker([](int, std::unique_ptr<TCustomSession>&) { return false; });
    d.prepare();
    d.txtHost->setText("h");
    EXPECT_FALSE(d.connectToServer());
    EXPECT_EQ(ui.messages, QStringList { "Cannot create session object" });
}
