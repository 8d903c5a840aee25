// Takes the screenshots of the documentation: run under Xvfb, e.g.
//   xvfb-run -s "-screen 0 1280x800x24" ui_main_screenshots docs/screenshots
// It starts the development server on a copy of the demo account, shows the
// connection dialog, connects, opens a program, takes the ribbon alone at
// window widths of 1,280 and 1,024 pixels, opens the explorer's context menu
// on a source file, drops down the build panel,
// opens the dictionary editor and the record grid editor, then shows a
// captured command, the console with a report and with a question, the
// version history of a program saved twice, the keyword help for OCONV,
// the broken demo program built with its errors marked and annotated on
// their lines, the checker's problems while typing, Find All References,
// a hover text, Where Used, a call tree, the dark colours and the
// completion pop-up; last it
// stops the server in the middle of an edit and shows the File menu with
// Reconnect and the status bar saying "Disconnected".
#include "basicmemo.h"
#include "capture.h"
#include "commandrouter.h"
#include "commandtable.h"
#include "connectdialog.h"
#include "console.h"
#include "customsession.h"
#include "devmanager.h"
#include "devserverprocess.h"
#include "dictform.h"
#include "editoraids.h"
#include "editorform.h"
#include "editorlook.h"
#include "editwindow.h"
#include "explorer.h"
#include "fmain.h"
#include "interaction.h"
#include "paneldock.h"
#include "problemslist.h"
#include "ribbon.h"
#include "settings.h"
#include "sidepanels.h"
#include "symbolaids.h"
#include "symbolpanel.h"
#include "uiinteraction.h"
#include "valuegridform.h"
#include "versionhist.h"
#include "xrefworkbench.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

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

bool shoot(const QString& folder, const QString& name);

