// The account model: accounts by name or path, VOC pointers, directory files.
#include "account.h"
#include "marks.h"
#include "tempdir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace devserver;

namespace {

// Each test gets a fresh root folder holding two accounts, Demo and OTHER, made through
// Account::create. The optionals hold them, so tests reach them with ->.
class AccountTest : public ::testing::Test {
protected:
    AccountTest()
    {
        account = Account::create(root.path(), QStringLiteral("Demo"));
        other = Account::create(root.path(), QStringLiteral("OTHER"));
    }

    TempDir root;
    std::optional<Account> account;
    std::optional<Account> other;
};

TEST_F(AccountTest, OpensByNameWithoutCaseOrByPathInsideTheRoot)
{
    const struct {
        const char* given;
        bool found;
    } cases[] = {
        {"DEMO", true},
        {"demo", true},
        {"accounts/Demo", true},
        {"NOSUCH", false},
        {"accounts/../accounts/Demo", true},
        {"../", false},
        {"/etc", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Names match without regard to case. A path is taken relative to the root and may pass
        // through .. as long as it ends inside, so accounts/../accounts/Demo opens while ../ and
        // /etc do not. Whatever was given, the opened account reports its own name.
        const auto opened = Account::open(root.path(), QString::fromLatin1(c.given));
        EXPECT_EQ(bool(opened), c.found) << c.given;
        if (opened) {
            EXPECT_EQ(opened->name(), QStringLiteral("Demo"));
        }
    }
    // The root's parent, given as an absolute path, is refused.
    EXPECT_FALSE(Account::open(root.path(), root.path() + QStringLiteral("/..")));
}

TEST_F(AccountTest, CreateFileMakesDataAndDictionaryFolders)
{
    QString error;
    ASSERT_TRUE(account->createFile(QStringLiteral("BP"), &error)) << error.toStdString();
    // A second create with the same name fails.
    EXPECT_FALSE(account->createFile(QStringLiteral("BP"), &error));
    EXPECT_TRUE(account->fileNames().contains(QStringLiteral("BP")));
    const auto data = account->openFile(QStringLiteral("BP"));
    // A DICT prefix selects the dictionary, which lives in a folder named after the data folder
    // with .DIC added.
    const auto dict = account->openFile(QStringLiteral("DICT BP"));
    ASSERT_TRUE(data && dict);
    EXPECT_TRUE(data->folder().endsWith(QStringLiteral("/BP")));
    EXPECT_TRUE(dict->folder().endsWith(QStringLiteral("/BP.DIC")));
    ASSERT_TRUE(account->deleteFile(QStringLiteral("BP"), &error)) << error.toStdString();
    // After the delete the name no longer opens, and the data folder is gone.
    EXPECT_FALSE(account->openFile(QStringLiteral("BP")));
    EXPECT_FALSE(QDir(account->path() + QStringLiteral("/BP")).exists());
}

TEST_F(AccountTest, PointersThatLeaveTheAccountAreRefused)
{
    // kFieldMark joins the parts of each VOC record. The type letter comes first, then a data and
    // a dictionary folder for F, or an account and an item name for Q.
    const QString fm(kFieldMark);
    const struct {
        const char* name;
        QString record;
        bool opens;
    } cases[] = {
        {"UP", QStringLiteral("F") + fm + QStringLiteral("../OTHER/VOC"), false},
        {"ABS", QStringLiteral("F") + fm + QStringLiteral("/etc"), false},
        {"SELF", QStringLiteral("F") + fm + QStringLiteral("VOC"), true},
        {"QOTHER", QStringLiteral("Q") + fm + QStringLiteral("OTHER") + fm + QStringLiteral("VOC"), true},
        {"QESCAPE", QStringLiteral("Q") + fm + QStringLiteral("../..") + fm + QStringLiteral("VOC"), false},
        {"VERB", QStringLiteral("V") + fm + QStringLiteral("SELECT"), false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(account->voc().write(QString::fromLatin1(c.name), c.record), ItemStatus::Ok);
        // An F path that climbs out with .. or starts at / is refused. A Q pointer may name
        // another account but may not climb out of the accounts, and a V record is no file.
        EXPECT_EQ(bool(account->openFile(QString::fromLatin1(c.name))), c.opens) << c.name;
    }
}

// The account's hidden folders (".git" above all: its config names commands
// that git runs) are out of every client's reach, as if they did not exist.
TEST_F(AccountTest, PathsThroughHiddenFoldersAreRefusedAsMissing)
{
    const QString fm(kFieldMark);
    root.write(QStringLiteral("accounts/Demo/.git/config"), "[core]\n");
    QDir(root.path()).mkpath(QStringLiteral("accounts/Demo/.git/objects"));
    QDir(root.path()).mkpath(QStringLiteral("accounts/Demo/BP"));
    // QFile::link makes a symbolic link, so GITLINK reaches .git under another name.
    QFile::link(
        root.file(QStringLiteral("accounts/Demo/.git")), root.file(QStringLiteral("accounts/Demo/GITLINK")));
    const struct {
        const char* name;
        QString record;
    } cases[] = {
        { "GIT", QStringLiteral("F") + fm + QStringLiteral(".git") + fm + QStringLiteral(".git") },
        { "OBJECTS", QStringLiteral("F") + fm + QStringLiteral(".git/objects") + fm + QStringLiteral(".git") },
        { "AROUND",
            QStringLiteral("F") + fm + QStringLiteral("BP/../.git") + fm + QStringLiteral("BP/../.git") },
        { "LINKED", QStringLiteral("F") + fm + QStringLiteral("GITLINK") + fm + QStringLiteral("GITLINK") },
        { "QGIT", QStringLiteral("Q") + fm + QString() + fm + QStringLiteral("GIT") },
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        ASSERT_EQ(account->voc().write(name, c.record), ItemStatus::Ok);
        QString error;
        EXPECT_FALSE(account->openFile(name, &error)) << c.name;
        // Each route to .git fails with the missing-folder message, whether direct, nested,
        // through BP/.. or through the link; the dictionary side fails too.
        EXPECT_TRUE(error.contains(QLatin1String("File folder missing"))) << error.toStdString();
        EXPECT_FALSE(account->openFile(QStringLiteral("DICT ") + name)) << c.name;
        if (QString(c.record).startsWith(u'F')) {
            // Delete is tried only for F pointers, whose folders it would remove. The config and
            // objects checks below show that nothing went.
            EXPECT_FALSE(account->deleteFile(name)) << c.name;
        }
    }
    EXPECT_FALSE(account->createFile(QStringLiteral(".hidden")));
    // Creating a hidden file is refused before any folder is made.
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("accounts/Demo/.hidden"))));
    EXPECT_TRUE(QFileInfo::exists(root.file(QStringLiteral("accounts/Demo/.git/config"))));
    EXPECT_TRUE(QFileInfo::exists(root.file(QStringLiteral("accounts/Demo/.git/objects"))));
    root.write(QStringLiteral("accounts/.staging/VOC/X"), "x");
    EXPECT_FALSE(Account::open(root.path(), QStringLiteral("accounts/.staging")));
    // A hidden folder among the accounts cannot be opened as an account, by path or by name.
    EXPECT_FALSE(Account::open(root.path(), QStringLiteral(".staging")));
    EXPECT_TRUE(account->openFile(QStringLiteral("VOC")));
}

