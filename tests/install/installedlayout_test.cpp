// The build tree installed into a temporary DESTDIR as a package would
// install it, and the installed program started from an empty home folder:
// it must find its syntax definitions, templates and snippets in
// share/torvane and write nothing outside its own config folder.
#include "tempdir.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// finished is true only when the program ended by itself within the wait. exitCode keeps whatever
// QProcess reports, so it should be read only after checking finished.
struct Ran {
    bool finished = false;
    int exitCode = -1;
    QString out, err;
};

// Waits up to 120000 ms (two minutes) and reads standard output and standard error only once the
// process has ended, so each holds the whole output. An empty workingFolder leaves the working
// directory as QProcess would choose it.
Ran runProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
    const QString& workingFolder = QString())
{
    QProcess process;
    process.setProcessEnvironment(env);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    Ran ran;
    // waitForFinished gives false when the program could not start or ran past the limit, and a
    // crash is not NormalExit. All three therefore count as not finished.
    ran.finished = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit;
    ran.exitCode = process.exitCode();
    ran.out = QString::fromUtf8(process.readAllStandardOutput());
    ran.err = QString::fromUtf8(process.readAllStandardError());
    return ran;
}

// Every file below the folder with its size and time of change.
QMap<QString, QString> snapshot(const QString& folder)
{
    // Keys are file paths and values are "size time", with the time to the millisecond. A file
    // rewritten with the same size still shows as changed when its time moves. Only files are
    // listed, not folders, and hidden files are included, so dotfiles under the test home count.
    QMap<QString, QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files.insert(info.filePath(),
            QString::number(info.size()) + QLatin1Char(' ')
                + info.lastModified().toString(Qt::ISODateWithMs));
    }
    return files;
}

// The install runs once for the whole suite, into root/dest, through cmake --install with prefix
// /usr. Each test then reads the installed tree through installed().
class InstalledLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        root = new TempDir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With DESTDIR set, the /usr prefix lands below root/dest. That is why installed()
        // prepends "dest/usr/".
        env.insert("DESTDIR", root->file("dest"));
        install = runProgram(TORVANE_CMAKE, { "--install", TORVANE_BUILD_DIR, "--prefix", "/usr" }, env);
    }
    static void TearDownTestSuite()
    {
        delete root;
        root = nullptr;
    }
    void SetUp() override
    {
        // A failed install stops every test here and prints the install output, instead of each
        // test reporting missing files.
        ASSERT_TRUE(install.finished && install.exitCode == 0) << qPrintable(install.out + install.err);
    }
    static QString installed(const QString& path) { return root->file("dest/usr/" + path); }

    static inline TempDir* root = nullptr;
    static inline Ran install;
};

TEST_F(InstalledLayout, PutsEveryPartInPlace)
{
    const QString appId = QStringLiteral(TORVANE_APP_ID);
    const QStringList files {
        "bin/torvane",
        "bin/torvane-devserver",
        "bin/torvane-lint",
        QStringLiteral(TORVANE_LIBDIR) + "/libtorvane-qmclient.so",
        "share/torvane/syntax/Basic.txt",
        "share/torvane/templates/BASIC",
        "share/torvane/snippets.xml",
        "share/torvane/help/statements.txt",
        "share/torvane/demo/accounts/DEMO",
        "share/torvane/demo/prepare.sh",
        "share/applications/" + appId + ".desktop",
        "share/metainfo/" + appId + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/torvane.svg",
    };
    // The message names the missing file relative to the prefix.
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo::exists(installed(file))) << qPrintable(file);
    for (const char* program :
        { "bin/torvane", "bin/torvane-devserver", "bin/torvane-lint", "share/torvane/demo/prepare.sh" })
        EXPECT_TRUE(QFileInfo(installed(program)).isExecutable()) << program;
}

// file holds a %1 that is filled with the application id before the tool runs on the installed
// file.
struct Validator {
    const char* tool;
    QStringList arguments;
    const char* file;
};

