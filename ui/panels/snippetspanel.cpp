/*
 * Shows the manager's snippets in a two-column table, one bold section row per folder followed by
 * that folder's snippet rows. Column 0 holds a fold marker and column 1 holds the text; the stored
 * snippet and a section flag ride on column 1's data roles. Clicking a section row toggles its
 * group, and double-clicking a snippet row hands its stored text to OnInsertSnippet. The "+"
 * button opens a separate tool window whose frame adds a snippet to the store, saves it and
 * rebuilds the table through loadSnippets.
 */
#include "snippetspanel.h"

#include "addsnippetframe.h"
#include "devmanager.h"
#include "interaction.h"
#include "panelcaption.h"
#include "screenfit.h"
#include "settings.h"
#include "snippets.h"
#include "snippettext.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLinearGradient>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const int kSectionRole = Qt::UserRole + 1; // on column 1: true for a section row
const int kContentRole = Qt::UserRole + 2; // on column 1: the snippet as stored
const int kFoldColumnWidth = 20;
// Also the height of the section gradient, so it spans exactly one row.
const int kRowHeight = 21;

QBrush sectionBrush()
{
    // A vertical gradient from the top to the bottom of one row.
    QLinearGradient gradient(0, 0, 0, kRowHeight);
    gradient.setColorAt(0, QColor(0xF4, 0xF6, 0xFA));
    gradient.setColorAt(1, QColor(0xC9, 0xD3, 0xE3));
    return QBrush(gradient);
}

} // namespace

