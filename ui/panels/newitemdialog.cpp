/*
 * Dialog that lists code templates from the template folder in a three-column table and lets the
 * user pick one. fillTemplates writes a bold heading row spanning all columns for each category.
 * Below it come the category's template rows, each with the category in a hidden column and the
 * name with a file icon. templateAt turns a cell into a template name and category and refuses
 * headings; cellClicked uses it to load the preview, and choose uses it to store the choice and
 * accept. ShowNew refills the table on each call, runs the dialog modally and copies the stored
 * choice out.
 */
#include "newitemdialog.h"

#include "settings.h"
#include "templatecatalog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Only column 0 of a heading row carries this flag, and isHeadingRow reads it there.
const int kHeadingRole = Qt::UserRole + 1; // on column 0: true for a heading row
const int kCategoryColumn = 1;
const int kNameColumn = 2;

} // namespace

TfNew::TfNew(TSettings& settings, QWidget* parent)
    : QDialog(parent)
    , FSettings(settings)
{
    setWindowTitle("New Item");
    gTemplates = new QTableWidget(0, 3, this);
    gTemplates->horizontalHeader()->hide();
    gTemplates->verticalHeader()->hide();
    // Column 0 is left empty on template rows, so names stand indented 40 pixels under their
    // headings.
    gTemplates->setColumnWidth(0, 40);
    // The category is the grouping column: its value shows in the heading rows.
    gTemplates->setColumnHidden(kCategoryColumn, true);
    gTemplates->horizontalHeader()->setStretchLastSection(true);
    gTemplates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gTemplates->setSelectionMode(QAbstractItemView::SingleSelection);
    gTemplates->setShowGrid(false);

    auto* previewPanel = new QWidget(this);
    txtPreview = new QPlainTextEdit(previewPanel);
    txtPreview->setReadOnly(true);
    txtPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtPreview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* previewLayout = new QVBoxLayout(previewPanel);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(new QLabel("Preview :", previewPanel));
    previewLayout->addWidget(txtPreview, 1);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(gTemplates);
    splitter->addWidget(previewPanel);
    splitter->setSizes({ 220, 420 });
    fButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    fButtons->button(QDialogButtonBox::Ok)->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(fButtons);
    resize(680, 420);

    connect(fButtons, &QDialogButtonBox::accepted, this, &TfNew::chooseSelected);
    connect(fButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Moving through the grid with the keys previews as clicking does.
    connect(gTemplates, &QTableWidget::currentCellChanged, this,
        [this](int row, int column) { cellClicked(row, column); });

    connect(gTemplates, &QTableWidget::cellClicked, this, &TfNew::cellClicked);
    connect(gTemplates, &QTableWidget::cellDoubleClicked, this, &TfNew::cellDoubleClicked);
}

void TfNew::addHeading(const QString& category)
{
    const int row = gTemplates->rowCount();
    gTemplates->insertRow(row);
    auto* heading = new QTableWidgetItem(category);
    heading->setData(kHeadingRole, true);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    gTemplates->setItem(row, 0, heading);
    gTemplates->setSpan(row, 0, 1, 3);
}

void TfNew::addTemplate(const QString& category, const QString& name)
{
    const int row = gTemplates->rowCount();
    gTemplates->insertRow(row);
    gTemplates->setItem(row, 0, new QTableWidgetItem);
    gTemplates->setItem(row, kCategoryColumn, new QTableWidgetItem(category));
    auto* cell = new QTableWidgetItem(QApplication::style()->standardIcon(QStyle::SP_FileIcon), name);
    gTemplates->setItem(row, kNameColumn, cell);
}

void TfNew::fillTemplates()
{
    // Spans are cleared before the rows go, so no heading span outlives its row.
    gTemplates->clearSpans();
    gTemplates->setRowCount(0);
    // Example: categories with 2 and 3 templates give 7 rows: heading, 2 templates, heading, 3
    // templates.
    for (const TTemplateCategory& category : listTemplateCategories(FSettings.TemplateFolder())) {
        addHeading(category.name);
        for (const QString& name : category.templates)
            addTemplate(category.name, name);
    }
    gTemplates->resizeRowsToContents();
}

bool TfNew::isHeadingRow(int row) const
{
    const QTableWidgetItem* first = gTemplates->item(row, 0);
    return first && first->data(kHeadingRole).toBool();
}

bool TfNew::templateAt(int row, int column, QString& templateName, QString& category) const
{
    // The row alone decides: any non-negative column of a template row gives the name from the
    // name column, e.g. a click on the empty column 0. A negative column, as when there is no
    // current cell, gives nothing.
    if (column < 0 || row < 0 || row >= gTemplates->rowCount() || isHeadingRow(row))
        return false;
    const QTableWidgetItem* cell = gTemplates->item(row, kNameColumn);
    if (!cell || cell->text().isEmpty())
        return false;
    templateName = cell->text();
    // The grouping column holds the heading's category on every template row.
    const QTableWidgetItem* group = gTemplates->item(row, kCategoryColumn);
    category = group ? group->text() : QString();
    return true;
}

void TfNew::cellClicked(int row, int column)
{
    QString name, category, text;
    if (!templateAt(row, column, name, category))
        return;
    // When the text cannot be read, the preview keeps what it showed before.
    if (readTemplateText(templateFilePath(FSettings.TemplateFolder(), category, name), text))
        txtPreview->setPlainText(text);
}

bool TfNew::choose(int row, int column)
{
    QString name, category;
    if (!templateAt(row, column, name, category))
        return false;
    FTemplate = name;
    fParent = category;
    // The choice is stored before accept(), which ends exec() in ShowNew with Accepted.
    accept();
    return true;
}

void TfNew::cellDoubleClicked(int row, int column) { choose(row, column); }

void TfNew::chooseSelected()
{
    // A heading row, or no row at all, chooses nothing and keeps the dialog open.
    choose(gTemplates->currentRow(), kNameColumn);
}

bool TfNew::ShowNew(QString& templateName, QString& parent)
{
    // Refilling on each call lets templates added to the folder between calls appear.
    fillTemplates();
    if (exec() != QDialog::Accepted)
        return false;
    // Cancel or closing leaves templateName and parent untouched.
    templateName = FTemplate;
    parent = fParent;
    return true;
}
