// The account model: accounts by name or path, VOC pointers, directory files.
#include "account.h"
#include "marks.h"
#include "tempdir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace devserver;

namespace {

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
        const auto opened = Account::open(root.path(), QString::fromLatin1(c.given));
        EXPECT_EQ(bool(opened), c.found) << c.given;
        if (opened) {
            EXPECT_EQ(opened->name(), QStringLiteral("Demo"));
        }
    }
    EXPECT_FALSE(Account::open(root.path(), root.path() + QStringLiteral("/..")));
}

TEST_F(AccountTest, CreateFileMakesDataAndDictionaryFolders)
{
    QString error;
    ASSERT_TRUE(account->createFile(QStringLiteral("BP"), &error)) << error.toStdString();
    EXPECT_FALSE(account->createFile(QStringLiteral("BP"), &error));
    EXPECT_TRUE(account->fileNames().contains(QStringLiteral("BP")));
    const auto data = account->openFile(QStringLiteral("BP"));
    const auto dict = account->openFile(QStringLiteral("DICT BP"));
    ASSERT_TRUE(data && dict);
    EXPECT_TRUE(data->folder().endsWith(QStringLiteral("/BP")));
    EXPECT_TRUE(dict->folder().endsWith(QStringLiteral("/BP.DIC")));
    ASSERT_TRUE(account->deleteFile(QStringLiteral("BP"), &error)) << error.toStdString();
    EXPECT_FALSE(account->openFile(QStringLiteral("BP")));
    EXPECT_FALSE(QDir(account->path() + QStringLiteral("/BP")).exists());
}

TEST_F(AccountTest, PointersThatLeaveTheAccountAreRefused)
{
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
        EXPECT_EQ(bool(account->openFile(QString::fromLatin1(c.name))), c.opens) << c.name;
    }
}

TEST_F(AccountTest, FileNamesThatCouldEscapeAreInvalid)
{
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
    for (int b = 0; b < 256; ++b) {
        if (b != '\n')
            record += QChar(b);
    }
    ASSERT_EQ(file.write(QStringLiteral("ALL"), record), ItemStatus::Ok);
    QString back;
    ASSERT_EQ(file.read(QStringLiteral("ALL"), back), ItemStatus::Ok);
    EXPECT_EQ(back, record);
}

TEST(DirectoryFile, RefusesWhatItCannotStoreAndKeepsTheOldItem)
{
    TempDir dir;
    DirectoryFile file(dir.path());
    ASSERT_EQ(file.write(QStringLiteral("R"), QStringLiteral("old")), ItemStatus::Ok);
    QString error;
    EXPECT_EQ(file.write(QStringLiteral("R"), QStringLiteral("a\nb"), &error), ItemStatus::Refused);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(file.write(QStringLiteral("R"), QString(QChar(0x263A))), ItemStatus::Refused);
    QString back;
    file.read(QStringLiteral("R"), back);
    EXPECT_EQ(back, QStringLiteral("old"));
    EXPECT_EQ(file.ids(), QStringList{QStringLiteral("R")}); // no temporary files left
}

TEST(DirectoryFile, IdsThatLeaveTheFolderAreRefused)
{
    TempDir dir;
    DirectoryFile file(dir.path() + QStringLiteral("/F"));
    QDir(dir.path()).mkdir(QStringLiteral("F"));
    dir.write(QStringLiteral("SECRET"), "s");
    QString record;
    for (const char* id : {"../SECRET", "..", ".", "a/b", "", ".~tmp"})
        EXPECT_EQ(file.read(QString::fromLatin1(id), record), ItemStatus::Refused) << id;
    EXPECT_EQ(file.remove(QStringLiteral("../SECRET")), ItemStatus::Refused);
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("SECRET"))));

    // An item planted as a link to a file outside is not followed.
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("SECRET")), dir.file(QStringLiteral("F/LINK"))));
    EXPECT_NE(file.read(QStringLiteral("LINK"), record), ItemStatus::Ok);
}

} // namespace
