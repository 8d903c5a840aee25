/*
 * Points the working folder and user-scope native settings at a fresh temporary folder for each
 * test, and puts the folder back after the main window is destroyed. Tests then build the main
 * window, optionally with a factory that makes fake source editors, and hand it a scripted
 * session.
 */
#include "mainwindowfixture.h"

#include "fakeeditwindow.h"
#include "fmain.h"
#include "scriptedsession.h"

#include <QDir>
#include <QSettings>

void MainWindowTest::SetUp()
{
    oldDir = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.file("config"));
}

void MainWindowTest::TearDown()
{
    // Destroying the window first means it goes away while the current folder is still the
    // temporary one.
    main.reset();
    QDir::setCurrent(oldDir);
}

void MainWindowTest::makeMain(bool realEditors)
{
    main = std::make_unique<TFMain>(&ui);
    if (!realEditors) {
        main->sourceEditorFactory = [this](const TSourceEditorRequest& request) {
            auto* fake = new FakeEditWindow(request.fileName, request.itemName);
            fake->setWindowTitle(request.caption);
            created << fake;
            return fake;
        };
    }
}

void MainWindowTest::connectScripted(int family)
{
    auto owned = std::make_unique<ScriptedSession>(family);
    // The raw pointer is taken before the move, because the main window owns the session
    // afterwards.
    session = owned.get();
    session->openableFiles = { "BP" };
    ASSERT_TRUE(main->connectWith(std::move(owned)));
}

FakeEditWindow* MainWindowTest::addFake(const QString& fileName, const QString& itemName)
{
    auto* fake = new FakeEditWindow(fileName, itemName);
    main->addDocument(fake, itemName, fileName + " " + itemName);
    return fake;
}