TfSnippets::TfSnippets(QWidget* parent)
    : TPinnedForm(parent)
{
    setPanelCaption(this, "Snippets");
    tbAdd = new QToolButton(body());
    tbAdd->setText("+");
    tbAdd->setToolTip("Add Snippet");
    tbAdd->setAutoRaise(true);
    // No rows yet: column 0 holds the fold marker, column 1 the section name or snippet text.
    gSnippets = new QTableWidget(0, 2, body());
    gSnippets->setObjectName("gSnippets");
    gSnippets->horizontalHeader()->hide();
    gSnippets->verticalHeader()->hide();
    gSnippets->setColumnWidth(0, kFoldColumnWidth);
    gSnippets->setColumnWidth(1, 135);
    gSnippets->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    gSnippets->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Cells are read-only; clicks only fold groups or insert snippets.
    gSnippets->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gSnippets->setSelectionBehavior(QAbstractItemView::SelectRows);
    gSnippets->setSelectionMode(QAbstractItemView::SingleSelection);
    gSnippets->setWordWrap(false);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    bar->addWidget(tbAdd);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(gSnippets, 1);

    // A window of its own, not a pop-up: a message shown meanwhile (or any
    // other dialog) takes the keys while it is up, never this frame.
    fAddPanel = new QDialog(this, Qt::Tool);
    fAddPanel->setWindowTitle(QStringLiteral("Add Snippet"));
    frAdd = new TfrAddSnippet(fAddPanel);
    auto* panelLayout = new QVBoxLayout(fAddPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(frAdd);
    fAddPanel->resize(260, 240);
    frAdd->OnAdd = [this](const QString& text, const QString& section, const QString& title) {
        // Hidden before adding, so an error shown by the save is not left behind the add window.
        fAddPanel->hide();
        addSnippet(text, section, title);
    };

    connect(tbAdd, &QToolButton::clicked, this, &TfSnippets::showAddPanel);
    connect(gSnippets, &QTableWidget::cellClicked, this, [this](int row, int) { rowClicked(row); });
    connect(
        gSnippets, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { rowDoubleClicked(row); });
}

TfSnippets::~TfSnippets()
{
    if (OnClosePlugin)
        OnClosePlugin(this);
}

void TfSnippets::closeEvent(QCloseEvent* event)
{
    // The panel lives on until the program ends; closing only hides it.
    event->accept();
}

int TfSnippets::appendRow(const QString& text, bool section)
{
    const int row = gSnippets->rowCount();
    gSnippets->insertRow(row);
    // A new section starts unfolded, shown by "-"; snippet rows leave the fold cell empty.
    auto* fold = new QTableWidgetItem(section ? QStringLiteral("-") : QString());
    // Snippets show a display form, while the stored text is kept on kContentRole for insertion.
    auto* cell = new QTableWidgetItem(section ? text : snippetDisplayText(text));
    cell->setData(kSectionRole, section);
    cell->setData(kContentRole, text);
    if (section) {
        QFont bold = cell->font();
        bold.setBold(true);
        cell->setFont(bold);
        fold->setBackground(sectionBrush());
        cell->setBackground(sectionBrush());
        fold->setTextAlignment(Qt::AlignCenter);
    }
    gSnippets->setItem(row, 0, fold);
    gSnippets->setItem(row, 1, cell);
    // Only snippet rows grow to fit their text; section rows keep the default height.
    if (!section)
        gSnippets->resizeRowToContents(row);
    return row;
}

void TfSnippets::loadSnippets()
{
    // Rebuilt from scratch, so every group comes back unfolded.
    gSnippets->setRowCount(0);
    QStringList sections;
    if (Manager) {
        const TSnippets& store = Manager->Snippets();
        for (const auto& [folder, snippets] : store.Snippets()) {
            sections.append(folder);
            appendRow(folder, true);
            for (const auto& snippet : snippets)
                appendRow(snippet->content(), false);
        }
    }
    // Without a manager the table stays empty and the add frame gets no sections.
    frAdd->setSections(sections);
}

void TfSnippets::addSnippet(const QString& snippet, const QString& section, const QString& title)
{
    // A snippet needs text and a section; the title may be empty.
    if (!Manager || snippet.isEmpty() || section.isEmpty())
        return;
    Manager->Snippets().addSnippet(section, std::make_unique<TSnippet>(title, snippet));
    const QString file = Manager->Settings().SnippetFileToWrite();
    // The snippet stays in the store either way; a failed save is told so
    // that the user does not count on it after a restart.
    if (!file.isEmpty() && !Manager->Snippets().save(file) && Manager->MainForm())
        Manager->MainForm()->showError(QStringLiteral("The snippets could not be saved to ") + file);
    loadSnippets();
}

bool TfSnippets::isSectionRow(int row) const
{
    const QTableWidgetItem* cell = gSnippets->item(row, 1);
    // A missing cell counts as a snippet row.
    return cell && cell->data(kSectionRole).toBool();
}

void TfSnippets::setGroupFolded(int sectionRow, bool folded)
{
    // Covers the rows up to the next section row or the end. Example: with sections at rows 0 and
    // 3, folding row 0 hides rows 1 and 2.
    for (int row = sectionRow + 1; row < gSnippets->rowCount() && !isSectionRow(row); ++row)
        gSnippets->setRowHidden(row, folded);
    gSnippets->item(sectionRow, 0)->setText(folded ? QStringLiteral("+") : QStringLiteral("-"));
}

void TfSnippets::rowClicked(int row)
{
    if (!isSectionRow(row))
        return;
    // The fold state is kept only in the marker text: "+" means folded.
    const bool folded = gSnippets->item(row, 0)->text() == QStringLiteral("+");
    setGroupFolded(row, !folded);
}

void TfSnippets::rowDoubleClicked(int row)
{
    const QTableWidgetItem* cell = gSnippets->item(row, 1);
    if (!cell || isSectionRow(row) || !OnInsertSnippet)
        return;
    // Inserts the stored text passed through snippetWithCrLf, not the display text.
    OnInsertSnippet(this, snippetWithCrLf(cell->data(kContentRole).toString()));
}

void TfSnippets::showAddPanel()
{
    fAddPanel->show();
    // Positioned from the point just below the "+" button, through ScreenFit::moveInside.
    ScreenFit::moveInside(fAddPanel, tbAdd->mapToGlobal(QPoint(0, tbAdd->height())));
    fAddPanel->activateWindow();
    // Focus goes to the snippet box so typing can start at once.
    frAdd->snippetBox()->setFocus();
}
