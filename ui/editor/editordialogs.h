#pragma once

#include <QString>

class IInteraction;
class QPrinter;
class QWidget;

// The dialogs of the source editor window beyond plain messages and input
// boxes (those go through IInteraction).
class IEditorDialogs {
public:
    virtual ~IEditorDialogs() = default;

    // The item-name dialog, open form or (save) its "Save Record" form.
    virtual bool askItemName(bool save, QString& fileName, QString& itemName) = 0;
    // The sequence dialog, or (resequence) its "Preceding Text" / "Change
    // by" form.
    virtual bool askSequence(bool resequence, QString& text, int& number) = 0;
    // The "Save Local Copy" dialog, preset with the last path.
    virtual bool askLocalPath(QString& path) = 0;
    // The print dialog (a PDF file is one of its printers).
    virtual bool askPrinter(QPrinter& printer) = 0;
};

// The standard dialogs of the workbench.
class TStandardEditorDialogs : public IEditorDialogs {
public:
    TStandardEditorDialogs(QWidget* parent, IInteraction& interaction)
        : fParent(parent)
        , fInteraction(interaction)
    {
    }

    bool askItemName(bool save, QString& fileName, QString& itemName) override;
    bool askSequence(bool resequence, QString& text, int& number) override;
    bool askLocalPath(QString& path) override;
    bool askPrinter(QPrinter& printer) override;

private:
    QWidget* fParent;
    IInteraction& fInteraction;
};
