#pragma once

#include <QList>
#include <QString>

// The keys that the source editor answers itself, beside the workbench's
// command table: what the Keyboard Shortcuts window lists under "Editor" and
// what the editor's menu shows beside its entries. The command is named as
// the editor's menu names it where the menu has it.
struct TEditorKey {
    QString command;
    QString keys;
};

const QList<TEditorKey>& EditorKeys();

// The keys of an editor command, or an empty text.
QString EditorKeysOf(const QString& command);
