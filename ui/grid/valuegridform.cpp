/*
 * Shows one data record as an editable grid through TRecordGridModel, with a side panel that
 * displays the clicked cell as text, date or time and writes a typed value back in that form.
 * setRec loads the model and keeps the loaded text in fRec. Save passes both the grid's current
 * text and that copy to TSaveCheck, and loadedAgain refreshes the copy and clears the modified
 * flag. fReadOnly blocks cell edits, structure buttons, updates, cut and paste. A non-empty
 * fReadOnlyReason marks a window that lost its lock on reconnect: Save refuses to write, but
 * closing still asks. Editor commands come in through the doAction overloads, gated by can.
 */
#include "valuegridform.h"

#include "customsession.h"
#include "devmanager.h"
#include "dictionaryitem.h"
#include "dynarray.h"
#include "editordialogs.h"
#include "fieldnames.h"
#include "interaction.h"
#include "localfiles.h"
#include "recordgridmodel.h"
#include "reopenitem.h"
#include "savechangesquestion.h"
#include "savecheck.h"
#include "tableprinter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

TfValueGridForm::TfValueGridForm(QWidget* parent)
    : TDocumentWindow(parent)
{
    setObjectName(QStringLiteral("ValueGrid"));
    setWindowTitle(QStringLiteral("Value Grid"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fCaptionLabel = new QLabel(QStringLiteral("Untitled"), this);
    fCaptionLabel->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(fCaptionLabel);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    fModel = new TRecordGridModel(this);
    fGrid = new QTableView(splitter);
    fGrid->setModel(fModel);
    fGrid->setTabKeyNavigation(true);
    fGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    watchForActivation(fGrid);
    watchForActivation(fGrid->viewport());
    splitter->addWidget(fGrid);
    fSidePanel = buildSidePanel();
    splitter->addWidget(fSidePanel);
    splitter->setStretchFactor(0, 1);
    layout->addWidget(splitter, 1);

    // Every edit the model reports marks the window modified.
    connect(fModel, &TRecordGridModel::edited, this, [this] { setModified(true); });
    // Only a mouse click updates the side panel. Moving the current cell with the keyboard leaves
    // the shown cell as it was.
    connect(fGrid, &QTableView::clicked, this,
        [this](const QModelIndex& index) { showCell(index.row(), index.column()); });
}

TfValueGridForm::~TfValueGridForm()
{
    // The item is released only when both names are set; an untitled window has nothing to
    // release.
    if (Manager && !fFileName.isEmpty() && !fItemName.isEmpty())
        Manager->releaseItem(FFileNo, fFileName, fItemName, false);
}

QWidget* TfValueGridForm::buildSidePanel()
{
    auto* panel = new QWidget(this);
    panel->setMinimumWidth(200);
    panel->setMaximumWidth(260);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(new QLabel(QStringLiteral("Selected value : "), panel));
    fValueLabel = new QLabel(panel);
    fValueLabel->setObjectName(QStringLiteral("lblValue"));
    fValueLabel->setFrameShape(QFrame::StyledPanel);
    fValueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fValueLabel->setWordWrap(true);
    layout->addWidget(fValueLabel);

    auto* showAs = new QGroupBox(QStringLiteral("Show As:"), panel);
    auto* showAsLayout = new QHBoxLayout(showAs);
    fShowAsGroup = new QButtonGroup(this);
    const QStringList captions = { QStringLiteral("Text"), QStringLiteral("Date"), QStringLiteral("Time") };
    // The button id is cast straight to TShowAs in setShowAs, so ids 0, 1 and 2 must follow that
    // enum's order. Text starts checked.
    for (int i = 0; i < captions.size(); ++i) {
        auto* radio = new QRadioButton(captions[i], showAs);
        radio->setChecked(i == 0);
        fShowAsGroup->addButton(radio, i);
        showAsLayout->addWidget(radio);
    }
    connect(fShowAsGroup, &QButtonGroup::idClicked, this, [this](int id) { setShowAs(TShowAs(id)); });
    layout->addWidget(showAs);

    layout->addWidget(new QLabel(QStringLiteral("New value : "), panel));
    txtNewValue = new QLineEdit(panel);
    txtNewValue->setObjectName(QStringLiteral("txtNewValue"));
    layout->addWidget(txtNewValue);
    auto* update = new QPushButton(QStringLiteral("Update"), panel);
    // The Update button and Enter in the box both write the typed text to the cell last shown.
    connect(update, &QPushButton::clicked, this, [this] { updateCell(txtNewValue->text()); });
    connect(txtNewValue, &QLineEdit::returnPressed, this, [this] { updateCell(txtNewValue->text()); });
    layout->addWidget(update);

    // currentColumn and currentRow are never below 0, so with no current cell these act on column
    // or row 0.
    addStructureButton(
        panel, QStringLiteral("Insert Field"), [this] { fModel->insertField(currentColumn()); });
    addStructureButton(panel, QStringLiteral("Append Field"), [this] { fModel->appendField(); });
    addStructureButton(panel, QStringLiteral("Insert Row"), [this] { fModel->insertValueRow(currentRow()); });
    addStructureButton(panel, QStringLiteral("Append Row"), [this] { fModel->appendValueRow(); });
    addStructureButton(
        panel, QStringLiteral("Delete Field"), [this] { fModel->deleteField(currentColumn()); });
    addStructureButton(panel, QStringLiteral("Delete Row"), [this] { fModel->deleteValueRow(currentRow()); });
    layout->addStretch(1);
    return panel;
}

void TfValueGridForm::addStructureButton(
    QWidget* panel, const QString& caption, const std::function<void()>& run)
{
    auto* button = new QPushButton(caption, panel);
    button->setToolTip(caption);
    // fReadOnly is checked on each click, not when the button is made, so a window that turns
    // read-only later stops these actions too.
    connect(button, &QPushButton::clicked, this, [this, run] {
        if (!fReadOnly)
            run();
    });
    panel->layout()->addWidget(button);
}

// --- Properties

void TfValueGridForm::setFileName(const QString& value)
{
    fFileName = value;
    refreshCaptionLabel();
}

void TfValueGridForm::setItemName(const QString& value)
{
    fItemName = value;
    refreshCaptionLabel();
}

void TfValueGridForm::refreshCaptionLabel()
{
    // The caption reads "FILE ITEM", with the read-only note added only when a reason is set.
    fCaptionLabel->setText(fFileName + QLatin1Char(' ') + fItemName
        + (fReadOnlyReason.isEmpty() ? QString() : ReadOnlyNote(fReadOnlyReason)));
}

// After a new connection the item is opened again with its lock, on the new
// session's file handle. A window that cannot have its lock back keeps its
// cells but turns read-only and says why.
void TfValueGridForm::reopenItem()
{
    // A window that is already read-only is not reopened.
    if (!Manager || fFileName.isEmpty() || fItemName.isEmpty() || fReadOnly)
        return;
    const TReopenedItem reopened = ReopenItem(*Manager, fFileName, fItemName, true);
    // The file number is taken whenever the item opened, even when a read-only reason comes back
    // with it.
    if (reopened.opened)
        FFileNo = reopened.fileNo;
    if (reopened.readOnlyReason.isEmpty())
        return;
    fReadOnlyReason = reopened.readOnlyReason;
    setIsReadOnly(true);
    // The title gets " (Read only)" only here, once per lost lock.
    setDocumentTitle(documentTitle() + QStringLiteral(" (Read only)"));
    refreshCaptionLabel();
}

QString TfValueGridForm::captionLabelText() const { return fCaptionLabel->text(); }

QString TfValueGridForm::rec() const { return fModel->record(); }

void TfValueGridForm::setRec(const QString& record)
{
    fRec = record;
    fModel->setRecord(record);
    // Columns are fitted to their contents, then each is widened by 2 pixels.
    fGrid->resizeColumnsToContents();
    for (int c = 0; c < fModel->columnCount(); ++c)
        fGrid->setColumnWidth(c, fGrid->columnWidth(c) + 2);
    // The shown cell is forgotten, since its coordinates may not exist in the new record.
    fShowingRow = fShowingCol = -1;
    fValueLabel->clear();
}

void TfValueGridForm::setIsReadOnly(bool value)
{
    fReadOnly = value;
    fGrid->setEditTriggers(value ? QAbstractItemView::NoEditTriggers : QAbstractItemView::AllEditTriggers);
}

void TfValueGridForm::nameColumnsFromDictionary()
{
    TCustomSession* session = Manager ? Manager->Session() : nullptr;
    int dictNo = -1;
    // If there is no session, no file name or the dictionary does not open, the columns keep their
    // current names.
    if (!session || fFileName.isEmpty() || !session->OpenDict(fFileName, dictNo))
        return;
    QMap<QString, TDictionaryItem> dictionary;
    if (Manager->GetDictionaryList(dictNo, dictionary))
        fModel->setFieldNames(FieldNamesOf(dictionary));
}

// With no current index the row is -1, which is clamped to 0.
int TfValueGridForm::currentRow() const { return qMax(0, fGrid->currentIndex().row()); }

int TfValueGridForm::currentColumn() const { return qMax(0, fGrid->currentIndex().column()); }

// --- Side panel

void TfValueGridForm::showCell(int row, int column)
{
    fShowingRow = row;
    fShowingCol = column;
    fValueLabel->setText(shownValue());
}

QString TfValueGridForm::shownValue() const
{
    // The panel shows nothing until a cell has been clicked since the last setRec.
    if (fShowingRow < 0 || fShowingCol < 0)
        return QString();
    return ShowValueAs(fModel->cell(fShowingRow, fShowingCol), fShowAs);
}

void TfValueGridForm::setShowAs(TShowAs as)
{
    fShowAs = as;
    // The radio button is checked here too, so a call from code keeps the group in step with
    // fShowAs.
    if (QAbstractButton* button = fShowAsGroup->button(int(as)))
        button->setChecked(true);
    fValueLabel->setText(shownValue());
}

void TfValueGridForm::updateCell(const QString& typed)
{
    if (fReadOnly)
        return;
    if (fShowingRow < 0 || fShowingCol < 0) {
        interaction().showError(QStringLiteral("Please select the cell to update"));
        return;
    }
    QString stored;
    // StoredValueOf turns the typed text into the stored form for the current Show As choice. On
    // failure the cell is left unchanged.
    if (!StoredValueOf(typed, fShowAs, stored)) {
        interaction().showError(fShowAs == TShowAs::Date ? QStringLiteral("Could not convert date")
                                                         : QStringLiteral("Could not convert time"));
        return;
    }
    fModel->setData(fModel->index(fShowingRow, fShowingCol), stored);
    setModified(true);
    fValueLabel->setText(shownValue());
}

// --- Saving

void TfValueGridForm::loadedAgain(const QString& record)
{
    // The grid is reloaded only if the text differs, which keeps column widths and the shown cell
    // when a save returns the same record; fRec is updated either way.
    if (record != fModel->record())
        setRec(record);
    else
        fRec = record;
    setModified(false);
}

bool TfValueGridForm::Save()
{
    // A window without a file or item name goes through Save As instead.
    if (fFileName.isEmpty() || fItemName.isEmpty())
        return SaveAs();
    if (!fReadOnlyReason.isEmpty()) {
        interaction().showError(TSaveCheck::NotSavedMessage(fFileName, fItemName, fReadOnlyReason));
        return false;
    }
    // Local copies are passed, so the window's names change only when the save succeeds.
    QString fileName = fFileName;
    QString itemName = fItemName;
    TManagerSaveTarget target(Manager, TSaveKind::DataRecord);
    const TCheckedSave result
        = TSaveCheck(interaction()).saveOrSayWhy(target, FFileNo, fileName, itemName, rec(), fRec);
    if (result.saved()) {
        setFileName(fileName);
        setItemName(itemName);
    }
    // A record that comes back is loaded even when the save failed.
    if (result.hasRecord())
        loadedAgain(result.record);
    return result.saved();
}

bool TfValueGridForm::SaveAs()
{
    return askNameAndSaveAs(fFileName, fItemName,
        [this](const QString& file, const QString& item) { return SaveAs(file, item); });
}

bool TfValueGridForm::SaveAs(const QString& fileName, const QString& itemName)
{
    QString record = rec();
    if (!saveUnderNewName(FFileNo, fFileName, fItemName, fileName, itemName, record))
        return false;
    // The window now shows the new item, and its tab names it.
    refreshCaptionLabel();
    // The title is built from the names after saveUnderNewName returns.
    setDocumentTitle(fFileName + QLatin1Char(' ') + fItemName);
    loadedAgain(record);
    return true;
}

bool TfValueGridForm::SaveLocal()
{
    return askAndSaveLocal(
        fLocalPath, [this](const QString& path, QString& error) { return writeLocal(path, error); });
}

bool TfValueGridForm::SaveLocal(const QString& path)
{
    QString error;
    return writeLocal(path, error);
}

bool TfValueGridForm::writeLocal(const QString& path, QString& error)
{
    // toLatin1 writes any character outside Latin-1 as '?'.
    if (!WriteFileSafely(path, rec().toLatin1(), error))
        return false;
    // fLocalPath changes only after a successful write.
    fLocalPath = path;
    return true;
}

// --- Closing and activation

bool TfValueGridForm::canClose()
{
    // A window that lost its lock on a new connection still holds the
    // user's edits: it asks like an editable one.
    if (fReadOnly && fReadOnlyReason.isEmpty())
        return true;
    return askToSaveChanges(SaveChangesQuestion(fFileName, fItemName), [this] { return Save(); });
}

bool TfValueGridForm::Close()
{
    if (!canClose())
        return false;
    closeAfterAgreeing();
    return true;
}

// --- Clipboard, printing, navigation

void TfValueGridForm::copyCells(bool cut)
{
    const QModelIndexList selected
        = fGrid->selectionModel() ? fGrid->selectionModel()->selectedIndexes() : QModelIndexList();
    if (selected.isEmpty())
        return;
    // The bounding box of the selection is copied. For example, cells (1,2) and (3,0) copy rows 1
    // to 3 and columns 0 to 2, unselected cells included; cut clears only the selected cells.
    int top = selected.first().row(), bottom = top, left = selected.first().column(), right = left;
    for (const QModelIndex& index : selected) {
        top = qMin(top, index.row());
        bottom = qMax(bottom, index.row());
        left = qMin(left, index.column());
        right = qMax(right, index.column());
    }
    QStringList lines;
    for (int r = top; r <= bottom; ++r) {
        QStringList cells;
        for (int c = left; c <= right; ++c)
            cells << fModel->cell(r, c);
        lines << cells.join(QLatin1Char('\t'));
    }
    // Rows are joined by newlines and cells by tabs.
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    if (cut && !fReadOnly) {
        for (const QModelIndex& index : selected)
            fModel->setData(index, QString());
    }
}

void TfValueGridForm::pasteCells()
{
    if (fReadOnly)
        return;
    // Rows are split on newlines and cells on tabs.
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    const int top = currentRow();
    const int left = currentColumn();
    for (int r = 0; r < lines.size(); ++r) {
        const QStringList cells = lines[r].split(QLatin1Char('\t'));
        // Cells past the last column are dropped; rows past the end are added by ensureRow.
        for (int c = 0; c < cells.size() && left + c < fModel->columnCount(); ++c) {
            fModel->ensureRow(top + r);
            fModel->setData(fModel->index(top + r, left + c), cells[c]);
        }
    }
}

bool TfValueGridForm::PrintTo(QPrinter& printer)
{
    TTablePrintOptions options;
    options.title = fFileName + QLatin1Char(' ') + fItemName;
    return PrintTable(printer, *fModel, options);
}

void TfValueGridForm::GoToRow(int row)
{
    // The row number is 1-based: row 1 is model row 0, and rows are added up to it when missing.
    if (row < 1)
        return;
    fModel->ensureRow(row - 1);
    fGrid->setCurrentIndex(fModel->index(row - 1, currentColumn()));
}

// --- IEditWindow

bool TfValueGridForm::can(int action)
{
    // Only the save and find-family actions are offered; the clipboard, undo and print actions are
    // still handled by doAction.
    switch (action) {
    case cpSave:
    case cpSaveAs:
    case cpSaveLocal:
    case cpFind:
    case cpFindUse:
    case cpReplace:
    case cpReplaceAll:
        return true;
    default:
        return false;
    }
}

bool TfValueGridForm::contains(const QString& fileName, const QString& itemName)
{
    return fileName == fFileName && itemName == fItemName;
}

bool TfValueGridForm::doAction(int action)
{
    switch (action) {
    case acSave:
        return Save();
    case acSaveAs:
        return SaveAs();
    case acClose:
        return Close();
    case acSaveLocal:
        return SaveLocal();
    case acPrint:
        printWithDialog([this](QPrinter& printer) { return PrintTo(printer); });
        break;
    case acCopy:
    case acCut:
        copyCells(action == acCut);
        break;
    case acPaste:
        pasteCells();
        break;
    case acUndo:
        fModel->undo();
        break;
    case acRedo:
        fModel->redo();
        break;
    case acReconnected:
        reopenItem();
        break;
    default:
        break;
    }
    // Every action handled in the switch without its own return, and any unknown action, reports
    // false.
    return false;
}

bool TfValueGridForm::doAction(int action, int params)
{
    switch (action) {
    case acFontSize: {
        QFont font = fGrid->font();
        // params is taken as a point size.
        font.setPointSize(params);
        fGrid->setFont(font);
        return true;
    }
    case acGoToLine:
    case acGoToValue:
        GoToRow(params);
        return true;
    default:
        return false;
    }
}

bool TfValueGridForm::doAction(int action, const QString& params)
{
    switch (action) {
    case acSaveAs: {
        // params is "FILE", then FieldMark, then "ITEM". With no mark, left(-1) returns the whole
        // string as the file and the item is empty.
        const qsizetype mark = params.indexOf(FieldMark);
        return SaveAs(params.left(mark), mark < 0 ? QString() : params.mid(mark + 1));
    }
    case acSaveLocal:
        return SaveLocal(params);
    case acInsertText:
        // Text insertion is accepted and returns true without changing the grid.
        return true;
    case acFontName: {
        QFont font = fGrid->font();
        font.setFamily(params);
        fGrid->setFont(font);
        return true;
    }
    default:
        return false;
    }
}

bool TfValueGridForm::doAction(int action, const TFindInfo&)
{
    // These three find actions return true without searching the grid.
    return action == acFind || action == acReplace || action == acReplaceAll;
}
