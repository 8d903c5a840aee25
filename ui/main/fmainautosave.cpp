// The main window's side of the autosave copies: the list offered after
// connecting (restore, compare, discard), and the copies written when the
// desktop session ends.
#include "fmain.h"

#include "autosavecopies.h"
#include "autosavedcopiesdialog.h"
#include "compareview.h"
#include "customsession.h"
#include "devmanager.h"
#include "editwindow.h"
#include "localfiles.h"
#include "settings.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// Splits text into lines for the compare view. Each CRLF pair becomes LF first, so no line keeps a
// trailing carriage return; for example "a\r\nb\n" gives "a", "b" and a last empty line. Empty
// text still yields one empty line.
QStringList linesOf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

// Gives the caption for the right-hand side of the compare view, naming where the saved text came
// from. Item breaks out of the switch and shares the final return, so every path returns a
// caption.
QString savedCaption(const TAutoSaveDocument& document)
{
    switch (document.kind) {
    case TAutoSaveDocument::Kind::Local:
        return QStringLiteral("The local file");
    case TAutoSaveDocument::Kind::Untitled:
        return QStringLiteral("Never saved");
    case TAutoSaveDocument::Kind::Item:
        break;
    }
    return QStringLiteral("On the server");
}

} // namespace

// Nothing can be matched without a session, so the list is empty then. The lambda lets
// AutoSavedEntries read an item's current record from the server, read-only; an item that cannot
// be opened gives no value rather than an empty record.
QList<TAutoSavedEntry> TFMain::autoSavedEntries()
{
    TCustomSession* session = fManager->Session();
    if (!session)
        return {};
    const TAutoSaveCopies copies(fManager->Settings().AutoSaveFolder());
    const auto serverRecord
        = [this](const QString& fileName, const QString& itemName) -> std::optional<QString> {
        QString record;
        int fileNo = 0;
        if (fManager->OpenItemReadOnly(fileName, itemName, true, record, fileNo) == orNotOpened)
            return std::nullopt;
        return record;
    };
    return AutoSavedEntries(copies.list(), session->Host(), session->ConnectionDescription(), serverRecord);
}

// Offers the copies in one of three ways, checked in order: the autoSavedCopiesList hook when set,
// a single line in the output pane when the window has no UI of its own, else the modal dialog.
// With no entries nothing is shown.
void TFMain::listAutoSavedCopies()
{
    const QList<TAutoSavedEntry> entries = autoSavedEntries();
    if (entries.isEmpty())
        return;
    if (autoSavedCopiesList) {
        autoSavedCopiesList(entries);
        return;
    }
    if (!fOwnUi) {
        QStringList names;
        for (const TAutoSavedEntry& entry : entries)
            names << entry.document + QStringLiteral(" (") + entry.state + QLatin1Char(')');
        fManager->OutputText(QStringLiteral("Autosaved copies: ") + names.join(QStringLiteral(", ")));
        return;
    }
    TfAutoSavedCopies dialog(entries, this);
    dialog.onRestoreAll = [this](const QList<TAutoSavedEntry>& all) { restoreAutoSaved(all); };
    dialog.onCompare = [this](const TAutoSavedEntry& entry) { return compareAutoSaved(entry); };
    dialog.onDiscard = [this](const TAutoSavedEntry& entry) { discardAutoSaved(entry); };
    dialog.exec();
}

// Items on the server reopen through openItemForEdit with the autosaved text and skip the shared
// editor creation below via continue. Local files and untitled documents each fill a source editor
// request that carries the autosaved text as restoredText.
void TFMain::restoreAutoSaved(const QList<TAutoSavedEntry>& entries)
{
    for (const TAutoSavedEntry& entry : entries) {
        const TAutoSaveDocument& document = entry.copy.document;
        TSourceEditorRequest request;
        request.restoredText = entry.copy.text;
        switch (document.kind) {
        case TAutoSaveDocument::Kind::Item:
            openItemForEdit(document.fileName, document.itemName, entry.copy.text);
            continue;
        case TAutoSaveDocument::Kind::Local:
            request.localPath = document.localPath;
            request.record = entry.savedText.value_or(QString());
            request.caption = QFileInfo(document.localPath).fileName();
            request.hint = document.localPath;
            break;
        case TAutoSaveDocument::Kind::Untitled:
            request.itemName = QStringLiteral("Untitled");
            request.untitledId = document.untitledId;
            break;
        }
        finishSourceEditor(makeSourceEditor(request), request, false);
    }
}

// The answer indexes the choices: 0 restores the copy, 1 deletes it, and any other answer does
// nothing and returns false. A missing saved text is compared against no lines at all.
bool TFMain::compareAutoSaved(const TAutoSavedEntry& entry)
{
    TCompareRequest request;
    request.title = entry.document;
    request.leftCaption = QStringLiteral("Autosaved text");
    request.rightCaption = savedCaption(entry.copy.document);
    request.leftLines = linesOf(entry.copy.text);
    request.rightLines = entry.savedText ? linesOf(*entry.savedText) : QStringList();
    request.choices = { QStringLiteral("Restore"), QStringLiteral("Discard") };
    const int answer = compareView ? compareView(request) : TfCompareView::ask(request, this);
    if (answer == 0) {
        restoreAutoSaved({ entry });
        return true;
    }
    if (answer == 1) {
        discardAutoSaved(entry);
        return true;
    }
    return false;
}

void TFMain::discardAutoSaved(const TAutoSavedEntry& entry) { QFile::remove(entry.copy.path); }

void TFMain::writeAutoSaveCopies() { FEditors.sendToAll(acAutoSave); }

void TFMain::endSession()
{
    writeAutoSaveCopies();
    // Leaves every event loop, a dialog's too, without closing the windows
    // (which would ask about their changes). Without a running loop there
    // is nothing to leave.
    fClosing = true;
    if (thread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}
