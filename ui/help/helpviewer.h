#pragma once

#include "documentwindow.h"

#include <QString>

class QLabel;
class TBasicMemo;

// The document window that shows keyword help: the server's, or the entry
// of the keyword reference shipped with the program. The main window keeps
// one and reuses it. The text is read-only; it can be searched, printed,
// copied and saved to a local file. Every argument-less action answers
// false, also after it has been performed.
class TfHelp : public TDocumentWindow {
    Q_OBJECT
public:
    explicit TfHelp(QWidget* parent = nullptr);

    // The caption label shows the title, the text area the text with every
    // field mark turned into a line break.
    void ShowHelp(const QString& title, const QString& text);
    // As ShowHelp with the title context, " ", keyword; the keyword also
    // names the printout.
    void showKeywordHelp(const QString& context, const QString& keyword, const QString& text);

    QString Context() const { return fContext; }
    QString Keyword() const { return fKeyword; }

    // --- IEditWindow
    bool can(int action) override;
    bool canClose() override { return true; }
    bool fetch(int action, QString& value) override;
    bool contains(const QString&, const QString&) override { return false; }
    bool doAction(int action) override;
    bool doAction(int action, int params) override;
    bool doAction(int action, const QString& params) override;
    bool doAction(int action, const TFindInfo& findInfo) override;

    // --- Commands
    void PrintAll();
    bool SaveLocal();
    bool SaveLocal(const QString& path);

    TBasicMemo* memo() const { return fMemo; }
    QString captionLabelText() const;

private:
    void buildLayout();

    QString fContext, fKeyword;
    QLabel* fCaptionLabel = nullptr;
    TBasicMemo* fMemo = nullptr;
};
