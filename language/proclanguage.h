/*
 * Declares the PROC language on TCustomLanguage: besides the comment, label, jump and commenting
 * hooks, it overrides extractInclude and GetItemAtCursor, so bracketed file and item transfers can
 * be followed from a line or from the caret.
 */
#pragma once

#include "customlanguage.h"

// PROC: "C" comment lines, numeric labels, "(FILE ITEM)" and "[FILE ITEM]"
// transfers.
class TPROCLanguage : public TCustomLanguage {
public:
    TPROCLanguage();

    bool IsComment(const QString& S) const override;
    bool IsLabel(const QString& S) const override;
    bool extractInclude(const QString& S, QString& fn, QString& id) const override;
    QString GetLabel(const QString& S) const override;
    QString GetJumpAtCursor(TLanguageHost& h) const override;
    QString GetItemAtCursor(TLanguageHost& h) const override;
    void CommentIn(TLanguageHost& h) const override;
    void CommentOut(TLanguageHost& h) const override;
};
