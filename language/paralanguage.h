/*
 * Declares the Paragraph language, which overrides the comment, label, jump and commenting hooks
 * of TCustomLanguage and reads its definition from "Paragraph.txt".
 */
#pragma once

#include "customlanguage.h"

// Paragraphs: "*" comment lines and numeric labels.
class TParaLanguage : public TCustomLanguage {
public:
    TParaLanguage();

    bool IsComment(const QString& S) const override;
    bool IsLabel(const QString& S) const override;
    QString GetLabel(const QString& S) const override;
    QString GetJumpAtCursor(TLanguageHost& h) const override;
    void CommentIn(TLanguageHost& h) const override;
    void CommentOut(TLanguageHost& h) const override;
};
