#pragma once

#include "compareview.h"
#include "devmanager.h"

#include <QString>

class IInteraction;

// The server side of a checked save: the development manager, or the
// source editor's services (which stand in for it in tests).
class ICheckedSaveTarget {
public:
    virtual ~ICheckedSaveTarget() = default;
    // Saves after checking that the server's copy is still `loadedRecord`;
    // on srChangedOnServer `serverRecord` receives the server's copy. The
    // names and the record may be changed by the server (a redirected save).
    virtual TSaveResult saveItemChecked(int fileNo, QString& fileName, QString& itemName, QString& record,
        const QString& loadedRecord, QString& serverRecord)
        = 0;
    // Why the last item operation failed.
    virtual QString lastError() const = 0;
};

// The development manager as a save target; without a manager every save
// fails with "there is no connection".
class TManagerSaveTarget : public ICheckedSaveTarget {
public:
    explicit TManagerSaveTarget(TDevManager* manager, TSaveKind kind = TSaveKind::Development)
        : fManager(manager)
        , fKind(kind)
    {
    }
    TSaveResult saveItemChecked(int fileNo, QString& fileName, QString& itemName, QString& record,
        const QString& loadedRecord, QString& serverRecord) override;
    QString lastError() const override;

private:
    TDevManager* fManager;
    TSaveKind fKind;
};

// How a checked save ended.
enum class TSaveOutcome {
    Saved, // the server holds the window's text (`record` as it was stored)
    Failed, // nothing reached the server (`failure` says why)
    Cancelled, // the server's copy changed and the user kept it from being overwritten
    TookServer, // the server's copy changed and the user took it (`record`)
};

struct TCheckedSave {
    TSaveOutcome outcome = TSaveOutcome::Failed;
    QString record; // Saved: the record as stored; TookServer: the server's copy
    QString failure; // Failed, Cancelled: why nothing was written

    bool saved() const { return outcome == TSaveOutcome::Saved; }
    // Whether `record` is what the window shows from now on.
    bool hasRecord() const { return outcome == TSaveOutcome::Saved || outcome == TSaveOutcome::TookServer; }
};

// What to do with a window's text when the server's copy changed after the
// window loaded (or last saved) it.
enum class TChangedAnswer {
    Overwrite, // write the window's text over the server's copy
    TakeServer, // drop the window's text and take the server's copy
    Cancel, // keep the text, write nothing
};

// What to do with an autosaved copy that differs from the server's text.
enum class TAutoSavedAnswer {
    UseCopy, // open with the autosaved text (modified)
    Discard, // delete the copy, open with the server's text
    Keep, // open with the server's text and keep the copy for later
};

// The save every saving window makes, and the questions it asks about two versions of one item,
// asked in one way: a question with three choices, one of which shows the
// two versions side by side, from where the user can still decide.
// Records are compared and shown line by line (a field mark ends a line).
class TSaveCheck {
public:
    // `compare` shows the side-by-side view; TfCompareView::ask by default.
    explicit TSaveCheck(IInteraction& interaction, TCompareFunction compare = {});

    // Saves `record` when the server's copy is still `loadedRecord`, the one
    // the window loaded or last saved; when it changed meanwhile, asks
    // whether to overwrite it (checked again, so a third change asks again),
    // compare, or cancel. `fileName` and `itemName` follow a redirected save.
    TCheckedSave save(ICheckedSaveTarget& target, int fileNo, QString& fileName, QString& itemName,
        const QString& record, const QString& loadedRecord) const;
    // Saves like save; a save that wrote nothing shows NotSavedMessage.
    TCheckedSave saveOrSayWhy(ICheckedSaveTarget& target, int fileNo, QString& fileName, QString& itemName,
        const QString& record, const QString& loadedRecord) const;

    TChangedAnswer askChangedOnServer(const QString& fileName, const QString& itemName,
        const QString& ownRecord, const QString& serverRecord) const;
    TAutoSavedAnswer askAutoSaved(const QString& fileName, const QString& itemName,
        const QString& autosavedRecord, const QString& serverRecord) const;

    // The question texts and choices.
    static QString ChangedQuestion(const QString& fileName, const QString& itemName);
    static QString AutoSavedQuestion(const QString& fileName, const QString& itemName);
    // What a window says when its save wrote nothing.
    static QString NotSavedMessage(const QString& fileName, const QString& itemName, const QString& why);

private:
    int compare(const QString& title, const QString& leftCaption, const QString& leftRecord,
        const QString& rightRecord, const QStringList& choices) const;

    IInteraction& fInteraction;
    TCompareFunction fCompare;
};
