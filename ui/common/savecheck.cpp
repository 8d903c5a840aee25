/*
 * Implements the checked save. TSaveCheck::save calls an ICheckedSaveTarget, and when the server
 * reports its copy changed, asks the user through IInteraction whether to overwrite, compare or
 * cancel. It loops until the save succeeds, fails or the user stops. Comparisons split records at
 * field marks and go through the injected compare function, which defaults to TfCompareView::ask.
 * TManagerSaveTarget adapts TDevManager and fails every save when it has none.
 */
#include "savecheck.h"

#include "dynarray.h"
#include "interaction.h"

#include <QApplication>

namespace {

// Each field mark ends a line, so a record without a mark is a single line.
QStringList linesOf(const QString& record) { return record.split(FieldMark); }

const QString kOverwrite = QStringLiteral("Overwrite");
const QString kCompare = QStringLiteral("Compare");
const QString kCancel = QStringLiteral("Cancel");
const QString kTakeServer = QStringLiteral("Take the server's copy");
const QString kUseCopy = QStringLiteral("Use the autosaved text");
const QString kDiscard = QStringLiteral("Discard");

} // namespace

TSaveResult TManagerSaveTarget::saveItemChecked(int fileNo, QString& fileName, QString& itemName,
    QString& record, const QString& loadedRecord, QString& serverRecord)
{
    // Without a manager the save fails, and lastError then supplies the reason.
    if (!fManager)
        return srFailed;
    return fManager->saveItemChecked(fileNo, fileName, itemName, record, loadedRecord, serverRecord, fKind);
}

QString TManagerSaveTarget::lastError() const
{
    return fManager ? fManager->LastError() : QStringLiteral("there is no connection");
}

TSaveCheck::TSaveCheck(IInteraction& interaction, TCompareFunction compare)
    : fInteraction(interaction)
    , fCompare(compare ? std::move(compare) : TCompareFunction([](const TCompareRequest& r) {
        return TfCompareView::ask(r, QApplication::activeWindow());
    }))
{
}

QString TSaveCheck::ChangedQuestion(const QString& fileName, const QString& itemName)
{
    return fileName + QLatin1Char(' ') + itemName
        + QStringLiteral(" was changed on the server since you opened it");
}

QString TSaveCheck::AutoSavedQuestion(const QString& fileName, const QString& itemName)
{
    return QStringLiteral("An autosaved copy of ") + fileName + QLatin1Char(' ') + itemName
        + QStringLiteral(" differs from the text on the server. Use the autosaved text?");
}

QString TSaveCheck::NotSavedMessage(const QString& fileName, const QString& itemName, const QString& why)
{
    return QStringLiteral("Could not save ") + fileName + QLatin1Char(' ') + itemName
        + (why.isEmpty() ? QString() : QStringLiteral(": ") + why)
        + QStringLiteral(". Your changes are still here.");
}

TCheckedSave TSaveCheck::save(ICheckedSaveTarget& target, int fileNo, QString& fileName, QString& itemName,
    const QString& record, const QString& loadedRecord) const
{
    TCheckedSave result;
    // This is the base the server checks against. Overwrite replaces it with the server's copy, so
    // the retry passes unless the server changed again.
    QString loaded = loadedRecord;
    for (;;) {
        // A fresh copy is made each round because the target may rewrite the record it is given.
        QString saved = record;
        QString serverRecord;
        switch (target.saveItemChecked(fileNo, fileName, itemName, saved, loaded, serverRecord)) {
        case srSaved:
            result.outcome = TSaveOutcome::Saved;
            result.record = saved;
            return result;
        case srFailed:
            result.outcome = TSaveOutcome::Failed;
            // An empty error from the target is replaced, so a Failed result always carries a
            // reason for saveOrSayWhy to show.
            result.failure = target.lastError();
            if (result.failure.isEmpty())
                result.failure = QStringLiteral("the server did not take it");
            return result;
        case srChangedOnServer:
            break;
        }
        // Only srChangedOnServer reaches this point. The comparison shows the caller's original
        // record, not one a previous round may have rewritten.
        switch (askChangedOnServer(fileName, itemName, record, serverRecord)) {
        case TChangedAnswer::Overwrite:
            loaded = serverRecord;
            continue;
        case TChangedAnswer::TakeServer:
            result.outcome = TSaveOutcome::TookServer;
            result.record = serverRecord;
            return result;
        case TChangedAnswer::Cancel:
            result.outcome = TSaveOutcome::Cancelled;
            result.failure = QStringLiteral("it was changed on the server and not overwritten");
            return result;
        }
    }
}

TCheckedSave TSaveCheck::saveOrSayWhy(ICheckedSaveTarget& target, int fileNo, QString& fileName,
    QString& itemName, const QString& record, const QString& loadedRecord) const
{
    const TCheckedSave result = save(target, fileNo, fileName, itemName, record, loadedRecord);
    // Failed and Cancelled both set failure, so both show the message; Saved and TookServer stay
    // silent.
    if (!result.failure.isEmpty())
        fInteraction.showError(NotSavedMessage(fileName, itemName, result.failure));
    return result;
}

int TSaveCheck::compare(const QString& title, const QString& leftCaption, const QString& leftRecord,
    const QString& rightRecord, const QStringList& choices) const
{
    TCompareRequest request;
    request.title = title;
    request.leftCaption = leftCaption;
    // The right side is always the server's copy; the caller supplies the left caption.
    request.rightCaption = QStringLiteral("On the server");
    request.leftLines = linesOf(leftRecord);
    request.rightLines = linesOf(rightRecord);
    request.choices = choices;
    return fCompare(request);
}

TChangedAnswer TSaveCheck::askChangedOnServer(const QString& fileName, const QString& itemName,
    const QString& ownRecord, const QString& serverRecord) const
{
    // Index 0 overwrites and 1 opens the comparison; any other index cancels.
    switch (fInteraction.askChoice(ChangedQuestion(fileName, itemName), { kOverwrite, kCompare, kCancel })) {
    case 0:
        return TChangedAnswer::Overwrite;
    case 1:
        break;
    default:
        return TChangedAnswer::Cancel;
    }
    // In the comparison, the first choice overwrites, the second takes the server's copy, and any
    // other index cancels.
    switch (compare(fileName + QLatin1Char(' ') + itemName, QStringLiteral("Your text"), ownRecord,
        serverRecord, { kOverwrite, kTakeServer })) {
    case 0:
        return TChangedAnswer::Overwrite;
    case 1:
        return TChangedAnswer::TakeServer;
    default:
        return TChangedAnswer::Cancel;
    }
}

TAutoSavedAnswer TSaveCheck::askAutoSaved(const QString& fileName, const QString& itemName,
    const QString& autosavedRecord, const QString& serverRecord) const
{
    switch (fInteraction.askChoice(AutoSavedQuestion(fileName, itemName), { kUseCopy, kCompare, kDiscard })) {
    case 0:
        return TAutoSavedAnswer::UseCopy;
    case 1:
        break;
    // Only an explicit Discard deletes the copy; any other index keeps it for later.
    case 2:
        return TAutoSavedAnswer::Discard;
    default:
        return TAutoSavedAnswer::Keep;
    }
    switch (compare(fileName + QLatin1Char(' ') + itemName, QStringLiteral("Autosaved text"), autosavedRecord,
        serverRecord, { kUseCopy, kDiscard })) {
    case 0:
        return TAutoSavedAnswer::UseCopy;
    case 1:
        return TAutoSavedAnswer::Discard;
    default:
        return TAutoSavedAnswer::Keep;
    }
}
