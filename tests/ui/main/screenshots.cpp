// Takes the screenshots of the documentation: run under Xvfb, e.g.
//   xvfb-run -s "-screen 0 1280x800x24" ui_main_screenshots docs/screenshots
// It starts the development server on a copy of the demo account, shows the
// connection dialog, connects, opens a program and drops down the build panel;
// then it stops the server in the middle of an edit and shows the File menu
// with Reconnect and the status bar saying "Disconnected".
#include "commandtable.h"
#include "connectdialog.h"
#include "customsession.h"
#include "devserverprocess.h"
#include "editwindow.h"
#include "fmain.h"
#include "ribbon.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

void settle(int ms = 600)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

bool shoot(const QString& folder, const QString& name)
{
    settle();
    const QString path = QDir(folder).filePath(name);
    const bool ok = QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("TORVANE_SOURCE_DIR", TORVANE_SOURCE_DIR_DEFAULT, 0);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    QTemporaryDir dir;
    DevServerProcess server;
    if (!server.start(dir.filePath("server"))) {
        std::fprintf(stderr, "the development server did not start\n");
        return 1;
    }
    const QString source = qEnvironmentVariable("TORVANE_SOURCE_DIR");
    QDir::setCurrent(dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("config"));
    {
        QSettings history("Ostrel", "Torvane");
        history.setValue("Last/Host", server.host());
        history.setValue("Last/Account", "DEMO");
        history.setValue("Last/User", DevServerProcess::kUser);
        history.setValue("Last/DBType", "Ladybridge OpenQM");
    }
    QFile ini("torvane.ini");
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write(("[General]\nSyntaxPath=" + source + "/syntax\nTemplatePath=" + source
        + "/templates\nSnippetFile=" + source
        + "/data/snippets.xml\n"
          "DefaultLanguage=OpenQM Basic\nAutosaveInterval=0\n")
                  .toUtf8());
    ini.close();

    TFMain main;
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.show();

    TfConnect connect(main.ui(), &main);
    connect.setProductName("Torvane");
    connect.setHasQM(true);
    connect.prepare();
    connect.show();
    bool ok = shoot(out, "connection-dialog.png");
    connect.txtPassword->setText(DevServerProcess::kPassword);
    if (!connect.connectToServer() || !main.connectWith(connect.takeSession())) {
        std::fprintf(stderr, "could not connect\n");
        return 1;
    }
    connect.hide();
    main.openForEdit("BP", "CUST.REPORT");
    ok = shoot(out, "main-window.png") && ok;
    main.commands().run("buildDrop");
    ok = shoot(out, "build-dropdown.png") && ok;

    // The server goes away in the middle of an edit: the save fails, the
    // status bar says "Disconnected", and the File menu offers Reconnect.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    settle();
    main.router().doAction(acInsertText, QString("* a line typed while the server was away\r\n"));
    server.stop();
    main.save();
    // The menu runs its own loop: the shot is taken from inside it.
    bool shot = false;
    QTimer::singleShot(300, &main, [&] {
        shot = shoot(out, "connection-lost.png");
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    main.ribbon().openAppMenu();
    ok = shot && ok;
    return ok ? 0 : 1;
}
