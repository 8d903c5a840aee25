#pragma once

#include "compareview.h"

#include <QString>

class IInteraction;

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

// The questions every saving window asks about two versions of one item,
// asked in one way: a question with three choices, one of which shows the
// two versions side by side, from where the user can still decide.
// Records are compared and shown line by line (a field mark ends a line).
class TSaveCheck {
public:
    // `compare` shows the side-by-side view; TfCompareView::ask by default.
    explicit TSaveCheck(IInteraction& interaction, TCompareFunction compare = {});

    TChangedAnswer askChangedOnServer(const QString& fileName, const QString& itemName,
        const QString& ownRecord, const QString& serverRecord) const;
    TAutoSavedAnswer askAutoSaved(const QString& fileName, const QString& itemName,
        const QString& autosavedRecord, const QString& serverRecord) const;

    // The question texts and choices.
    static QString ChangedQuestion(const QString& fileName, const QString& itemName);
    static QString AutoSavedQuestion(const QString& fileName, const QString& itemName);

private:
    int compare(const QString& title, const QString& leftCaption, const QString& leftRecord,
        const QString& rightRecord, const QStringList& choices) const;

    IInteraction& fInteraction;
    TCompareFunction fCompare;
};
