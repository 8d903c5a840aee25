// The console's commands on its output: the same text commands and saves as
// the capture window's.
#include "console.h"

#include "basicmemo.h"
#include "devmanager.h"
#include "editordialogs.h"
#include "findinfo.h"
#include "interaction.h"
#include "memotextcommands.h"
#include "recordlines.h"
#include "saveundername.h"

void TfConsole::clearOutput()
{
    fMemo->setReadOnly(false);
    fMemo->setAllText(QString());
    fMemo->setReadOnly(true);
}

QString TfConsole::outputText() const { return fMemo->allText(); }

void TfConsole::copy()
{
    if (fMemo->hasSelectedText()) {
        fMemo->copy();
        return;
    }
    fMemo->selectAll();
    fMemo->copy();
    fMemo->selectAll(false);
}

bool TfConsole::find(const QString& text)
{
    if (text.isEmpty())
        return false;
    TFindInfo info;
    info.FindText = text;
    if (MemoTextCommands::find(*fMemo, info))
        return true;
    fMemo->setCursorPosition(0, 0);
    return MemoTextCommands::find(*fMemo, info);
}

// The record is written and let go at once: the output is not kept open for
// editing, so its lock is not held.
bool TfConsole::saveOutputAsRecord()
{
    if (!fDialogs || !fInteraction)
        return false;
    QString fileName = fRecordFile;
    QString itemName;
    if (!fDialogs->askItemName(true, fileName, itemName) || fileName.isEmpty() || itemName.isEmpty())
        return false;
    int fileNo = 0;
    QString savedFile, savedItem;
    QString record = RecordLines::RecordFromText(outputText());
    while (record.endsWith(QChar(0xFE))) // the line end after the last line makes no empty field
        record.chop(1);
    if (!SaveUnderNewName(fManager, *fInteraction, fileNo, savedFile, savedItem, fileName, itemName, record))
        return false;
    fRecordFile = savedFile;
    fManager->releaseItem(fileNo, savedFile, savedItem, false);
    return true;
}

bool TfConsole::saveOutputLocal()
{
    if (!fDialogs || !fInteraction)
        return false;
    return MemoTextCommands::askAndSaveLocal(*fDialogs, *fInteraction, fLocalPath,
        [this](const QString& path, QString& error) { return saveOutputLocal(path, error); });
}

bool TfConsole::saveOutputLocal(const QString& path, QString& error)
{
    if (!MemoTextCommands::saveLocal(path, outputText(), error))
        return false;
    fLocalPath = path;
    return true;
}
