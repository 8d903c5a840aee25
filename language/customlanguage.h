#pragma once

#include "editorfamily.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TLanguageHost;
class TParser;

// One loaded language: its lexer and styles (the parser that read its
// definition file), the settings its commands read, and the language-aware
// editor commands. This class has the commands every language shares; the
// family classes override those whose rules differ.
class TCustomLanguage {
public:
    TCustomLanguage();
    virtual ~TCustomLanguage();
    TCustomLanguage(const TCustomLanguage&) = delete;
    TCustomLanguage& operator=(const TCustomLanguage&) = delete;

    // --- line tests ----------------------------------------------------------
    virtual bool IsComment(const QString& S) const;
    virtual bool IsLabel(const QString& S) const;
    // The file (empty: the caller's own) and item an include line names.
    virtual bool extractInclude(const QString& S, QString& fn, QString& id) const;
    // The item a line refers to for "Item at Cursor": an include, or in
    // languages with subroutines a called one (fn empty). By default the
    // include only.
    virtual bool extractItemReference(const QString& S, QString& fn, QString& id) const;
    virtual QString GetLabel(const QString& S) const;

    // --- what is under the caret ----------------------------------------------
    virtual QString GetJumpAtCursor(TLanguageHost& h) const;
    virtual QString GetItemAtCursor(TLanguageHost& h) const;
    virtual QString GetLineAtCursor(TLanguageHost& h) const;
    virtual QString GetTokenAtCursor(TLanguageHost& h) const;
    virtual QString GetWordAtCursor(TLanguageHost& h) const;

    // --- commands on the selected lines or the whole text --------------------------
    virtual void CommentIn(TLanguageHost& h) const;
    virtual void CommentOut(TLanguageHost& h) const;
    virtual void Format(TLanguageHost& h) const;
    virtual void Indent(TLanguageHost& h, int w) const;
    virtual void OutDent(TLanguageHost& h, int w) const;
    virtual void NextLabel(TLanguageHost& h) const;
    virtual void PrevLabel(TLanguageHost& h) const;
    virtual void GoToLabel(TLanguageHost& h, const QString& value) const;
    virtual void Resequence(TLanguageHost& h, const QString& StartChar, int Delta) const;
    virtual void Sequence(TLanguageHost& h, const QString& ReplaceChar, int Starting, int ReplaceMode) const;
    virtual void Expand(TLanguageHost& h, const QString& Mask) const;
    virtual void TrimF(TLanguageHost& h) const;
    virtual void TrimB(TLanguageHost& h) const;

    // --- properties -------------------------------------------------------------
    const QString& LanguageName() const { return fLanguageName; }
    void setLanguageName(const QString& value) { fLanguageName = value; }
    const QString& FamilyGroup() const { return fFamilyGroup; }
    void setFamilyGroup(const QString& value) { fFamilyGroup = value; }
    TEditorFamily Family() const { return fFamily; }
    void setFamily(TEditorFamily value) { fFamily = value; }
    TParser* Parser() const { return FParser.get(); }
    void setParser(std::unique_ptr<TParser> value);
    const QString& Syntaxfile() const { return FLanguageFile; }
    const QString& SyntaxPath() const { return FSyntaxPath; }
    void setSyntaxPath(const QString& value) { FSyntaxPath = value; }
    const QString& DefaultBuild() const { return FDefaultBuild; }
    void setDefaultBuild(const QString& value) { FDefaultBuild = value; }
    const QString& DefaultCatalog() const { return FDefaultCatalog; }
    void setDefaultCatalog(const QString& value) { FDefaultCatalog = value; }
    int IndentWidth() const { return FIndentWidth; }
    void setIndentWidth(int value) { FIndentWidth = value; }
    int FirstIndent() const { return fFirstIndent; }
    void setFirstIndent(int value) { fFirstIndent = value; }

protected:
    QString fLanguageName = QStringLiteral("None");
    QString fFamilyGroup = QStringLiteral("None");
    TEditorFamily fFamily = elNone;
    std::unique_ptr<TParser> FParser;
    QString FLanguageFile;
    QString FSyntaxPath;
    QString FDefaultBuild;
    QString FDefaultCatalog;
    int FIndentWidth = 3;
    int fFirstIndent = 6;

    // Reads the selected lines, lets `change` edit them and writes them back.
    void editRange(TLanguageHost& h, const std::function<void(QStringList&)>& change) const;
};