// A VOC record written as text with "]" for each field mark.
QString pointer(const char* text) { return QString::fromLatin1(text).replace(QLatin1Char(']'), kFieldMark); }

TEST_F(AccountTest, DeleteFileRefusesFoldersThatAreNotOnlyItsOwn)
{
    ASSERT_TRUE(account->createFile(QStringLiteral("BP")));
    const QDir dir(account->path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("DATA/INNER")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("VOC")), dir.filePath(QStringLiteral("LINK"))));
    ASSERT_EQ(account->voc().write(QStringLiteral("INNER"), pointer("F]DATA/INNER")), ItemStatus::Ok);
    // Counts VOC items to show that each refused delete kept its pointer; each case is removed by
    // hand after it is checked.
    const auto vocItems = [&] { return account->voc().ids().size(); };
    const qsizetype itemsBefore = vocItems();
    const struct {
        const char* name;
        const char* record;
    } cases[] = {
        { "ALIAS", "F]VOC]BP" }, // the account's VOC
        { "DICTALIAS", "F]X]VOC.DIC" }, // the VOC's dictionary
        { "SYNONYM", "F]BP" }, // the folder of file BP
        { "SELF", "F]." }, // the account folder
        { "UP", "F]../OTHER/VOC" }, // another account
        { "NEST", "F]DATA" }, // holds the folder of file INNER
        { "LINKED", "F]LINK" }, // a link to the VOC
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        ASSERT_EQ(account->voc().write(name, pointer(c.record)), ItemStatus::Ok);
        QString error;
        // Each pointer names a folder that something else still uses: the VOC, its dictionary,
        // another file's folder, the account itself, another account, a parent of another file's
        // folder, or a link to the VOC. Each delete is refused with a message that names the item.
        EXPECT_FALSE(account->deleteFile(name, &error)) << c.name;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Refused to delete file ") + name))
            << error.toStdString();
        EXPECT_TRUE(account->voc().contains(name)) << c.name;
        ASSERT_TRUE(account->voc().remove(name) == ItemStatus::Ok);
    }
    EXPECT_EQ(vocItems(), itemsBefore);
    EXPECT_TRUE(account->openFile(QStringLiteral("DICT VOC")));
    // The folders named by the refused pointers are all still on disk.
    for (const char* folder : { "BP", "BP.DIC", "DATA/INNER", "LINK" })
        EXPECT_TRUE(dir.exists(QString::fromLatin1(folder))) << folder;
    EXPECT_TRUE(other->voc().contains(QStringLiteral("VOC")));

    // Once no other pointer uses them, the folders go.
    QString error;
    // With NEST removed, INNER is the only pointer to DATA/INNER and can be deleted. NEST is then
    // written back, and with no file left inside DATA, its folder goes too.
    EXPECT_TRUE(account->deleteFile(QStringLiteral("INNER"), &error)) << error.toStdString();
    ASSERT_EQ(account->voc().write(QStringLiteral("NEST"), pointer("F]DATA")), ItemStatus::Ok);
    EXPECT_TRUE(account->deleteFile(QStringLiteral("NEST"), &error)) << error.toStdString();
    EXPECT_FALSE(dir.exists(QStringLiteral("DATA")));
}

