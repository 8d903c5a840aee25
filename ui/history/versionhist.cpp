/*
 * A window listing an item's stored versions and showing one read-only. buildLayout puts a toolbar
 * with Compare and Restore above a splitter holding the version grid and a memo. showVersion fills
 * the grid from a parsed history and remembers the file and item names. Every read of a version
 * goes through readVersion, which asks the manager for the record behind a row's version cell;
 * double-click, compareRows and restoreRow all build on it. The language host colours the memo
 * from construction until the destructor detaches it.
 */
#include "versionhist.h"

#include "basicmemo.h"
#include "devmanager.h"
#include "interaction.h"
#include "languagefactory.h"
#include "languagehost.h"
#include "recordtext.h"
#include "versionhistory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The memo draws this pale tone behind the line holding the caret.
const QColor ActiveLineColour(255, 251, 240);
}

TfVersionHist::TfVersionHist(QWidget* parent)
    : TDocumentWindow(parent)
    , fHost(std::make_unique<TLanguageHost>())
{
    setObjectName(QStringLiteral("VersionHistory"));
    setWindowTitle(QStringLiteral("Version History"));
    buildLayout();
}

TfVersionHist::~TfVersionHist()
{
    // The host paints through the control; let go of it first.
    fHost->setMemo(nullptr);
}

void TfVersionHist::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QWidget(this);
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(4, 2, 4, 2);
    fCaptionLabel = new QLabel(QStringLiteral("Untitled"), toolbar);
    toolbarLayout->addWidget(fCaptionLabel, 1);
    fCompareButton = new QPushButton(QStringLiteral("Compare"), toolbar);
    fCompareButton->setToolTip(QStringLiteral("Select two versions to see them side by side"));
    fRestoreButton = new QPushButton(QStringLiteral("Restore..."), toolbar);
    fRestoreButton->setToolTip(QStringLiteral("Save the selected version as the newest one"));
    toolbarLayout->addWidget(fCompareButton);
    toolbarLayout->addWidget(fRestoreButton);
    // Each click handler counts the selection again, so Compare acts only with exactly two rows
    // chosen and Restore only with exactly one.
    connect(fCompareButton, &QPushButton::clicked, this, [this] {
        const QList<int> rows = selectedRows();
        if (rows.size() == 2)
            compareRows(rows[0], rows[1]);
    });
    connect(fRestoreButton, &QPushButton::clicked, this, [this] {
        const QList<int> rows = selectedRows();
        if (rows.size() == 1)
            restoreRow(rows[0]);
    });

    auto* splitter = new QSplitter(Qt::Vertical, this);
    fGrid = new QTableWidget(0, 3, splitter);
    fGrid->setHorizontalHeaderLabels(
        { QStringLiteral("Version"), QStringLiteral("Date/Time"), QStringLiteral("Details") });
    fGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Two rows can be chosen, for Compare.
    fGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(fGrid, &QTableWidget::itemSelectionChanged, this, &TfVersionHist::selectionChanged);
    fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fGrid->verticalHeader()->hide();
    fGrid->horizontalHeader()->setStretchLastSection(true);
    // A double-click in any column shows that row's version.
    connect(fGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { showVersionAt(row); });
    watchForActivation(fGrid);

    auto* lower = new QWidget(splitter);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    fVersionLabel = new QLabel(QStringLiteral("No version selected"), lower);
    fMemo = new TBasicMemo(lower);
    fMemo->setMemoWordWrap(false);
    fMemo->setActiveLineColour(ActiveLineColour);
    fMemo->setShowActiveLineIndicator(true);
    fMemo->setReadOnly(true);
    connect(fMemo, &TBasicMemo::entered, this, [this] { raiseActivate(); });
    lowerLayout->addWidget(fVersionLabel);
    lowerLayout->addWidget(fMemo, 1);
    fHost->setMemo(fMemo);

    layout->addWidget(toolbar);
    layout->addWidget(splitter, 1);
    // The grid starts empty, so this first call disables both buttons.
    selectionChanged();
}

QList<int> TfVersionHist::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : fGrid->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model returns rows in the order they were picked. Sorting makes rows[0] the
    // upper row: picking row 3 and then row 1 gives {1, 3}.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TfVersionHist::selectionChanged()
{
    const qsizetype chosen = selectedRows().size();
    fCompareButton->setEnabled(chosen == 2);
    // This is recomputed only when the selection changes, so onRestore needs to be set before the
    // user selects a row.
    fRestoreButton->setEnabled(chosen == 1 && onRestore != nullptr);
}

bool TfVersionHist::readVersion(int row, QString& version, QString& record)
{
    const QTableWidgetItem* cell = fGrid->item(row, 0);
    // A missing cell (row out of range or not filled) fails silently; only a refused or impossible
    // server read shows the error.
    if (!cell)
        return false;
    version = cell->text();
    // Without a manager the same "Cannot get version" message is shown as for a refusal.
    if (!Manager || !Manager->getVersion(fFileName, fItemName, version, record)) {
        interaction().showError(QStringLiteral("Cannot get version"));
        return false;
    }
    return true;
}

