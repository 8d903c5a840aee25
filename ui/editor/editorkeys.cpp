/*
 * Keeps the fixed table of key bindings that the source editor handles itself and answers lookups
 * from it by command name.
 */
#include "editorkeys.h"

const QList<TEditorKey>& EditorKeys()
{
    // Built once, on the first call, and shared by every caller after that.
    static const QList<TEditorKey> keys {
        { "Go to Definition", "F12" },
        { "Go to Definition (mouse)", "Ctrl+Click" },
        { "Find All References", "Shift+F12" },
        { "Show Hover", "Ctrl+K, Ctrl+I" },
        { "Rename Symbol", "Ctrl+F2" },
        { "Next Message", "F4" },
        { "Previous Message", "Shift+F4" },
        { "Complete Word", "Ctrl+Space" },
        { "Keyword Help", "Shift+F1" },
        { "GoTo Line", "Ctrl+G" },
        { "GoTo Label", "Ctrl+L" },
        { "Next Label", "Ctrl+D, Ctrl+N" },
        { "Prev Label", "Ctrl+B" },
        { "Insert Value Mark", "Ctrl+]" },
        { "Insert Sub-value Mark", "Ctrl+\\" },
        { "Copy", "Ctrl+C" },
        { "Cut", "Ctrl+X" },
        { "Paste", "Ctrl+V" },
        { "Select All", "Ctrl+A" },
        { "Undo", "Ctrl+Z" },
        { "Redo", "Ctrl+Y" },
    };
    return keys;
}

// Exact, case-sensitive match on the command text; the first match wins, and an unknown command
// gives an empty text.
QString EditorKeysOf(const QString& command)
{
    for (const TEditorKey& key : EditorKeys())
        if (key.command == command)
            return key.keys;
    return QString();
}
