/*
 * A tool dialog that edits a TSettings object in place. The constructor builds the form and fills
 * it through loadControls. The Save button runs saveSettings, which validates the input, copies
 * every control back into the settings (the editor page through store) and writes them with
 * Save(). The dialog stays open after saving and reports success or failure through the
 * interaction; Close just rejects.
 */
#include "settingsdialog.h"

#include "editorlookpage.h"
#include "interaction.h"
#include "settings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

TfSettings::TfSettings(
    TSettings& settings, const QStringList& languageNames, IInteraction& interaction, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , fSettings(settings)
    , fInteraction(interaction)
{
    setWindowTitle("Settings");
    auto* form = new QFormLayout;
    form->addRow("Project Files Location:", folderEdit(txtProjectPath, false));
    form->addRow("Syntax Files Location:", folderEdit(txtSyntaxPath, false));
    txtMaxSelection = new QLineEdit(this);
    form->addRow("Max Selection Size:", txtMaxSelection);
    cbDefaultLanguage = new QComboBox(this);
    form->addRow("Default Language:", cbDefaultLanguage);
    form->addRow("Snippets File:", folderEdit(txtSnippetFile, true));
    form->addRow("Autosave Directory:", folderEdit(txtAutoSavePath, false));
    spAutosaveInterval = new QSpinBox(this);
    // The interval is in whole seconds from 0 to 3600; the spin box clamps values outside that
    // range.
    spAutosaveInterval->setRange(0, 3600);
    form->addRow("Autosave Interval (sec):", spAutosaveInterval);

    auto* buttons = new QDialogButtonBox(this);
    auto* save = buttons->addButton("&Save", QDialogButtonBox::ActionRole);
    save->setDefault(true);
    buttons->addButton("&Close", QDialogButtonBox::RejectRole);
    connect(save, &QPushButton::clicked, this, [this] {
        if (saveSettings())
            fInteraction.showMessage("Settings updated");
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    editorPage = new TEditorLookPage(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(editorPage);
    layout->addWidget(buttons);
    loadControls(languageNames);
}

// edit is a reference to the caller's member pointer, so the new line edit is stored straight into
// that member. The lambda captures a copy of the pointer because the reference parameter would not
// outlive this call. With isFile set, browse opens a file chooser filtered to *.xml; otherwise it
// opens a folder chooser. Both start at the current text, and cancelling returns an empty string,
// which leaves the text as it was.
QWidget* TfSettings::folderEdit(QLineEdit*& edit, bool isFile)
{
    auto* box = new QWidget(this);
    edit = new QLineEdit(box);
    edit->setMinimumWidth(260);
    auto* browse = new QToolButton(box);
    browse->setText("...");
    QLineEdit* target = edit;
    connect(browse, &QToolButton::clicked, this, [this, target, isFile] {
        const QString chosen = isFile ? QFileDialog::getOpenFileName(this, QString(), target->text(), "*.xml")
                                      : QFileDialog::getExistingDirectory(this, QString(), target->text());
        if (!chosen.isEmpty())
            target->setText(chosen);
    });
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edit);
    row->addWidget(browse);
    return box;
}

void TfSettings::loadControls(const QStringList& languageNames)
{
    txtProjectPath->setText(fSettings.ProjectPath);
    txtSyntaxPath->setText(fSettings.SyntaxPath);
    txtMaxSelection->setText(QString::number(fSettings.MaxSelection));
    cbDefaultLanguage->addItems(languageNames);
    // indexOf gives -1 when the stored default language is not among the names, which leaves the
    // combo box with no selection.
    cbDefaultLanguage->setCurrentIndex(languageNames.indexOf(fSettings.DefaultLanguage));
    txtSnippetFile->setText(fSettings.SnippetFile);
    txtAutoSavePath->setText(fSettings.AutoSavePath);
    spAutosaveInterval->setValue(fSettings.AutosaveInterval);
    editorPage->load(fSettings.Editor, fSettings.Indent);
}

bool TfSettings::saveSettings()
{
    bool ok = false;
    // This is checked before anything is copied, so a bad number leaves the settings object
    // untouched; for example, " 200 " is accepted as 200.
    const int maxSelection = txtMaxSelection->text().trimmed().toInt(&ok);
    if (!ok) {
        fInteraction.showError("'" + txtMaxSelection->text() + "' is not a valid integer value");
        return false;
    }
    fSettings.ProjectPath = txtProjectPath->text();
    fSettings.SyntaxPath = txtSyntaxPath->text();
    fSettings.MaxSelection = maxSelection;
    fSettings.DefaultLanguage = cbDefaultLanguage->currentText();
    fSettings.SnippetFile = txtSnippetFile->text();
    fSettings.AutoSavePath = txtAutoSavePath->text();
    fSettings.AutosaveInterval = spAutosaveInterval->value();
    editorPage->store(fSettings.Editor, fSettings.Indent);
    // When writing fails, the copied values are already in the settings object in memory.
    if (!fSettings.Save()) {
        fInteraction.showError("The settings could not be saved to " + fSettings.FileName());
        return false;
    }
    return true;
}

void TfSettings::ShowSettings() { exec(); }
