/*
 * A document window that edits one server dictionary as tabbed tables, one per TDictPage, with an
 * optional side panel for a single item. ShowDictionary opens the dictionary on the manager's
 * session, and loadDictionary sorts its items into the tables by type. fDictList keeps the items,
 * keyed by Id, as last loaded or saved. Edited rows are marked, and the window counts as modified
 * while any mark remains. Saving and compiling run through fSaver, whose callbacks, set in the
 * constructor, write, read, compile and report back into this window.
 */
#include "dictform.h"

#include "commandnames.h"
#include "compilemessages.h"
#include "customlanguage.h"
#include "customsession.h"
#include "devmanager.h"
#include "dictframe.h"
#include "dictionarysaver.h"
#include "dictionarytable.h"
#include "dictrowdelegate.h"
#include "editordialogs.h"
#include "interaction.h"
#include "languagefactory.h"
#include "parser.h"
#include "reopenitem.h"
#include "savecheck.h"
#include "tableprinter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TfDictionary::TfDictionary(QWidget* parent)
    : TDocumentWindow(parent)
    , fSaver(std::make_unique<TDictionarySaver>())
{
    setObjectName(QStringLiteral("Dictionary"));
    buildLayout();
    // Every write is refused while fReadOnlyReason is set, and that reason is passed back in why.
    // On success, record is replaced by the record the save check returns, so the caller sees what
    // was stored. When the server's copy was kept, the reason tells the user to open the
    // dictionary again.
    fSaver->write = [this](const QString& key, QString& record, const QString& previous, QString& why) {
        if (!fReadOnlyReason.isEmpty()) {
            why = fReadOnlyReason;
            return false;
        }
        QString file = QStringLiteral("DICT ") + FFileName;
        QString item = key;
        TManagerSaveTarget target(Manager);
        const TCheckedSave result
            = TSaveCheck(interaction()).save(target, fFileNo, file, item, record, previous);
        // The check and the write lock the item; the editor holds no item
        // between saves, so nothing stays locked for other users.
        if (Manager)
            Manager->releaseItem(fFileNo, file, item, false);
        if (result.saved()) {
            record = result.record;
            return true;
        }
        why = result.outcome == TSaveOutcome::TookServer
            ? QStringLiteral("the server's copy was kept; open the dictionary again to see it")
            : result.failure;
        return false;
    };
    // This answers false without a manager; onCompiled hears only of a successful compile, with
    // the file labelled as in the caption.
    fSaver->compile = [this](const QString& list, QString& text) {
        const bool compiled = Manager && Manager->CompileDicts(FFileName, list, text);
        if (compiled && onCompiled)
            onCompiled(QStringLiteral("DICT ") + FFileName, text);
        return compiled;
    };
    // Without a session, or while the dictionary is read-only, this reads nothing and answers
    // false.
    fSaver->read = [this](const QString& key, QString& record) {
        TCustomSession* session = Manager ? Manager->Session() : nullptr;
        return session && fReadOnlyReason.isEmpty() && session->Read(fFileNo, key, record);
    };
    fSaver->output = [this](const QString& text) { output(text); };
    fSaver->readFaults = [this](const QString& listing) { return compileFaults(listing); };
    fSaver->onCompiled = [this](const QMap<QString, QString>& faults) {
        for (TDictTable* table : fTables)
            table->setFaults(faults);
    };
    fSaver->onRowSaved = [this](TDictTable& table, int row) { fViews[table.page()]->selectRow(row); };
}

TfDictionary::~TfDictionary()
{
    // The file is closed only when it was opened and the session still exists; fFileNo is -1
    // before opening and after a failed reopen.
    if (Manager && Manager->Session() && fFileNo >= 0)
        Manager->Session()->CloseFile(fFileNo);
}