bool TfVersionHist::compareRows(int first, int second)
{
    QString firstVersion, secondVersion, firstRecord, secondRecord;
    if (!readVersion(first, firstVersion, firstRecord) || !readVersion(second, secondVersion, secondRecord))
        return false;
    // The list runs newest first: the lower row is the older version.
    const bool firstIsOlder = first > second;
    TCompareRequest request;
    request.title = fFileName + QLatin1Char(' ') + fItemName;
    request.leftCaption = QStringLiteral("Version ") + (firstIsOlder ? firstVersion : secondVersion);
    request.rightCaption = QStringLiteral("Version ") + (firstIsOlder ? secondVersion : firstVersion);
    // RecordToEditorText yields CRLF-separated text; splitting it gives the line lists the compare
    // view lines up.
    request.leftLines = RecordToEditorText(firstIsOlder ? firstRecord : secondRecord).split(QStringLiteral("\r\n"));
    request.rightLines = RecordToEditorText(firstIsOlder ? secondRecord : firstRecord).split(QStringLiteral("\r\n"));
    request.choices = { QStringLiteral("Close") };
    // A function given through setCompare replaces the standard view; otherwise TfCompareView::ask
    // shows it.
    if (fCompare)
        fCompare(request);
    else
        TfCompareView::ask(request, this);
    return true;
}

bool TfVersionHist::restoreRow(int row)
{
    QString version, record;
    // With no receiver set, nothing is read from the server.
    if (!onRestore || !readVersion(row, version, record))
        return false;
    onRestore(fFileName, fItemName, record);
    return true;
}

QString TfVersionHist::captionLabelText() const { return fCaptionLabel->text(); }

QString TfVersionHist::versionLabelText() const { return fVersionLabel->text(); }

bool TfVersionHist::showVersion(const QString& fileName, const QString& itemName, const QString& history)
{
    fFileName = fileName;
    fItemName = itemName;
    const QList<TVersionEntry> entries = ParseVersionHistory(history);
    // setRowCount replaces any earlier listing, and the grid takes ownership of each new item. An
    // empty history leaves no rows.
    fGrid->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        const TVersionEntry& entry = entries[row];
        fGrid->setItem(row, 0, new QTableWidgetItem(entry.version));
        fGrid->setItem(row, 1, new QTableWidgetItem(entry.when));
        fGrid->setItem(row, 2, new QTableWidgetItem(entry.details));
    }
    fGrid->resizeColumnsToContents();
    // Stretching is set again after the content resize so the Details column still fills the
    // remaining width.
    fGrid->horizontalHeader()->setStretchLastSection(true);
    // The memo and version label keep whatever they showed before; only the list and caption
    // change.
    fCaptionLabel->setText(fileName + QLatin1Char(' ') + itemName);
    return true;
}

bool TfVersionHist::showVersionAt(int row)
{
    QString version, record;
    if (!readVersion(row, version, record))
        return false;
    // The same load pattern as for the help text: writable only while setAllText runs.
    fMemo->setReadOnly(false);
    fMemo->setAllText(RecordToEditorText(record));
    fMemo->setMemoModified(false); // no bar of changed lines in a text that cannot change
    fMemo->setReadOnly(true);
    fMemo->setCaret(0, 0);
    fVersionLabel->setText(QStringLiteral("Version ") + version);
    return true;
}

void TfVersionHist::SetLanguage(TCustomLanguage* language)
{
    // A null language clears fHasLanguage and is still passed to the host.
    fHasLanguage = language != nullptr;
    fHost->setLanguage(language);
}

void TfVersionHist::setLanguage(const QString& name)
{
    // With no factory, or a name it does not know, the current language stays in place.
    if (TCustomLanguage* language = fLanguages ? fLanguages->languageByName(name) : nullptr)
        SetLanguage(language);
}

bool TfVersionHist::can(int action) { return action == cpFind; }

bool TfVersionHist::contains(const QString& fileName, const QString& itemName)
{
    // The comparison is exact and case-sensitive on both names.
    return fileName == fFileName && itemName == fItemName;
}

bool TfVersionHist::doAction(int action)
{
    // Every argument-less action answers false, close included.
    if (action == acClose)
        close();
    return false;
}

bool TfVersionHist::doAction(int action, int params)
{
    if (action != acFontSize)
        return false;
    // Only the grid's font changes, not the memo's. A size of zero or less is ignored but still
    // answered true.
    if (params > 0) {
        QFont font = fGrid->font();
        font.setPointSize(params);
        fGrid->setFont(font);
    }
    return true;
}

bool TfVersionHist::doAction(int action, const QString& params)
{
    if (action != acFontName)
        return false;
    // An empty family name is ignored, yet the action still counts as handled.
    if (!params.isEmpty()) {
        QFont font = fGrid->font();
        font.setFamily(params);
        fGrid->setFont(font);
    }
    return true;
}

bool TfVersionHist::doAction(int action, const TFindInfo&)
{
    // Find is granted so that the search panel stays quiet; the grid and
    // the version text are not searched.
    return action == acFind;
}
