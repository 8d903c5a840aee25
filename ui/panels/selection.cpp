/*
 * Shows a docked "Selection" panel that searches one server file for a text and lists each
 * matching line of each found item. Search asks the server through Manager, stores the searched
 * file, word and case rule, and rebuilds the list from each item's preview. A double-click on an
 * entry opens it through OnOpenMatch or OnOpenFile. A right-click remembers the item and opens the
 * item popup, whose requests go out with that item and the searched file.
 */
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
    // Closing deletes the panel, so the destructor runs and tells its owner through OnClosePlugin.
    setAttribute(Qt::WA_DeleteOnClose);
    setPanelCaption(this, "Selection");
    cbFile = new QComboBox(body());
    cbFile->setEditable(true);
    // Typed file names are not added on Enter; Search adds a name only after a search succeeds.
    cbFile->setInsertPolicy(QComboBox::NoInsert);
    txtSearch = new QLineEdit(body());
    chkIgnoreCase = new QCheckBox("Ignore Case", body());
    // Starts case-insensitive, matching FIgnoreCase's initial value.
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
    // Enter starts the search, from the text as from the file.
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] { Search(); });
    // The line edit exists only because the box was made editable above; the check keeps a null
    // edit from being connected.
    if (QLineEdit* fileEdit = cbFile->lineEdit())
        connect(fileEdit, &QLineEdit::returnPressed, this, [this] { Search(); });
    connect(lstItems, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* entry) { entryDoubleClicked(entry); });
    connect(lstItems, &QListWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { openItemPopup(lstItems->itemAt(pos)); });
    fPopup = new TItemPopup(this);
    // Requests carry the file of the last successful search and the item openItemPopup last
    // remembered, not the current box contents.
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
    // Without a manager, or when the list cannot be fetched, the drop-down is left unchanged;
    // otherwise names are appended to what it holds.
    if (!Manager || !Manager->getRegularFileList(list))
        return;
    const QStringList names = listNames(list);
    // An empty list still gives the drop-down its one empty entry.
    cbFile->addItems(names.isEmpty() ? QStringList { QString() } : names);
}

bool TfSelection::Search()
{
    TCustomDeveloperServer* server = Manager ? Manager->Server() : nullptr;
    // Without a server nothing is searched, and the stored file, word and case rule stay as they
    // were.
    if (!server)
        return false;
    TEditorFileSearch request;
    request.SearchWord = txtSearch->text();
    request.FileName = cbFile->currentText();
    request.IgnoreCase = chkIgnoreCase->isChecked();
    QString list;
    if (!server->SearchFile(request, list))
        return false;
    // The search is stored only after the server answers, so later opens use these values even if
    // the boxes are edited meanwhile.
    FFileName = request.FileName;
    FSearchWord = request.SearchWord;
    FIgnoreCase = request.IgnoreCase;
    listMatches(searchResultIds(list));
    // The match is exact and case-sensitive, so "BP" is added even when "bp" is already listed.
    if (cbFile->findText(request.FileName, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        cbFile->addItem(request.FileName);
    return true;
}

// Each found item's record is read (as for its preview) and every line that
// holds the word becomes an entry "ITEM n: text".
void TfSelection::listMatches(const QStringList& ids)
{
    lstItems->clear();
    for (const QString& id : ids) {
        const QList<TLineMatch> lines
            = matchingLines(fetchPreview(this, FFileName, id), FSearchWord, !FIgnoreCase);
        if (lines.isEmpty()) {
            auto* entry = new QListWidgetItem(id, lstItems);
            entry->setData(ItemRole, id);
            entry->setData(LineRole, 0);
            continue;
        }
        for (const TLineMatch& match : lines) {
            const QString text = recordPreviewText(match.text).trimmed();
            auto* entry = new QListWidgetItem(
                id + QStringLiteral(" ") + QString::number(match.line) + QStringLiteral(": ") + text,
                lstItems);
            entry->setData(ItemRole, id);
            entry->setData(LineRole, match.line);
            entry->setToolTip(FFileName + QLatin1Char(' ') + id + QStringLiteral(", line ")
                + QString::number(match.line) + QStringLiteral(": ") + text);
        }
    }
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
    if (!entry)
        return;
    const QString item = entry->data(ItemRole).toString();
    // The line is 0 for an entry listed by name alone.
    if (OnOpenMatch)
        OnOpenMatch(this, FFileName, item, entry->data(LineRole).toInt());
    else if (OnOpenFile)
        OnOpenFile(this, FFileName, item);
}

bool TfSelection::openItemPopup(QListWidgetItem* entry)
{
    if (!entry)
        return false;
    // Stored before the popup shows, because the popup's requests read FItemName.
    FItemName = entry->data(ItemRole).toString();
    const QString record = fetchPreview(this, FFileName, FItemName);
    fPopup->offerHistory(Manager);
    fPopup->showItem(FFileName, FItemName, record, lstItems);
    return true;
}
