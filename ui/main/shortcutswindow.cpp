/*
 * Builds a sorted, read-only table of shortcuts. It lists each command that the ribbon places or
 * that has keys, then editor keys not already in the table, then each ribbon page's Alt access
 * key. The command table supplies captions and keys, and the ribbon supplies places and page
 * captions.
 */
#include "shortcutswindow.h"

#include "commandtable.h"
#include "editorkeys.h"
#include "ribbon.h"
#include "screenfit.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// "&Home" gives Alt+H; a caption without an access key gives nothing.
QString accessKeyOf(const QString& caption)
{
    const int amp = caption.indexOf(QLatin1Char('&'));
    // A trailing '&' has no key after it and yields an empty string, as does a caption without
    // '&'.
    if (amp < 0 || amp + 1 >= caption.size())
        return QString();
    // "&Home" yields "Alt+H" written in the platform's native form.
    return QKeySequence(QStringLiteral("Alt+") + caption.at(amp + 1).toUpper())
        .toString(QKeySequence::NativeText);
}

QString withoutAccessKey(QString caption) { return caption.remove(QLatin1Char('&')); }

} // namespace

TfKeyboardShortcuts::TfKeyboardShortcuts(
    const TCommandTable& commands, const TRibbon& ribbon, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Keyboard Shortcuts"));
    gKeys = new QTableWidget(0, 3, this);
    gKeys->setHorizontalHeaderLabels(
        { QStringLiteral("Command"), QStringLiteral("Where"), QStringLiteral("Keys") });
    gKeys->verticalHeader()->hide();
    gKeys->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gKeys->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const TCommandDef& def : commands.commands()) {
        const QString place = ribbon.placeOf(def.id);
        // Commands with neither a place nor keys are left out.
        if (!place.isEmpty() || !def.shortcuts.isEmpty())
            addRow(withoutAccessKey(def.caption), place, KeysText(def.shortcuts));
    }
    // The editor's own keys, where the command table does not bind them already.
    QStringList tableKeys;
    // Each entry is a command's whole keys text, so an editor key is skipped only when its text
    // equals a command's full key list.
    for (const TCommandDef& def : commands.commands())
        tableKeys << KeysText(def.shortcuts);
    for (const TEditorKey& key : EditorKeys())
        if (!tableKeys.contains(key.keys))
            addRow(key.command, QStringLiteral("Editor"), key.keys);
    for (const QString& page : ribbon.pageCaptions())
        addRow(withoutAccessKey(page) + QStringLiteral(" page"), QStringLiteral("Ribbon"), accessKeyOf(page));
    gKeys->resizeColumnsToContents();
    gKeys->horizontalHeader()->setStretchLastSection(true);
    // Sorting is turned on only after all rows are in, so setItem() calls do not reorder rows
    // mid-insert; rows then sort by place.
    gKeys->setSortingEnabled(true);
    gKeys->sortByColumn(colPlace, Qt::AscendingOrder);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gKeys);
    layout->addWidget(buttons);
    ScreenFit::resizeInside(this, QSize(560, 480));
}

void TfKeyboardShortcuts::addRow(const QString& caption, const QString& place, const QString& keys)
{
    const int row = gKeys->rowCount();
    gKeys->insertRow(row);
    gKeys->setItem(row, colCommand, new QTableWidgetItem(caption));
    gKeys->setItem(row, colPlace, new QTableWidgetItem(place));
    gKeys->setItem(row, colKeys, new QTableWidgetItem(keys));
}

int TfKeyboardShortcuts::rowOf(const QString& caption, const QString& place) const
{
    for (int row = 0; row < gKeys->rowCount(); ++row) {
        // Each row has all three items set by addRow(), so item() is never null here; matching is
        // exact on the caption and place texts.
        if (gKeys->item(row, colCommand)->text() == caption && gKeys->item(row, colPlace)->text() == place)
            return row;
    }
    return -1;
}
