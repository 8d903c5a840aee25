#pragma once

#include "editwindow.h"
#include "pinnedform.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFindInfo;

// The find and replace panel. It holds no search logic: it packs its
// settings into find options and raises an event; the main window hands the
// options to the active document window.
class TfSearch : public TPinnedForm {
    Q_OBJECT
public:
    explicit TfSearch(QWidget* parent = nullptr);
    ~TfSearch() override;

    TFindEvent OnFind;
    TFindEvent OnFindAll;
    TFindEvent OnReplace;
    TFindEvent OnReplaceAll;
    TNotifyEvent OnClosePlugin;

    // The options as the controls stand, with the given find mode.
    TFindInfo findInfo(int findMode) const;

    // The four buttons.
    void Find();
    void FindAll();
    void Replace();
    void ReplaceAll();

    QLineEdit* searchBox() const { return txtSearch; }
    QLineEdit* replaceBox() const { return txtReplace; }
    QCheckBox* wholeWordBox() const { return chkWholeWord; }
    QCheckBox* matchCaseBox() const { return chkMatchCase; }
    QRadioButton* upButton() const { return rbUp; }
    QRadioButton* downButton() const { return rbDown; }
    QPushButton* findButton() const { return cmdFind; }
    QPushButton* findAllButton() const { return cmdFindAll; }
    QPushButton* replaceButton() const { return cmdReplace; }
    QPushButton* replaceAllButton() const { return cmdReplaceAll; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void raiseFind(const TFindEvent& event, int findMode);
    void chooseDefaultButton();

    QLineEdit* txtSearch = nullptr;
    QLineEdit* txtReplace = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QCheckBox* chkMatchCase = nullptr;
    QRadioButton* rbUp = nullptr;
    QRadioButton* rbDown = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdFindAll = nullptr;
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdReplaceAll = nullptr;
};
