/*
 * Holds the command definitions and one QAction per command. Each action's triggered signal calls
 * run(id), which finds the definition and executes it. A handler wins over a capability, and a
 * capability wins over a bare action code.
 */
#include "commandtable.h"

#include "commandicons.h"
#include "commandrouter.h"

#include <QAction>
#include <QStringList>

QString KeysText(const QList<QKeySequence>& keys)
{
    QStringList texts;
    for (const QKeySequence& key : keys)
        texts << key.toString(QKeySequence::NativeText);
    return texts.join(QStringLiteral(", "));
}

TCommandTable::TCommandTable(QObject* owner, const TCommandRouter& router)
    : fOwner(owner)
    , fRouter(router)
{
}

void TCommandTable::add(TCommandDef def)
{
    // The action is parented to fOwner, so the owner deletes it.
    auto* qaction = new QAction(commandIcon(def.id), def.caption, fOwner);
    qaction->setToolTip(def.hint.isEmpty() ? def.caption : def.hint);
    qaction->setStatusTip(def.hint);
    qaction->setShortcuts(def.shortcuts);
    // ApplicationShortcut lets the keys fire whichever window of the application has focus.
    qaction->setShortcutContext(Qt::ApplicationShortcut);
    qaction->setEnabled(true);
    // The id is copied before def is moved into fCommands.
    const QString id = def.id;
    // The connection's context object is fOwner, so the connection ends when the owner is
    // destroyed.
    QObject::connect(qaction, &QAction::triggered, fOwner, [this, id] { run(id); });
    fActions.insert(id, qaction);
    fCommands << std::move(def);
}

QAction* TCommandTable::action(const QString& id) const { return fActions.value(id); }

// Linear search; the first definition with the id wins. The returned pointer points into
// fCommands, which a later add may reallocate.
const TCommandDef* TCommandTable::command(const QString& id) const
{
    for (const TCommandDef& def : fCommands) {
        if (def.id == id)
            return &def;
    }
    return nullptr;
}

void TCommandTable::run(const QString& id) const
{
    if (const TCommandDef* def = command(id))
        execute(*def);
}

void TCommandTable::execute(const TCommandDef& def) const
{
    // A definition with no handler, no capability and a zero action does nothing.
    if (def.handler) {
        def.handler();
    } else if (def.capability != 0) {
        fRouter.canThenDo(def.capability, def.action);
    } else if (def.action != 0) {
        fRouter.doAction(def.action);
    }
}

QString TCommandTable::commandForKey(const QKeySequence& key) const
{
    for (const TCommandDef& def : fCommands) {
        // When two commands share a key, the one added first is returned.
        if (def.shortcuts.contains(key))
            return def.id;
    }
    return QString();
}

void TCommandTable::setShortcutsEnabled(bool enabled)
{
    for (const TCommandDef& def : fCommands) {
        if (QAction* qaction = fActions.value(def.id))
            qaction->setShortcuts(enabled ? def.shortcuts : QList<QKeySequence>());
    }
}
