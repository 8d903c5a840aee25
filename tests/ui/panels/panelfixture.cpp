/*
 * Implements the shared panel fixture: one application object per process, a session whose file
 * lists can be forced to fail, and a manager built from a temporary ini file and wired to that
 * session.
 */
#include "panelfixture.h"

QApplication& panelTestApp()
{
    static int argc = 1;
    static char name[] = "uipanels_tests";
    static char* argv[] = {name, nullptr};
    // The application is created only if none exists; the statics keep argc and argv alive for it.
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    Q_UNUSED(app);
    return *static_cast<QApplication*>(QApplication::instance());
}

bool PanelSession::GetFileList(TFileListFlags Flags, QString& List)
{
    const bool listed = ScriptedSession::GetFileList(Flags, List);
    return listed && !failingLists.contains(int(Flags));
}

ConnectedManager::ConnectedManager(const QString& accountKeys, const QString& generalKeys, int family)
{
    panelTestApp();
    const QString ini = QStringLiteral("[General]\nSnippetFile=") + dir.file("snippets.xml")
        + QStringLiteral("\n") + generalKeys + QStringLiteral("\n[srv1 DEV]\n") + accountKeys;
    fManager = std::make_unique<TDevManager>(dir.write("torvane.ini", ini.toUtf8()));
    auto session = std::make_unique<PanelSession>(family);
    fSession = session.get();
    fManager->Init(std::move(session), &ui);
}