TEST_F(InstalledLayout, DesktopEntryAndMetainfoValidate)
{
    const QString appId = QStringLiteral(TORVANE_APP_ID);
    const Validator validators[] = {
        { "appstreamcli", { "validate", "--no-net" }, "share/metainfo/%1.metainfo.xml" },
        { "desktop-file-validate", {}, "share/applications/%1.desktop" },
    };
    int ran = 0;
    for (const Validator& v : validators) {
        // A validator that is not on the PATH is left out. Only when neither tool exists is the
        // whole test skipped.
        const QString tool = QStandardPaths::findExecutable(v.tool);
        if (tool.isEmpty())
            continue;
        ++ran;
        const Ran check
            = runProgram(tool, v.arguments + QStringList { installed(QString(v.file).arg(appId)) },
                QProcessEnvironment::systemEnvironment());
        EXPECT_TRUE(check.finished && check.exitCode == 0)
            << v.tool << ": " << qPrintable(check.out + check.err);
    }
    if (ran == 0)
        GTEST_SKIP() << "neither appstreamcli nor desktop-file-validate is installed";
}

TEST_F(InstalledLayout, FindsItsShippedDataFromAnEmptyHome)
{
    const QString home = root->file("home");
    QDir().mkpath(home);
    // The runtime folder is made owner-only, as XDG expects of XDG_RUNTIME_DIR, so the program
    // does not complain about it.
    QDir().mkpath(root->file("runtime"));
    QFile::setPermissions(root->file("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without a display, a system config path or a source folder to fall back on, the program can
    // find its data only through the installed share/torvane.
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_DIRS", "TORVANE_SOURCE_DIR" })
        env.remove(name);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_STATE_HOME", home + "/.local/state");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    env.insert("XDG_RUNTIME_DIR", root->file("runtime"));
    // The snapshot covers the whole temporary root, the installed tree included. A write into the
    // package therefore counts as a write outside the config folder.
    const QMap<QString, QString> before = snapshot(root->path());

    // Starting in the empty home means a stray relative write would also show up in the snapshot.
    const Ran check = runProgram(installed("bin/torvane"), { "--check-setup" }, env, home);

    ASSERT_TRUE(check.finished) << qPrintable(check.err);
    EXPECT_EQ(check.exitCode, 0) << qPrintable(check.out + check.err);
    const QString shipped = installed("share/torvane");
    // Each entry is matched as a substring of the output. Entries ending in ", " match only the
    // start of a line whose rest may vary, and the trailing "\n" on the help line pins that path
    // to the end of its line.
    const QStringList expected {
        "Settings file: " + home + "/.config/torvane/torvane.ini",
        "Syntax folder: " + shipped + "/syntax, ",
        "Default language: UniVerse Basic, colours a line",
        "Template folder: " + shipped + "/templates, ",
        "Snippet file: " + shipped + "/snippets.xml, ",
        "saved to " + home + "/.config/torvane/Data/snippets.xml",
        "Keyword reference: " + shipped + "/help\n",
        "Autosave folder: " + home + "/.config/torvane/Autosave",
    };
    for (const QString& line : expected)
        EXPECT_TRUE(check.out.contains(line)) << "missing: " << qPrintable(line) << "\nin:\n"
                                              << qPrintable(check.out);

    const QMap<QString, QString> after = snapshot(root->path());
    const QString ownFolder = home + "/.config/torvane/";
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        // before.value gives an empty string for a key it lacks, which never equals a "size time"
        // value. New files are therefore checked the same way as changed ones.
        if (before.value(it.key()) != it.value()) {
            EXPECT_TRUE(it.key().startsWith(ownFolder)) << "written: " << qPrintable(it.key());
        }
    }
    // Deleting a file counts as a failure as well, wherever the file was.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_TRUE(after.contains(it.key())) << "removed: " << qPrintable(it.key());
}

} // namespace