// The explorer's context menu on the source file BP, its items listed. The
// menu runs its own loop: the shot is taken from inside it.
bool shootExplorerMenu(TFMain& main, const QString& folder)
{
    auto* panels = main.findChild<TSidePanels*>();
    TfExplorer* explorer = panels ? panels->explorer() : nullptr;
    if (!explorer)
        return false;
    QTreeWidget* tree = explorer->tree();
    const QList<QTreeWidgetItem*> found = tree->findItems("BP", Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    QTreeWidgetItem* bp = found.first();
    bp->setExpanded(true);
    tree->setCurrentItem(bp);
    tree->scrollToItem(bp);
    settle();
    bool shot = false;
    QTimer::singleShot(300, &main, [&] {
        shot = shoot(folder, "explorer-context-menu.png");
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    explorer->contextMenuAt(tree->visualItemRect(bp).center());
    return shot;
}

bool shoot(const QString& folder, const QString& name)
{
    settle();
    const QString path = QDir(folder).filePath(name);
    const bool ok = QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// The ribbon alone, with the window `width` pixels wide; the window then
// takes the whole screen again.
bool shootRibbon(TFMain& main, int width, const QString& folder, const QString& name)
{
    const QRect screen = main.geometry();
    main.resize(width, screen.height());
    settle();
    const QWidget& ribbon = main.ribbon();
    const QPoint at = ribbon.mapToGlobal(QPoint(0, 0));
    const QString path = QDir(folder).filePath(name);
    const bool ok = QGuiApplication::primaryScreen()
                        ->grabWindow(0, at.x(), at.y(), ribbon.width(), ribbon.height())
                        .save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    main.setGeometry(screen);
    return ok;
}

// Moves the caret onto the first `word` of a line (from 0) of the editor.
void caretOnWord(TfEditorForm& editor, int line, const QString& word)
{
    TBasicMemo* memo = editor.memo();
    memo->setFocus();
    memo->setCaret(line, int(memo->lineText(line).indexOf(word)) + 1);
    memo->ensureLineVisible(line);
}

// The checker's problems while typing (a GOSUB to a missing label and an
// unclosed LOOP, in the Problems list too), the references of a variable,
// and the hover text of an EQU name defined in an included item.
bool shootWordAids(TFMain& main, const QString& folder)
{
    bool ok = true;
    main.openAtLine("BP", "CUST.REPORT", 11);
    auto* editor = dynamic_cast<TfEditorForm*>(main.activeEditor());
    if (!editor)
        return false;
    TBasicMemo* memo = editor->memo();
    memo->setFocus();
    memo->setCaret(10, 0);
    memo->InsertText("   GOSUB PRINT.TOTALS\r\n   LOOP\r\n");
    main.panelDock().tabBase()->setCurrentWidget(&main.problemsList());
    settle(1200);
    ok = shoot(folder, "problems.png") && ok;
    editor->setRec(editor->LoadedRecord());
    editor->setModified(false);
    settle();

    caretOnWord(*editor, 13, "CUST.ID");
    main.router().doAction(acFindReferences);
    ok = shoot(folder, "references.png") && ok;
    editor->aids()->symbols()->panel()->close();

    caretOnWord(*editor, 16, "C.BALANCE");
    settle(300);
    main.router().doAction(acQuickInfo);
    ok = shoot(folder, "hover.png") && ok;
    QToolTip::hideText();
    return ok;
}

// Answers the save description of the development interface without a
// dialog; every other question goes to the real dialogs.
class ScriptedPrompts : public IInteraction {
public:
    explicit ScriptedPrompts(IInteraction& real)
        : fReal(real)
    {
    }
    void showMessage(const QString& text) override { fReal.showMessage(text); }
    void showError(const QString& text) override { fReal.showError(text); }
    Answer askQuestion(const QString& text, Buttons buttons) override
    {
        return fReal.askQuestion(text, buttons);
    }
    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override
    {
        return fReal.inputQuery(caption, prompt, value);
    }
    bool showPrompts(const QList<TPromptEntry*>& prompts, QStringList& values) override
    {
        values = QStringList(prompts.size(), description);
        return true;
    }
    QString description;

private:
    IInteraction& fReal;
};

// The keyword reference shipped under data/help, or the tests' sample while
// the shipped one is not there.
QString helpFolder(const QString& source)
{
    const QString shipped = source + "/data/help";
    return QDir(shipped).exists() ? shipped : source + "/tests/support/help";
}

// Saves the open editor's program twice through the development interface.
void saveTwice(TFMain& main, ScriptedPrompts& prompts)
{
    const QStringList changes = { "* Asks again when the city is blank", "* Counts the customers found" };
    for (const QString& change : changes) {
        prompts.description = change.mid(2);
        main.router().doAction(acInsertText, change + "\r\n");
        main.save();
    }
}

// Types the text key by key, as the user would.
void typeInto(QWidget& target, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&target, &press);
    }
}

// The console, made taller: a LIST of five columns, then a command that
// asks for the file name it was not given (ended afterwards).
bool shootConsole(TFMain& main, const QString& folder)
{
    main.showConsole();
    settle();
    QDockWidget* bottom = main.panelDock().dockOf(main.panelDock().tabBase());
    main.resizeDocks({ bottom }, { 420 }, Qt::Vertical);
    TfConsole& console = main.console();
    console.clearOutput();
    console.enter("LIST CUSTOMERS NAME CITY COUNTRY BALANCE JOINED");
    console.memo()->setFirstVisibleLine(0); // the heading, where the panel is short
    bool ok = shoot(folder, "console-list.png");
    console.enter("CREATE.FILE");
    ok = shoot(folder, "console-prompt.png") && ok;
    console.stop();
    console.clearOutput();
    main.resizeDocks({ bottom }, { 160 }, Qt::Vertical);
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
          "DefaultLanguage=OpenQM Basic\nAutosaveInterval=0\nHelpPath="
        + helpFolder(source) + "\n")
                  .toUtf8());
    ini.close();

    TUiInteraction dialogs(nullptr);
    ScriptedPrompts prompts(dialogs);
    TFMain main(&prompts);
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.show();

    TfConnect connect(main.ui(), &main);
    connect.setProductName("Torvane");
    connect.setHasQM(true);
    connect.prepare();
    connect.show();
    bool ok = shoot(out, "connection-dialog.png");
    // A wrong password: the dialog says why, with the error icon. The box
    // runs its own loop: the shot is taken from inside it.
    connect.txtPassword->setText("wrong");
    bool errorShot = false;
    QTimer::singleShot(300, &main, [&] {
        errorShot = shoot(out, "connection-error.png");
        if (QWidget* box = QApplication::activeModalWidget(); box && box != &connect)
            box->close();
    });
    connect.connectToServer();
    ok = errorShot && ok;
    connect.txtPassword->setText(DevServerProcess::kPassword);
    if (!connect.connectToServer() || !main.connectWith(connect.takeSession())) {
        std::fprintf(stderr, "could not connect\n");
        return 1;
    }
    connect.hide();
    main.openForEdit("BP", "CUST.REPORT");
    ok = shoot(out, "main-window.png") && ok;
    ok = shootRibbon(main, 1280, out, "ribbon-1280.png") && ok;
    ok = shootRibbon(main, 1024, out, "ribbon-1024.png") && ok;
    ok = shootExplorerMenu(main, out) && ok;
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

    main.commands().run("capture");
    if (auto* capture = dynamic_cast<TfCapture*>(main.activeEditor())) {
        capture->commandEdit()->setText("LIST CUSTOMERS");
        capture->doRunCommand();
    }
    ok = shoot(out, "capture-window.png") && ok;

    ok = shootConsole(main, out) && ok;

    main.openForEdit("BP", "FIND.CITY");
    saveTwice(main, prompts);
    main.openHistory("BP", "FIND.CITY");
    if (auto* history = dynamic_cast<TfVersionHist*>(main.activeEditor())) {
        const int last = history->grid()->rowCount() - 1;
        history->grid()->selectRow(last);
        history->showVersionAt(last);
    }
    ok = shoot(out, "version-history.png") && ok;

    main.openForEdit("BP", "HELLO");
    if (auto* editor = dynamic_cast<TfEditorForm*>(main.activeEditor())) {
        editor->memo()->setCaret(3, 17); // inside OCONV
        main.router().doAction(acKeyHelp);
    }
    ok = shoot(out, "help-viewer.png") && ok;

    main.openForEdit("BP", "CHECK.DEMO");
    if (auto* editor = dynamic_cast<TfEditorForm*>(main.activeEditor())) {
        editor->Build();
        editor->memo()->setCaret(0, 0);
    }
    ok = shoot(out, "compile-errors.png") && ok;

    ok = shootWordAids(main, out) && ok;

    // The cross-reference: who calls a subroutine, and a program's call tree.
    main.xref().whereUsed("UPDATE.BALANCE");
    settle(1500);
    ok = shoot(out, "where-used.png") && ok;
    main.openForEdit("BP", "PAYMENT");
    main.xref().callTree();
    settle();
    ok = shoot(out, "call-tree.png") && ok;

    // The dark colour set, chosen in the settings.
    main.openForEdit("BP", "CUST.REPORT");
    main.manager().Settings().Editor.theme = TEditorLook::Theme::Dark;
    main.applyEditorSettings();
    ok = shoot(out, "dark-theme.png") && ok;
    main.manager().Settings().Editor.theme = TEditorLook::Theme::Light;
    main.applyEditorSettings();

    main.openAtLine("BP", "CUST.REPORT", 21);
    if (auto* editor = dynamic_cast<TfEditorForm*>(main.activeEditor())) {
        TBasicMemo* memo = editor->memo();
        memo->setFocus();
        memo->setCaret(20, 0);
        memo->InsertText("   CRT \r\n");
        memo->setCaret(20, 7);
        typeInto(*memo, "REP");
    }
    ok = shoot(out, "completion.png") && ok;
    if (auto* editor = dynamic_cast<TfEditorForm*>(main.activeEditor())) {
        editor->memo()->cancelList();
        editor->setRec(editor->LoadedRecord());
        editor->setModified(false);
    }

    // The server goes away in the middle of an edit: the save fails, the
    // status bar says "Disconnected", and the File menu offers Reconnect.
    main.openForEdit("BP", "HELLO");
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