void TfDictionary::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    fCaptionLabel = new QLabel(QStringLiteral("Dictionary"), bar);
    auto* split = new QPushButton(QStringLiteral("Split"), bar);
    auto* undockButton = new QToolButton(bar);
    undockButton->setText(QStringLiteral("Undock"));
    barLayout->addWidget(fCaptionLabel, 1);
    barLayout->addWidget(split);
    barLayout->addWidget(undockButton);
    connect(split, &QPushButton::clicked, this, [this] { setSplit(!fSplit); });
    connect(undockButton, &QToolButton::clicked, this, [this] { undock(); });
    layout->addWidget(bar);

    fSplitter = new QSplitter(Qt::Horizontal, this);
    fPages = new QTabWidget(fSplitter);
    // Tabs are added in page order, so a tab index equals its TDictPage value; activePage,
    // setPageVisible and the print titles rely on that.
    for (int p = 0; p < DictPageCount; ++p) {
        const auto page = TDictPage(p);
        fTables[p] = new TDictTable(page, this);
        auto* view = new QTableView(fPages);
        view->setModel(fTables[p]);
        view->setItemDelegate(new TDictRowDelegate(view));
        view->horizontalHeader()->setStretchLastSection(true);
        view->setWordWrap(false);
        view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
        watchForActivation(view);
        // Clicks load the panel only in split mode, when the panel is visible.
        connect(view, &QTableView::clicked, this, [this, page](const QModelIndex& index) {
            if (fSplit)
                rowClicked(page, index.row());
        });
        fViews[p] = view;
        fPages->addTab(view, DictPageCaption(page));
        // The window is modified while any row of any page is marked.
        const auto followMarks = [this] { setModified(anyMarked()); };
        connect(fTables[p], &QAbstractItemModel::dataChanged, this, followMarks);
        connect(fTables[p], &QAbstractItemModel::modelReset, this, followMarks);
        connect(fTables[p], &QAbstractItemModel::rowsInserted, this, followMarks);
    }
    fPanel = new TFrDict(fSplitter);
    fPanel->OnNextNumber = [this] { return nextFieldNumber(); };
    fPanel->OnSave = [this](const TDictionaryItem& item) { panelSaved(item); };
    fPanel->OnNew = [this] { newRow(); };
    fSplitter->addWidget(fPages);
    fSplitter->addWidget(fPanel);
    fSplitter->setStretchFactor(0, 1);
    layout->addWidget(fSplitter, 1);
}

void TfDictionary::setInteraction(IInteraction* interaction)
{
    TDocumentWindow::setInteraction(interaction);
    fPanel->setInteraction(interaction);
}

// --- Opening and loading

bool TfDictionary::ShowDictionary(const QString& fileName)
{
    fPanel->setInteraction(&interaction());
    TCustomSession* session = Manager ? Manager->Session() : nullptr;
    int fileNo = -1;
    // On failure the window keeps its earlier file name and number.
    if (!session || !session->OpenDict(fileName, fileNo)) {
        interaction().showError(QStringLiteral("Cannot open DICT ") + fileName);
        return false;
    }
    FFileName = fileName;
    fFileNo = fileNo;
    fSaver->fileName = fileName;
    setWindowTitle(QStringLiteral("DICT ") + fileName);
    fCaptionLabel->setText(QStringLiteral("DICT ") + fileName);
    loadDictionary();
    return true;
}

// After a new connection the dictionary is opened again on the new session;
// the edits in the grids stay. A dictionary that cannot be opened again
// keeps them too but saves nothing and says why in its caption.
void TfDictionary::reopenDictionary()
{
    TCustomSession* session = Manager ? Manager->Session() : nullptr;
    int fileNo = -1;
    if (session && session->OpenDict(FFileName, fileNo)) {
        fFileNo = fileNo;
        fReadOnlyReason.clear();
    } else {
        // The reason includes the session's last error when there is one, as in "it could not be
        // opened again: " followed by the error; the grids are not reloaded.
        const QString why = session ? session->GetLastError() : QString();
        fReadOnlyReason = QStringLiteral("it could not be opened again")
            + (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
        fFileNo = -1;
    }
    fCaptionLabel->setText(QStringLiteral("DICT ") + FFileName
        + (fReadOnlyReason.isEmpty() ? QString() : ReadOnlyNote(fReadOnlyReason)));
}

void TfDictionary::loadDictionary()
{
    fDictList.clear();
    // Manager is dereferenced without a check, so it must be non-null here. Items whose type maps
    // to no page stay in fDictList but appear in no table.
    Manager->GetDictionaryList(fFileNo, fDictList);
    for (TDictTable* table : fTables)
        table->clear();
    for (const TDictionaryItem& item : std::as_const(fDictList)) {
        TDictPage page = dpData;
        if (DictPageOfType(item.DictType, page))
            fTables[page]->appendRow(DictRowOf(item, page));
    }
    for (int p = 0; p < DictPageCount; ++p) {
        // Each table is sorted once, after all of its rows are in.
        fTables[p]->sortById();
        fViews[p]->resizeColumnsToContents();
    }
}

void TfDictionary::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (fPanelReady)
        return;
    // The language is looked up on the first show only; later shows return at once.
    fPanelReady = true;
    if (fLanguages)
        fPanel->setLanguage(fLanguages->languageByName(QStringLiteral("Dictionary")));
}

