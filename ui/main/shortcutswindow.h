#pragma once

#include <QDialog>

class QTableWidget;
class TCommandTable;
class TRibbon;

// "Keyboard Shortcuts": one row per command of the command table (its
// caption, where the ribbon or the File menu shows it, and its keys), then
// the pages' access keys. Built from the same table and ribbon the
// workbench uses, so it lists the keys that are bound.
class TfKeyboardShortcuts : public QDialog {
    Q_OBJECT
public:
    TfKeyboardShortcuts(const TCommandTable& commands, const TRibbon& ribbon, QWidget* parent = nullptr);

    enum Column { colCommand, colPlace, colKeys };
    QTableWidget* gKeys = nullptr;

    // The row of the command with this caption and place, or -1.
    int rowOf(const QString& caption, const QString& place) const;

private:
    void addRow(const QString& caption, const QString& place, const QString& keys);
};
