/*
 * Shows the editor's dialogs with the workbench's own forms and Qt's file and print dialogs, each
 * parented to fParent and answering true only when the user confirms.
 */
#include "editordialogs.h"

#include "focusreturn.h"
#include "opendialog.h"
#include "sequencedialog.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

bool TStandardEditorDialogs::askItemName(bool save, QString& fileName, QString& itemName)
{
    // Held for the whole call, so its destructor runs only after the dialog has closed.
    const TFocusReturn focusBack;
    TfOpen dialog(fParent);
    return save ? dialog.ShowSave(fileName, itemName) : dialog.ShowOpen(fileName, itemName);
}

bool TStandardEditorDialogs::askSequence(bool resequence, QString& text, int& number)
{
    const TFocusReturn focusBack;
    TfSequence dialog(fInteraction, fParent);
    return resequence ? dialog.ShowReSequence(text, number) : dialog.ShowSequence(text, number);
}

bool TStandardEditorDialogs::askLocalPath(QString& path)
{
    const TFocusReturn focusBack;
    const QString chosen = QFileDialog::getSaveFileName(fParent, QStringLiteral("Save Local Copy"), path,
        QStringLiteral("Text Files (*.txt);;All files (*)"));
    // Cancelling gives an empty name: the answer is false and path keeps its preset value.
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

bool TStandardEditorDialogs::askPrinter(QPrinter& printer)
{
    const TFocusReturn focusBack;
    QPrintDialog dialog(&printer, fParent);
    return dialog.exec() == QDialog::Accepted;
}
