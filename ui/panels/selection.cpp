#include "selection.h"

#include "developerserver.h"
#include "devmanager.h"
#include "editorfilesearch.h"
#include "interaction.h"
#include "itempopup.h"
#include "listnames.h"
#include "panelcaption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TfSelection::TfSelection(QWidget* parent)
    : TPinnedForm(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setPanelCaption(this, "Selection");
    cbFile = new QComboBox(body());
    cbFile->setEditable(true);
    cbFile->setInsertPolicy(QComboBox::NoInsert);
    txtSearch = new QLineEdit(body());
    chkIgnoreCase = new QCheckBox("Ignore Case", body());
    chkIgnoreCase->setChecked(true);
    cmdSearch = new QPushButton("Search", body());
    lstItems = new QListWidget(body());
    lstItems->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(new QLabel("File to Select : ", body()));
    layout->addWidget(cbFile);
    layout->addWidget(new QLabel("Search Text : ", body()));
    layout->addWidget(txtSearch);
    layout->addWidget(chkIgnoreCase);
    layout->addWidget(cmdSearch);
    layout->addWidget(lstItems, 1);

    connect(cmdSearch, &QPushButton::clicked, this, [this] { Search(); });
    connect(lstItems, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* entry) { entryDoubleClicked(entry); });
    connect(lstItems, &QListWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { openItemPopup(lstItems->itemAt(pos)); });
    fPopup = new TItemPopup(this);
    fPopup->OnRequest = [this](TItemRequest request) { raiseRequest(request, this, FFileName, FItemName); };
}

TfSelection::~TfSelection()
{
    if (OnClosePlugin)
        OnClosePlugin(this);
}

void TfSelection::GetFileList()
{
    QString list;
    if (!Manager || !Manager->getRegularFileList(list))
        return;
    const QStringList names = listNames(list);
    // An empty list still gives the drop-down its one empty entry.
    cbFile->addItems(names.isEmpty() ? QStringList { QString() } : names);
}

bool TfSelection::Search()
{
    TCustomDeveloperServer* server = Manager ? Manager->Server() : nullptr;
    if (!server)
        return false;
    TEditorFileSearch request;
    request.SearchWord = txtSearch->text();
    request.FileName = cbFile->currentText();
    request.IgnoreCase = chkIgnoreCase->isChecked();
    QString list;
    if (!server->SearchFile(request, list))
        return false;
    lstItems->clear();
    lstItems->addItems(searchResultIds(list));
    FFileName = request.FileName;
    FSearchWord = request.SearchWord;
    FIgnoreCase = request.IgnoreCase;
    if (cbFile->findText(request.FileName, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        cbFile->addItem(request.FileName);
    return true;
}

void TfSelection::showMessage(const QString& text)
{
    if (Manager && Manager->MainForm())
        Manager->MainForm()->showMessage(text);
    else
        QMessageBox::information(this, "Torvane", text);
}

void TfSelection::entryDoubleClicked(QListWidgetItem* entry)
{
    if (FFileName.isEmpty()) {
        showMessage("Please select a file or enter a search");
        return;
    }
    // With no entry under the pointer nothing is opened.
    if (entry && OnOpenFile)
        OnOpenFile(this, FFileName, entry->text());
}

bool TfSelection::openItemPopup(QListWidgetItem* entry)
{
    if (!entry)
        return false;
    FItemName = entry->text();
    const QString record = fetchPreview(this, FFileName, FItemName);
    fPopup->offerHistory(Manager);
    fPopup->showItem(FFileName, FItemName, record, lstItems);
    return true;
}