// --- Pages

void TfDictionary::setPageVisible(TDictPage page, bool visible) { fPages->setTabVisible(page, visible); }

void TfDictionary::setHasModern(bool value)
{
    fHasModern = value;
    setPageVisible(dpData, value);
    setPageVisible(dpCalc, value);
    // When the data and calculated tabs are hidden, the legacy tab is made current so that no
    // hidden tab stays selected.
    if (!value)
        fPages->setCurrentIndex(dpLegacy);
}

void TfDictionary::setHasLegacy(bool value)
{
    fHasLegacy = value;
    setPageVisible(dpLegacy, value);
}

void TfDictionary::setHasPhrase(bool value)
{
    fHasPhrase = value;
    setPageVisible(dpPhrases, value);
}

TDictPage TfDictionary::activePage() const
{
    // The index is clamped into the page range, so with no current tab (index -1), page 0 is
    // reported.
    return TDictPage(qBound(0, fPages->currentIndex(), DictPageCount - 1));
}

bool TfDictionary::anyMarked() const
{
    return std::any_of(
        fTables.begin(), fTables.end(), [](const TDictTable* table) { return table->anyMarked(); });
}

QString TfDictionary::captionLabelText() const { return fCaptionLabel->text(); }

int TfDictionary::nextFieldNumber() const
{
    // Only fDictList is used, not unsaved grid rows: with FNo values 3 and 7 the next number is 8,
    // and an empty dictionary gives 1.
    int highest = 0;
    for (const TDictionaryItem& item : fDictList)
        highest = qMax(highest, item.FNo);
    return highest + 1;
}

// --- Panel and grids

void TfDictionary::rowClicked(TDictPage page, int row)
{
    const TDictTable* table = fTables[page];
    const QString id = table->rowId(row);
    // Clicking the row the panel already shows does nothing; an empty id, as on a new row, always
    // reloads.
    if (!id.isEmpty() && fPanel->DictItem().Id == id)
        return;
    // A modified panel is updated only on Yes; on No the clicked row is loaded over it anyway.
    if (fPanel->Modified()
        && interaction().askQuestion(QStringLiteral("Field ") + fPanel->DictItem().Id
                   + QStringLiteral("has been modified. Update ?"),
               IInteraction::Buttons::YesNo)
            == IInteraction::Answer::Yes)
        fPanel->Update();
    // A row whose id is not in fDictList, such as the blank row from New, loads a
    // default-constructed item.
    TDictionaryItem item;
    if (fDictList.contains(id)) {
        // The panel shows the row as the grid has it, edits not yet saved included.
        item = fDictList.value(id);
        ApplyDictRow(item, page, table->rowCells(row));
    }
    fPanel->loadItem(item);
}

void TfDictionary::panelSaved(const TDictionaryItem& item)
{
    TDictPage page = dpData;
    // An item whose type belongs to no page is ignored and not stored.
    if (!DictPageOfType(item.DictType, page))
        return;
    fDictList.insert(item.Id, item);
    TDictTable* table = fTables[page];
    QList<int> rows = table->rowsWithId(item.Id);
    if (rows.isEmpty()) {
        // The empty row that "New" added takes the item; otherwise a new row.
        const QList<int> empty = table->rowsWithId(QString());
        rows << (empty.isEmpty() ? table->appendRow({}) : empty.first());
    }
    // Every row carrying the id is rewritten and marked as edited.
    for (int row : rows) {
        table->setRowCells(row, DictRowOf(item, page));
        table->setMarked(row, true);
    }
}

void TfDictionary::newRow()
{
    const TDictPage page = activePage();
    // The blank row has an empty id, which panelSaved later fills with the saved item.
    const int row = fTables[page]->appendRow({});
    fViews[page]->setCurrentIndex(fTables[page]->index(row, 0));
}

void TfDictionary::setSplit(bool on)
{
    fSplit = on;
    fPanel->setVisible(on);
}

void TfDictionary::undock()
{
    // The screen position is taken before reparenting, and setParent hides the widget, hence the
    // explicit show.
    const QRect frame(mapToGlobal(QPoint(0, 0)), size());
    setParent(nullptr, Qt::Window);
    setGeometry(frame);
    show();
}

