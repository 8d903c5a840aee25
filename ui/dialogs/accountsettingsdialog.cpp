/*
 * Edits one account's settings in a dialog that holds the TAccountSettings object by reference.
 * The constructor shows the connection name and account path read-only. It then builds five tab
 * pages, whose factory methods fill the public control pointers, and only after that calls
 * loadControls, which dereferences every one of them. ShowSettings runs the dialog modally. Only
 * on acceptance does storeControls copy each control back into the settings and call Save, so
 * cancelling leaves the object unchanged.
 */
#include "accountsettingsdialog.h"

#include "accountsettings.h"
#include "namegrid.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Creates a line edit and adds it as a labelled row of the form. It returns the edit so the page
// builder can keep the pointer for loading and storing.
QLineEdit* addEdit(QFormLayout* form, const QString& label, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMinimumWidth(260);
    form->addRow(label, edit);
    return edit;
}

} // namespace

TfAccountSettings::TfAccountSettings(TAccountSettings& settings, QWidget* parent)
    : QDialog(parent)
    , fSettings(settings)
{
    setWindowTitle("Account Settings");
    auto* group = new QGroupBox("Settings for:", this);
    auto* groupForm = new QFormLayout(group);
    // Host and Account are shown for orientation only: they are read-only, and storeControls never
    // writes them back.
    auto* host = new QLineEdit(settings.Host, group);
    host->setReadOnly(true);
    auto* account = new QLineEdit(settings.Account, group);
    account->setReadOnly(true);
    groupForm->addRow("Connection Name:", host);
    groupForm->addRow("Account Path:", account);

    // The order of addTab calls is the tab order, and each page method must run before
    // loadControls below, which uses the controls they create.
    auto* pages = new QTabWidget(this);
    pages->addTab(filesPage(), "Additional Files");
    pages->addTab(handlersPage(), "Handler Routines");
    pages->addTab(commandsPage(), "Commands");
    pages->addTab(fileListsPage(), "File Lists");
    pages->addTab(connectionPage(), "Connection");

    auto* buttons = new QDialogButtonBox(this);
    // Ok is the default button, so Enter in an edit accepts the dialog and stores the settings.
    buttons->addButton("&Ok", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(pages);
    layout->addWidget(buttons);
    // Controls are filled only after all pages exist; moving this call above the addTab lines
    // would dereference null control pointers.
    loadControls();
}

QWidget* TfAccountSettings::filesPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    // Both grids take blank-separated name lists, from Source and Favourites respectively.
    gSource = new TNameGrid(page);
    gFavourites = new TNameGrid(page);
    layout->addWidget(new QLabel("Files to add to Source folder:", page));
    layout->addWidget(gSource);
    layout->addWidget(new QLabel("Favourite Files:", page));
    layout->addWidget(gFavourites);
    return page;
}

QWidget* TfAccountSettings::handlersPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    txtReadHandler = addEdit(form, "Read Handler:", page);
    txtWriteHandler = addEdit(form, "Write Handler:", page);
    txtBuildHandler = addEdit(form, "Build Handler:", page);
    return page;
}

QWidget* TfAccountSettings::commandsPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    txtBuildCommand = addEdit(form, "Build Command (if no build handler): ", page);
    txtCatalogCommand = addEdit(form, "Catalog Command: ", page);
    return page;
}

QWidget* TfAccountSettings::fileListsPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    txtSourceFileList = addEdit(form, "Command to select source files:", page);
    txtGeneralFileList = addEdit(form, "Command to select regular files: ", page);
    chkByPassSelect = new QCheckBox("Use custom file selections on connect", page);
    // Added without a label, the checkbox spans the whole form row.
    form->addRow(chkByPassSelect);
    return page;
}

QWidget* TfAccountSettings::connectionPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    chkPing = new QCheckBox("Send Keep-Alives to Server", page);
    layout->addWidget(chkPing);
    chkDescribeDataChanges = new QCheckBox("Ask for a change description when saving data records", page);
    chkDescribeDataChanges->setToolTip(
        "Programs always ask when the server keeps versions; data records only when this is on");
    layout->addWidget(chkDescribeDataChanges);
    // The stretch keeps the two checkboxes at the top of the page when the tab is taller than they
    // need.
    layout->addStretch();
    return page;
}

// Copies every setting field into its control. It is called only from the constructor, so reusing
// one dialog object shows the values it had at construction.
void TfAccountSettings::loadControls()
{
    gSource->setNames(fSettings.Source);
    gFavourites->setNames(fSettings.Favourites);
    txtReadHandler->setText(fSettings.ReadHandler);
    txtWriteHandler->setText(fSettings.WriteHandler);
    txtBuildHandler->setText(fSettings.BuildHandler);
    txtBuildCommand->setText(fSettings.BuildCommand);
    txtCatalogCommand->setText(fSettings.CatalogCommand);
    txtSourceFileList->setText(fSettings.SourceFileList);
    txtGeneralFileList->setText(fSettings.GeneralFileList);
    chkByPassSelect->setChecked(fSettings.ByPassSelect);
    chkPing->setChecked(fSettings.Ping);
    chkDescribeDataChanges->setChecked(fSettings.DescribeDataChanges);
}

// Mirrors loadControls field for field, then persists the settings with Save. It is public, so it
// can also be run without exec.
void TfAccountSettings::storeControls()
{
    fSettings.Source = gSource->names();
    fSettings.Favourites = gFavourites->names();
    fSettings.ReadHandler = txtReadHandler->text();
    fSettings.WriteHandler = txtWriteHandler->text();
    fSettings.BuildHandler = txtBuildHandler->text();
    fSettings.BuildCommand = txtBuildCommand->text();
    fSettings.CatalogCommand = txtCatalogCommand->text();
    fSettings.SourceFileList = txtSourceFileList->text();
    fSettings.GeneralFileList = txtGeneralFileList->text();
    fSettings.ByPassSelect = chkByPassSelect->isChecked();
    fSettings.Ping = chkPing->isChecked();
    fSettings.DescribeDataChanges = chkDescribeDataChanges->isChecked();
    fSettings.Save();
}

bool TfAccountSettings::ShowSettings()
{
    // Any result but Accepted, including closing the window, returns false without touching the
    // settings.
    if (exec() != QDialog::Accepted)
        return false;
    storeControls();
    return true;
}
