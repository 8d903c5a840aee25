#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QObject;
class TCommandRouter;

// One command of the ribbon, the application menu and the keyboard, declared
// once. A command either sends an action code to the active document window
// (asking `capability` first when it is non-zero) or runs its handler.
struct TCommandDef {
    QString id;
    QString caption;
    QString hint;
    QList<QKeySequence> shortcuts;
    int action = 0;
    int capability = 0;
    std::function<void()> handler;
};

// Keys as the menus show them: "Ctrl+S, F2".
QString KeysText(const QList<QKeySequence>& keys);

// The commands and one QAction per command (owned by `owner`). The ribbon
// and the menus place these actions; keys reach them through their
// shortcuts or through trigger().
class TCommandTable {
public:
    TCommandTable(QObject* owner, const TCommandRouter& router);

    void add(TCommandDef def);
    QAction* action(const QString& id) const;
    const TCommandDef* command(const QString& id) const;
    const QList<TCommandDef>& commands() const { return fCommands; }

    // Runs a command as its button would.
    void run(const QString& id) const;
    // The command bound to a key, or an empty id.
    QString commandForKey(const QKeySequence& key) const;
    // Shortcuts are ignored until start-up has finished.
    void setShortcutsEnabled(bool enabled);

private:
    void execute(const TCommandDef& def) const;

    QObject* fOwner;
    const TCommandRouter& fRouter;
    QList<TCommandDef> fCommands;
    QHash<QString, QAction*> fActions;
};
