// Takes the screenshots of the documentation: run under Xvfb, e.g.
//   xvfb-run -s "-screen 0 1280x800x24" ui_main_screenshots docs/screenshots
// It starts the development server on a copy of the demo account, shows the
// connection dialog, connects, opens a program, drops down the build panel,
// and opens the dictionary editor and the record grid editor.
#include "commandtable.h"
#include "connectdialog.h"
#include "customsession.h"
#include "devserverprocess.h"
#include "dictform.h"
#include "fmain.h"
#include "valuegridform.h"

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
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    main.openDictionaryEditor("CUSTOMERS");
    if (auto* dictionary = dynamic_cast<TfDictionary*>(main.activeEditor()))
        dictionary->rowClicked(dpData, 5);
    ok = shoot(out, "dictionary-editor.png") && ok;
    main.openInGrid("CUSTOMERS", "1001");
    if (auto* grid = dynamic_cast<TfValueGridForm*>(main.activeEditor())) {
        grid->showCell(0, 4);
        grid->setShowAs(TShowAs::Date);
    }
    ok = shoot(out, "value-grid.png") && ok;
    return ok ? 0 : 1;
}
