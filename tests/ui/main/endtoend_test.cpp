// The real main window against the development server on loopback: the
// server runs as a child process on a free port, on a copy of the demo
// account with a user set through --set-password.
#include "commandtable.h"
#include "connectdialog.h"
#include "devmanager.h"
#include "devserverprocess.h"
#include "editwindow.h"
#include "fmain.h"
#include "outputpane.h"
#include "qmsession.h"
#include "recordinginteraction.h"
#include "settings.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>

namespace {

QString serverItem(const QString& root, const QString& file, const QString& item)
{
    QFile f(root + "/accounts/DEMO/" + file + "/" + item);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace

TEST(EndToEnd, ConnectListOpenChangeSaveBuildAndClose)
{
    TempDir dir;
    const QString root = dir.file("server");
    DevServerProcess server;
    ASSERT_TRUE(server.start(root));
    const QString program = "* a program written by the end-to-end test\n"
                            "      CRT 'hello'\n"
                            "   END\n";
    QFile item(root + "/accounts/DEMO/BP/E2E.PROG");
    ASSERT_TRUE(item.open(QIODevice::WriteOnly));
    item.write(program.toLatin1());
    item.close();

    const QString work = dir.file("work");
    QDir().mkpath(work);
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(work);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.file("config"));
    QFile ini(work + "/torvane.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[General]\nSyntaxPath=" + qEnvironmentVariable("TORVANE_SOURCE_DIR")
        + "/syntax\n"
          "DefaultLanguage=OpenQM Basic\nSnippetFile=\nAutosaveInterval=0\n")
                  .toUtf8());
    ini.close();

    RecordingInteraction ui;
    {
        TFMain main(&ui);
        main.show();

        // Connect through the connection dialog.
        TfConnect connect(ui);
        connect.setHasQM(true);
        connect.setSessionMaker([](int family, std::unique_ptr<TCustomSession>& session) {
            if (family != dbOpenQM)
                return false;
            session = std::make_unique<TQMSession>(QStringList { TORVANE_QMCLIENT_LIBRARY });
            return true;
        });
        connect.prepare();
        connect.txtHost->setText(server.host());
        connect.txtAccount->setText("DEMO");
        connect.txtUser->setText(DevServerProcess::kUser);
        connect.txtPassword->setText(DevServerProcess::kPassword);
        connect.cbDBType->setCurrentIndex(connect.cbDBType->findText("Ladybridge OpenQM"));
        ASSERT_TRUE(connect.connectToServer()) << ui.messages.join("|").toStdString();
        ASSERT_TRUE(main.connectWith(connect.takeSession())) << ui.messages.join("|").toStdString();
        EXPECT_TRUE(main.windowTitle().startsWith("Torvane 2 - "));

        // List files and the items of BP.
        QString files, items;
        ASSERT_TRUE(main.manager().getSourceFileList(files));
        EXPECT_TRUE(files.split(QChar(0xFE)).contains("BP")) << files.toStdString();
        ASSERT_TRUE(main.manager().getItemList("BP", items));
        EXPECT_TRUE(items.split(QChar(0xFE)).contains("E2E.PROG"));

        // Open the program, change it and save it.
        main.openForEdit("BP", "E2E.PROG");
        ASSERT_EQ(main.editors().count(), 1) << ui.messages.join("|").toStdString();
        IEditWindow* editor = main.activeEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->can(cpSave));
        EXPECT_TRUE(main.router().doAction(acInsertText, QString("* changed by the test\r\n")));
        ui.promptAnswers = { QStringList { "end-to-end change" }, QStringList { "end-to-end change" } };
        main.save();
        EXPECT_TRUE(serverItem(root, "BP", "E2E.PROG").startsWith("* changed by the test\n"))
            << serverItem(root, "BP", "E2E.PROG").toStdString() << ui.messages.join("|").toStdString();

        // Build: the result and a timestamp line reach the output pane.
        const QString before = main.outputPane().toPlainText();
        main.commands().run("build");
        const QString output = main.outputPane().toPlainText().mid(before.size());
        EXPECT_FALSE(output.trimmed().isEmpty());
        EXPECT_TRUE(QRegularExpression("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d").match(output).hasMatch())
            << output.toStdString();

        // Close the window: nothing is left open.
        main.commands().run("close");
        settle();
        EXPECT_EQ(main.editors().count(), 0);
        EXPECT_EQ(main.activeEditor(), nullptr);
    }
    QDir::setCurrent(oldDir);
}