TEST_F(AccountTest, LinksAreResolvedBeforeTheInsideChecks)
{
    TempDir outside;
    // A small account outside the root, whose VOC holds a single F pointer to VOC.
    outside.write(QStringLiteral("VICTIM/VOC/VOC"), "F\nVOC\n");
    const QString victim = outside.file(QStringLiteral("VICTIM"));
    const QDir accounts(Account::accountsFolder(root.path()));
    ASSERT_TRUE(QFile::link(victim, accounts.filePath(QStringLiteral("ESCAPE"))));
    ASSERT_TRUE(
        QFile::link(accounts.filePath(QStringLiteral("Demo")), accounts.filePath(QStringLiteral("ALIAS"))));
    ASSERT_TRUE(accounts.mkpath(QStringLiteral("LINKEDVOC")));
    // LINKEDVOC is a real folder inside the root whose VOC is a link out to the outside account's
    // VOC.
    ASSERT_TRUE(
        QFile::link(victim + QStringLiteral("/VOC"), accounts.filePath(QStringLiteral("LINKEDVOC/VOC"))));
    ASSERT_TRUE(QFile::link(victim + QStringLiteral("/VOC"), account->path() + QStringLiteral("/OUT")));

    const struct {
        const char* account;
        bool opens;
    } accountCases[] = {
        { "ESCAPE", false }, // account folder links out of the root
        { "accounts/ESCAPE", false }, { "LINKEDVOC", false }, // its VOC links out of the account
        { "ALIAS", true }, // a link that stays inside the root
    };
    for (const auto& c : accountCases) {
        QString error;
        // Each link is followed before the inside check, so only a link whose target lies inside
        // the root opens.
        EXPECT_EQ(bool(Account::open(root.path(), QString::fromLatin1(c.account), &error)), c.opens)
            << c.account;
    }

    const struct {
        const char* name;
        const char* record;
    } fileCases[] = {
        { "QESCAPE", "Q]ESCAPE]VOC" }, // through a Q pointer to the linked account
        { "FOUT", "F]OUT" }, // a file folder that links out
    };
    for (const auto& c : fileCases) {
        ASSERT_EQ(account->voc().write(QString::fromLatin1(c.name), pointer(c.record)), ItemStatus::Ok);
        // A Q pointer through the ESCAPE link and an F folder that links out are refused alike.
        EXPECT_FALSE(account->openFile(QString::fromLatin1(c.name))) << c.name;
    }
    EXPECT_FALSE(account->deleteFile(QStringLiteral("FOUT")));
    // The refused delete left the file behind the link in place.
    EXPECT_TRUE(QFile::exists(victim + QStringLiteral("/VOC/VOC")));
}

