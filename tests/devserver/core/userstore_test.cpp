/*
 * Tests UserStore in a temporary folder: passwords are kept as salted hashes and checked with
 * verify, setting a user again replaces that user's line, and names or passwords the store refuses
 * leave no users file behind.
 */
#include "userstore.h"
#include "tempdir.h"

#include <QFile>

#include <gtest/gtest.h>

using devserver::UserStore;

TEST(UserStore, StoresSaltedHashesAndVerifies)
{
    TempDir dir;
    UserStore users(dir.path());
    ASSERT_TRUE(users.setPassword(QStringLiteral("ann"), "first"));
    ASSERT_TRUE(users.setPassword(QStringLiteral("bob"), "first"));
    // Setting ann again replaces her entry, so two users still give two lines.
    ASSERT_TRUE(users.setPassword(QStringLiteral("ann"), "second"));
    EXPECT_TRUE(users.verify(QStringLiteral("ann"), "second"));
    EXPECT_FALSE(users.verify(QStringLiteral("ann"), "first"));
    EXPECT_TRUE(users.verify(QStringLiteral("bob"), "first"));
    EXPECT_FALSE(users.verify(QStringLiteral("carl"), ""));

    QFile file(users.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_FALSE(content.contains("first"));
    EXPECT_FALSE(content.contains("second"));
    EXPECT_EQ(content.count('\n'), 2);
}

TEST(UserStore, RefusesUserNamesThatBreakTheFileAndEmptyPasswords)
{
    TempDir dir;
    UserStore users(dir.path());
    for (const char* name : {"", "a:b", "a b", "line\nbreak"})
        EXPECT_FALSE(users.setPassword(QString::fromLatin1(name), "x")) << name;
    QString error;
    EXPECT_FALSE(users.setPassword(QStringLiteral("ann"), "", &error));
    EXPECT_EQ(error, QStringLiteral("The password is empty; a user needs a password"));
    for (const QByteArray blanks : { QByteArray(" "), QByteArray("   "), QByteArray("\t \t") }) {
        EXPECT_FALSE(users.setPassword(QStringLiteral("ann"), blanks, &error));
        EXPECT_EQ(error, QStringLiteral("The password is only blanks; a user needs a password"));
    }
    // Every call above was refused, so the file was never written.
    EXPECT_FALSE(QFile::exists(users.path()));
}
