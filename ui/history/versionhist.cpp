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
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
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

    auto* splitter = new QSplitter(Qt::Vertical, this);
    fGrid = new QTableWidget(0, 3, splitter);
    fGrid->setHorizontalHeaderLabels(
        { QStringLiteral("Version"), QStringLiteral("Date/Time"), QStringLiteral("Details") });
    fGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    fGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fGrid->verticalHeader()->hide();
    fGrid->horizontalHeader()->setStretchLastSection(true);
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
}

QString TfVersionHist::captionLabelText() const { return fCaptionLabel->text(); }

QString TfVersionHist::versionLabelText() const { return fVersionLabel->text(); }

bool TfVersionHist::showVersion(const QString& fileName, const QString& itemName, const QString& history)
{
    fFileName = fileName;
    fItemName = itemName;
    const QList<TVersionEntry> entries = ParseVersionHistory(history);
    fGrid->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        const TVersionEntry& entry = entries[row];
        fGrid->setItem(row, 0, new QTableWidgetItem(entry.version));
        fGrid->setItem(row, 1, new QTableWidgetItem(entry.when));
        fGrid->setItem(row, 2, new QTableWidgetItem(entry.details));
    }
    fGrid->resizeColumnsToContents();
    fGrid->horizontalHeader()->setStretchLastSection(true);
    fCaptionLabel->setText(fileName + QLatin1Char(' ') + itemName);
    return true;
}

bool TfVersionHist::showVersionAt(int row)
{
    const QTableWidgetItem* cell = fGrid->item(row, 0);
    if (!cell)
        return false;
    const QString version = cell->text();
    QString record;
    if (!Manager || !Manager->getVersion(fFileName, fItemName, version, record)) {
        interaction().showError(QStringLiteral("Cannot get version"));
        return false;
    }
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
    fHasLanguage = language != nullptr;
    fHost->setLanguage(language);
}

void TfVersionHist::setLanguage(const QString& name)
{
    if (TCustomLanguage* language = fLanguages ? fLanguages->languageByName(name) : nullptr)
        SetLanguage(language);
}

bool TfVersionHist::can(int action) { return action == cpFind; }

bool TfVersionHist::contains(const QString& fileName, const QString& itemName)
{
    return fileName == fFileName && itemName == fItemName;
}

bool TfVersionHist::doAction(int action)
{
    if (action == acClose)
        close();
    return false;
}

bool TfVersionHist::doAction(int action, int params)
{
    if (action != acFontSize)
        return false;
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