TEST_F(AccountTest, FileNamesThatCouldEscapeAreInvalid)
{
    // Names with a separator, a .. anywhere, nothing at all, or a control character such as tab or
    // NUL are refused. A single dot inside a name is allowed.
    for (const char* name : {"a/b", "a\\b", "..", "x..y", "", "TAB\tNAME"})
        EXPECT_FALSE(Account::isValidFileName(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(Account::isValidFileName(QString(QChar(0))));
    EXPECT_TRUE(Account::isValidFileName(QStringLiteral("BP.OUT")));
}

TEST(DirectoryFile, FieldMarksBecomeLineBreaksOnDisk)
{
    TempDir dir;
    DirectoryFile file(dir.path());
    const QString record = QStringLiteral("line1") + kFieldMark + QStringLiteral("a") + kValueMark
        + QStringLiteral("b") + kFieldMark + kFieldMark;
    ASSERT_EQ(file.write(QStringLiteral("R"), record), ItemStatus::Ok);
    QFile disk(dir.file(QStringLiteral("R")));
    ASSERT_TRUE(disk.open(QIODevice::ReadOnly));
    // Each field mark is written as a line break and the value mark as its single byte. The file
    // then ends with one more line break, which reading drops, so the two trailing field marks
    // give three.
    EXPECT_EQ(disk.readAll(), QByteArray("line1\na\xFD" "b\n\n\n"));
    QString back;
    ASSERT_EQ(file.read(QStringLiteral("R"), back), ItemStatus::Ok);
    EXPECT_EQ(back, record);
}

TEST(DirectoryFile, EveryByteButLineBreaksRoundTrips)
{
    TempDir dir;
    DirectoryFile file(dir.path());
    QString record;
    // Every code from 0 to 255 except the line feed, which on disk stands for a field mark; each
    // must read back as itself.
    for (int b = 0; b < 256; ++b) {
        if (b != '\n')
            record += QChar(b);
    }
    ASSERT_EQ(file.write(QStringLiteral("ALL"), record), ItemStatus::Ok);
    QString back;
    ASSERT_EQ(file.read(QStringLiteral("ALL"), back), ItemStatus::Ok);
    EXPECT_EQ(back, record);
}

TEST(DirectoryFile, IdsWithBytesFrom0x80RoundTripAndCountTheirBytesOnDisk)
{
    TempDir dir;
    DirectoryFile file(dir.path());
    QString low;
    QString high;
    // low holds 0x80 to 0xBF and high holds 0xC0 to 0xFF, tested as two separate ids.
    for (int b = 0x80; b < 0x100; ++b)
        (b < 0xC0 ? low : high) += QChar(b);
    // Item names are UTF-8: 127 such characters fill 254 bytes, 128 pass 255.
    const QString fits(127, QChar(0xE9));
    const QString tooLong(128, QChar(0xE9));
    for (const QString& id : { low, high, QStringLiteral("caf\u00e9 \u00fe\u00fd"), fits }) {
        QString record;
        // NotFound before the write shows that each id starts out absent; the write, listing, read
        // and remove then all use the same id.
        EXPECT_EQ(file.read(id, record), ItemStatus::NotFound) << id.size();
        ASSERT_EQ(file.write(id, QStringLiteral("x")), ItemStatus::Ok) << id.size();
        EXPECT_TRUE(file.ids().contains(id));
        EXPECT_EQ(file.read(id, record), ItemStatus::Ok);
        EXPECT_EQ(file.remove(id), ItemStatus::Ok);
    }
    QString error;
    QString record;
    // Too long an id is reported as not found when read or removed, and is refused with its byte
    // count when written.
    EXPECT_EQ(file.read(tooLong, record, &error), ItemStatus::NotFound);
    EXPECT_EQ(error, QStringLiteral("Record not found: ") + tooLong);
    EXPECT_EQ(file.remove(tooLong), ItemStatus::NotFound);
    EXPECT_EQ(file.write(tooLong, QStringLiteral("x"), &error), ItemStatus::Refused);
    EXPECT_EQ(error, QStringLiteral("Record id too long: 256 bytes as a file name, at most 255"));
    EXPECT_TRUE(file.ids().isEmpty());
}

TEST(DirectoryFile, StaleTemporaryFilesAreRemovedAndLiveOnesKept)
{
    const pid_t ended = ::fork();
    // The child exits at once and is reaped, so its process id names a writer that has ended.
    if (ended == 0)
        ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const QByteArray endedPid = QByteArray::number(qint64(ended));
    const QByteArray ownPid = QByteArray::number(qint64(::getpid()));
    const QByteArray parentPid = QByteArray::number(qint64(::getppid()));

    TempDir dir;
    const struct {
        QByteArray name;
        bool old;
        bool kept;
    } cases[] = {
        { ".~7." + endedPid, false, false }, // its writer has ended
        { ".~8." + parentPid, true, false }, // an hour old: no write takes that long
        { ".~9." + parentPid, false, true }, // a write still running elsewhere
        { ".~10." + ownPid, true, true }, // this process's own
        { ".~notours", true, true }, // not the writer's pattern
        { ".~1.2.3", true, true },
        { "ITEM", true, true },
    };
    for (const auto& c : cases) {
        QFile f(dir.write(QString::fromLatin1(c.name), "x"));
        if (c.old) {
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // Set two hours back so that these files count as old.
            ASSERT_TRUE(f.setFileTime(
                QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
        }
    }
    // Two files go: the ended writer's file and the parent's old one. The parent's recent file,
    // this process's own file even when old, and names outside the .~number.pid pattern all stay.
    EXPECT_EQ(DirectoryFile(dir.path()).removeStaleTemporaries(), 2);
    for (const auto& c : cases)
        EXPECT_EQ(QFile::exists(dir.file(QString::fromLatin1(c.name))), c.kept) << c.name.constData();
}

TEST_F(AccountTest, StartUpRemovesStaleTemporaryFilesBelowEveryAccount)
{
    ASSERT_TRUE(account->createFile(QStringLiteral("BP")));
    const QString stale = QStringLiteral("/.~1.999999999");
    // One planted file in each of three folders: a data folder, its dictionary and the other
    // account's VOC.
    const QStringList planted = { account->path() + QStringLiteral("/BP") + stale,
        account->path() + QStringLiteral("/BP.DIC") + stale, other->path() + QStringLiteral("/VOC") + stale };
    for (const QString& path : planted) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TempDir outside;
    const QString beyondLink = outside.write(QStringLiteral("F") + stale, "x");
    ASSERT_TRUE(QFile::link(outside.path(), account->path() + QStringLiteral("/LINK")));

    // The walk counts three removals and does not follow LINK to the outside folder, whose
    // matching file stays.
    EXPECT_EQ(Account::removeStaleTemporaryFiles(root.path()), 3);
    for (const QString& path : planted)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFile::exists(beyondLink));
}

TEST(DirectoryFile, RefusesWhatItCannotStoreAndKeepsTheOldItem)
{
    TempDir dir;
    DirectoryFile file(dir.path());
    ASSERT_EQ(file.write(QStringLiteral("R"), QStringLiteral("old")), ItemStatus::Ok);
    QString error;
    // A line feed cannot be stored because on disk it stands for a field mark, and a character
    // above 255 is refused as well.
    EXPECT_EQ(file.write(QStringLiteral("R"), QStringLiteral("a\nb"), &error), ItemStatus::Refused);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(file.write(QStringLiteral("R"), QString(QChar(0x263A))), ItemStatus::Refused);
    QString back;
    file.read(QStringLiteral("R"), back);
    EXPECT_EQ(back, QStringLiteral("old"));
    // The old text stays, and ids lists only R.
    EXPECT_EQ(file.ids(), QStringList{QStringLiteral("R")}); // no temporary files left
}

TEST(DirectoryFile, IdsThatLeaveTheFolderAreRefused)
{
    TempDir dir;
    DirectoryFile file(dir.path() + QStringLiteral("/F"));
    QDir(dir.path()).mkdir(QStringLiteral("F"));
    dir.write(QStringLiteral("SECRET"), "s");
    QString record;
    // Ids that would leave the folder or name a dot entry are refused, and so are an empty id and
    // one with the temporary-file prefix.
    for (const char* id : {"../SECRET", "..", ".", "a/b", "", ".~tmp"})
        EXPECT_EQ(file.read(QString::fromLatin1(id), record), ItemStatus::Refused) << id;
    EXPECT_EQ(file.remove(QStringLiteral("../SECRET")), ItemStatus::Refused);
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("SECRET"))));

    // An item planted as a link to a file outside is not followed.
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("SECRET")), dir.file(QStringLiteral("F/LINK"))));
    // Reading a link planted as an item does not return Ok, so the outside file is not read
    // through it.
    EXPECT_NE(file.read(QStringLiteral("LINK"), record), ItemStatus::Ok);
}

} // namespace
