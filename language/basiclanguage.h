#pragma once

#include "customlanguage.h"

// BASIC: "*" and "!" comment lines, numeric and "NAME:" labels, INCLUDE /
// $INCLUDE / $INSERT / $BIND / $CHAIN / INSERT lines, GOSUB / GOTO jumps and the
// formatter.
class TBasicLanguage : public TCustomLanguage {
public:
    TBasicLanguage();

    bool IsComment(const QString& S) const override;
    bool IsLabel(const QString& S) const override;
    bool extractInclude(const QString& S, QString& fn, QString& id) const override;
    // An include line, or "CALL NAME" (the subroutine in the caller's file);
    // "CALL @VAR" names nothing, the subroutine is known only when it runs.
    bool extractItemReference(const QString& S, QString& fn, QString& id) const override;
    QString GetLabel(const QString& S) const override;
    QString GetJumpAtCursor(TLanguageHost& h) const override;
    QString GetItemAtCursor(TLanguageHost& h) const override;
    void CommentIn(TLanguageHost& h) const override;
    void CommentOut(TLanguageHost& h) const override;
    void Format(TLanguageHost& h) const override;

    // The comment marker of CommentOut: the definition's AUTOCOMMENT, else "*".
    QString commentMarker() const;
};