// --- Saving, compiling, printing

void TfDictionary::output(const QString& text)
{
    if (OnOutput)
        OnOutput(this, text);
}

// The items the listing finds at fault, read with the patterns of the
// dictionary language: each with its first complaint.
QMap<QString, QString> TfDictionary::compileFaults(const QString& listing) const
{
    // The map stays empty when the dictionary language or its parser is missing.
    QMap<QString, QString> faults;
    const TCustomLanguage* compiler
        = fLanguages ? fLanguages->languageByName(QStringLiteral("Dictionary")) : nullptr;
    if (!compiler || !compiler->Parser())
        return faults;
    const QString dictFile = QStringLiteral("DICT ") + FFileName;
    const TCompileMessageReader reader = TCompileMessageReader::fromInfo(compiler->Parser()->Info());
    for (const TCompileMessage& message : reader.read(listing, dictFile, QString())) {
        if (message.severity == TCompileSeverity::Error && !message.item.isEmpty() && message.file == dictFile
            && !faults.contains(message.item))
            faults.insert(message.item,
                message.line > 0 ? QStringLiteral("Line %1: %2").arg(message.line).arg(message.message)
                                 : message.message);
    }
    return faults;
}

void TfDictionary::SaveAll() { fSaver->saveAll(fDictList, { fTables.begin(), fTables.end() }); }

void TfDictionary::Compile() { fSaver->compileAll(fDictList); }

bool TfDictionary::PrintTo(QPrinter& printer)
{
    // The titles are indexed by TDictPage, so their order must match the pages; for example, file
    // CUST on the calculated page is titled "CUST Calculated Fields".
    static const char* const titles[DictPageCount]
        = { " Data Fields", " Calculated Fields", " Dictionary", " Dictionary Phrases" };
    const TDictPage page = activePage();
    TTablePrintOptions options;
    options.title = FFileName + QLatin1String(titles[page]);
    options.orientation = page == dpData ? QPageLayout::Portrait : QPageLayout::Landscape;
    return PrintTable(printer, *fTables[page], options);
}

// --- Closing and activation

bool TfDictionary::canClose()
{
    // The save step succeeds only when SaveAll left no row marked; otherwise the window stays
    // open.
    return askToSaveChanges(
        FFileName + QStringLiteral(" Dictionary has been modified. Save Changes ?"), [this] {
            SaveAll();
            if (!anyMarked())
                return true;
            // Closing now would lose the rows the server refused.
            interaction().showError(QStringLiteral("Some items of DICT ") + FFileName
                + QStringLiteral(" could not be saved; the window stays open"));
            return false;
        });
}

// --- IEditWindow

bool TfDictionary::can(int action)
{
    // These are the command actions this window accepts; any other action is refused.
    switch (action) {
    case cpSave:
    case cpBuild:
    case 10:
    case cpFind:
    case cpFindUse:
    case cpReplace:
    case cpReplaceAll:
        return true;
    default:
        return false;
    }
}

bool TfDictionary::fetch(int action, QString& value)
{
    if (action != fcBuildCommand)
        return false;
    // The quoted name is used when quoting gives one, else the raw file name, so the command is
    // "CD " followed by that name.
    value = QStringLiteral("CD ") + QuotedCommandName(FFileName).value_or(FFileName);
    return true;
}

bool TfDictionary::contains(const QString& fileName, const QString& itemName)
{
    // This matches only the dictionary as a whole, never an item within it.
    return fileName == FFileName && itemName.isEmpty();
}

bool TfDictionary::doAction(int action)
{
    // Returns false after every action, whether it was handled or not.
    switch (action) {
    case acSave:
        SaveAll();
        break;
    case acClose:
        if (canClose())
            closeAfterAgreeing();
        break;
    case acBuild:
        Compile();
        break;
    case acReconnected:
        reopenDictionary();
        break;
    case acPrint:
        printWithDialog([this](QPrinter& printer) { return PrintTo(printer); });
        break;
    default:
        break;
    }
    return false;
}

// Font size, font name and find are answered true, but change nothing here.
bool TfDictionary::doAction(int action, int) { return action == acFontSize; }

bool TfDictionary::doAction(int action, const QString&) { return action == acFontName; }

bool TfDictionary::doAction(int action, const TFindInfo&)
{
    return action == acFind || action == acFindAgain;
}
