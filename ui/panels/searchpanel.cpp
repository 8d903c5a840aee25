/*
 * A side panel that gathers find and replace settings and passes them on. Each of the four buttons
 * packs the controls into a TFindInfo through findInfo and raises its own event. Return, Enter or
 * F3 in either text box runs Find or Replace and does not reach the edit. The default button
 * follows whether a replacement text is given, and destroying the panel raises OnClosePlugin.
 */
#include "searchpanel.h"

#include "findinfo.h"
#include "panelcaption.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// True only for a key press of Return, keypad Enter or F3.
bool isRunKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F3;
}

}  // namespace

TfSearch::TfSearch(QWidget* parent)
    : TPinnedForm(parent)
{
    // Closing the panel deletes it, so the destructor, and with it OnClosePlugin, runs on close.
    setAttribute(Qt::WA_DeleteOnClose);
    setPanelCaption(this, "Search");
    txtSearch = new QLineEdit(body());
    txtReplace = new QLineEdit(body());
    chkWholeWord = new QCheckBox("Match whole word", body());
    chkMatchCase = new QCheckBox("Match Case", body());
    rbUp = new QRadioButton("Up", body());
    rbDown = new QRadioButton("Down", body());
    rbDown->setChecked(true);
    cmdFind = new QPushButton("Find", body());
    cmdFindAll = new QPushButton("Find All", body());
    cmdReplace = new QPushButton("Replace", body());
    cmdReplaceAll = new QPushButton("Replace All", body());

    auto* direction = new QHBoxLayout;
    direction->addWidget(rbUp);
    direction->addWidget(rbDown);
    direction->addStretch(1);
    auto* buttons = new QGridLayout;
    buttons->addWidget(cmdFind, 0, 0);
    buttons->addWidget(cmdFindAll, 0, 1);
    buttons->addWidget(cmdReplace, 1, 0);
    buttons->addWidget(cmdReplaceAll, 1, 1);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(new QLabel("Search for : ", body()));
    layout->addWidget(txtSearch);
    layout->addWidget(new QLabel("Replace :", body()));
    layout->addWidget(txtReplace);
    layout->addWidget(chkWholeWord);
    layout->addWidget(chkMatchCase);
    layout->addLayout(direction);
    layout->addLayout(buttons);
    layout->addStretch(1);

    connect(cmdFind, &QPushButton::clicked, this, &TfSearch::Find);
    connect(cmdFindAll, &QPushButton::clicked, this, &TfSearch::FindAll);
    connect(cmdReplace, &QPushButton::clicked, this, &TfSearch::Replace);
    connect(cmdReplaceAll, &QPushButton::clicked, this, &TfSearch::ReplaceAll);
    connect(txtSearch, &QLineEdit::textChanged, this, &TfSearch::chooseDefaultButton);
    connect(txtReplace, &QLineEdit::textChanged, this, &TfSearch::chooseDefaultButton);
    txtSearch->installEventFilter(this);
    txtReplace->installEventFilter(this);
}

TfSearch::~TfSearch()
{
    // This runs in the derived destructor, before QWidget deletes the child controls, so they
    // still exist while the handler runs.
    if (OnClosePlugin)
        OnClosePlugin(this);
}

TFindInfo TfSearch::findInfo(int findMode) const
{
    TFindInfo info;
    info.FindMode = TFindMode(findMode);
    info.FindText = txtSearch->text();
    info.ReplaceText = txtReplace->text();
    info.MatchCase = chkMatchCase->isChecked();
    info.WholeWord = chkWholeWord->isChecked();
    // Down is used whenever Up is not checked.
    info.Direction = rbUp->isChecked() ? fdUp : fdDown;
    return info;
}

void TfSearch::raiseFind(const TFindEvent& event, int findMode)
{
    // An unassigned event builds no options and does nothing.
    if (!event)
        return;
    const TFindInfo info = findInfo(findMode);
    event(this, info);
}

void TfSearch::Find()
{
    raiseFind(OnFind, fmFind);
}

void TfSearch::FindAll()
{
    // Find All passes fmFind as Find does; only the event raised tells them apart.
    raiseFind(OnFindAll, fmFind);
}

void TfSearch::Replace()
{
    raiseFind(OnReplace, fmReplace);
}

void TfSearch::ReplaceAll()
{
    raiseFind(OnReplaceAll, fmReplaceAll);
}

void TfSearch::chooseDefaultButton()
{
    // With an empty search box the default button stays as it was.
    if (txtSearch->text().isEmpty())
        return;
    // Example: search "x" with replace "y" makes Replace the default; clearing the replace box
    // makes Find the default again.
    const bool replacing = !txtReplace->text().isEmpty();
    cmdReplace->setDefault(replacing);
    cmdFind->setDefault(!replacing);
}

bool TfSearch::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == txtSearch || watched == txtReplace) && isRunKey(event)) {
        if (watched == txtSearch) {
            Find();
            cmdFind->setFocus();
        } else {
            Replace();
            cmdReplace->setFocus();
        }
        // Returning true consumes the key, so the edit box never sees it; focus moves to the
        // button that ran.
        return true;
    }
    // Every other event, and any run key on another watched object, goes on to TPinnedForm.
    return TPinnedForm::eventFilter(watched, event);
}
