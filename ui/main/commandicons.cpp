/*
 * Maps each command id to a freedesktop icon theme name, and builds icons from that name. The
 * theme's icon comes first, with a bundled SVG as the fallback. The application icon works the
 * same way, with a scalable SVG plus fixed-size PNGs as the fallback.
 */
#include "commandicons.h"

#include <QHash>

namespace {

// Command id to icon theme name. Several commands share an icon where they
// do the same thing from another place (the File menu and the ribbon).
const QHash<QString, QString>& iconNames()
{
    // Function-local static: built once on the first call and shared after that. Ids map
    // many-to-one, so "open", "openEdit" and "openItem" all resolve to "document-open" and share
    // one bundled drawing.
    static const QHash<QString, QString> names {
        // Clipboard
        { "paste", "edit-paste" },
        { "pasteDrop", "edit-paste" },
        { "cut", "edit-cut" },
        { "copy", "edit-copy" },
        // Build
        { "build", "run-build" },
        { "buildDrop", "run-build" },
        { "catalog", "run-build-install" },
        { "catalogDrop", "run-build-install" },
        { "run", "media-playback-start" },
        { "runDrop", "media-playback-start" },
        // Editing
        { "undo", "edit-undo" },
        { "redo", "edit-redo" },
        { "syntax", "format-text-code" },
        { "outdent", "format-indent-less" },
        { "indent", "format-indent-more" },
        { "uncomment", "edit-uncomment" },
        { "comment", "edit-comment" },
        { "format", "format-justify-left" },
        // Cross-reference
        { "whereUsed", "edit-find" },
        { "callTree", "view-list-tree" },
        { "unusedItems", "edit-clear" },
        { "unresolvedCalls", "dialog-warning" },
        { "refreshXref", "view-refresh" },
        // The editor's aids on the word at the caret
        { "findReferences", "edit-find" },
        { "quickInfo", "help-about" },
        { "renameSymbol", "edit-convert" },
        // Navigation
        { "nextSection", "go-down" },
        { "prevSection", "go-up" },
        { "goTo", "go-jump" },
        { "goToLine", "go-jump" },
        { "goToSection", "go-jump" },
        { "goToColumn", "go-jump" },
        { "goToValue", "go-jump" },
        { "blockEnd", "go-bottom" },
        { "blockStart", "go-top" },
        { "load", "document-import" },
        { "loadWord", "document-import" },
        { "loadItem", "document-import" },
        { "loadInclude", "document-import" },
        { "loadAll", "document-import" },
        // File
        { "new", "document-new" },
        { "newDrop", "text-x-generic-template" },
        { "open", "document-open" },
        { "openEdit", "document-open" },
        { "openReadOnly", "document-preview" },
        { "openLocal", "folder-open" },
        { "save", "document-save" },
        { "reconnect", "view-refresh" },
        { "disconnect", "network-offline" },
        { "connectAnother", "network-server" },
        // View
        { "secondTabs", "view-split-left-right" },
        { "moveToOtherTabs", "view-split-left-right" },
        { "dictionary", "accessories-dictionary" },
        { "valueGrid", "x-office-spreadsheet" },
        { "capture", "utilities-terminal" },
        { "console", "utilities-terminal" },
        { "panels", "sidebar-show" },
        { "panelExplorer", "sidebar-show" },
        { "panelRecentList", "document-open-recent" },
        { "panelSearch", "edit-find" },
        { "panelSnippets", "text-x-generic-template" },
        { "panelSelection", "edit-find" },
        // Quick Search
        { "quickFind", "edit-find" },
        { "findNext", "edit-find" },
        { "findPanel", "edit-find" },
        // Insert
        { "insertData", "insert-object" },
        { "insertFile", "insert-text" },
        { "insertDate", "x-office-calendar" },
        { "insertTime", "appointment-soon" },
        { "internalDate", "x-office-calendar" },
        { "internalTime", "appointment-soon" },
        { "valueMark", "insert-value-mark" },
        { "subValueMark", "insert-subvalue-mark" },
        { "textMark", "insert-text-mark" },
        { "character", "accessories-character-map" },
        { "convertData", "edit-convert" },
        { "sequence", "view-sort-ascending" },
        // Tools
        { "settings", "preferences-system" },
        { "accountSettings", "preferences-other" },
        { "about", "help-about" },
        { "shortcuts", "preferences-desktop-keyboard" },
        { "commandPalette", "open-menu" },
        { "navigateBack", "go-jump" },
        { "navigateForward", "go-jump" },
        // Application menu
        { "appMenu", "open-menu" },
        { "loadTemplate", "text-x-generic-template" },
        { "openItem", "document-open" },
        { "openItemReadOnly", "document-preview" },
        { "openItemLocal", "folder-open" },
        { "openData", "x-office-spreadsheet" },
        { "saveItem", "document-save" },
        { "saveAsRecord", "document-save-as" },
        { "saveAsLocal", "document-save-as" },
        { "saveAsTemplate", "text-x-generic-template" },
        { "print", "document-print" },
        { "quickPrint", "document-print-direct" },
        { "history", "document-open-recent" },
        { "properties", "document-properties" },
        { "close", "window-close" },
        { "exit", "application-exit" },
    };
    return names;
}

} // namespace

// QHash::value returns a default-constructed QString for an id that is not in the table. That
// empty name is what commandIcon tests for.
QString commandIconName(const QString& id) { return iconNames().value(id); }

// The path is keyed by theme name, not by command id: "document-save" gives
// ":/icons/actions/document-save.svg". Every name in the table therefore needs its own file under
// that folder.
QString ownIconPath(const QString& name) { return ":/icons/actions/" + name + ".svg"; }

QIcon commandIcon(const QString& id)
{
    const QString name = commandIconName(id);
    // Unknown ids get a null QIcon rather than a broken resource path.
    if (name.isEmpty())
        return QIcon();
    // fromTheme returns the fallback icon when the current theme has no icon of that name.
    return QIcon::fromTheme(name, QIcon(ownIconPath(name)));
}

QIcon applicationIcon()
{
    // The scalable SVG serves any size; the PNGs added below give sharper drawings at their exact
    // sizes.
    QIcon own(":/icons/hicolor/scalable/apps/torvane.svg");
    // %1 appears twice and arg fills both, so size 48 gives
    // ":/icons/hicolor/48x48/apps/torvane.png", registered for 48×48.
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 })
        own.addFile(QString(":/icons/hicolor/%1x%1/apps/torvane.png").arg(size), QSize(size, size));
    return QIcon::fromTheme("torvane", own);
}
