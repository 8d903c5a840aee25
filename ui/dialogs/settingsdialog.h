#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QSpinBox;
class IInteraction;
class TEditorLookPage;
class TSettings;

// The global settings dialog. "&Save" writes the settings file and keeps
// the dialog open; "&Close" leaves.
class TfSettings : public QDialog {
    Q_OBJECT
public:
    TfSettings(TSettings& settings, const QStringList& languageNames, IInteraction& interaction,
        QWidget* parent = nullptr);

    void ShowSettings();
    // Copies the controls into the settings and saves; false (nothing
    // stored) when Max Selection Size is not a whole number.
    bool saveSettings();

    QLineEdit* txtProjectPath = nullptr;
    QLineEdit* txtSyntaxPath = nullptr;
    QLineEdit* txtMaxSelection = nullptr;
    QComboBox* cbDefaultLanguage = nullptr;
    QLineEdit* txtSnippetFile = nullptr;
    QLineEdit* txtAutoSavePath = nullptr;
    QSpinBox* spAutosaveInterval = nullptr;
    TEditorLookPage* editorPage = nullptr;

private:
    QWidget* folderEdit(QLineEdit*& edit, bool isFile);
    void loadControls(const QStringList& languageNames);

    TSettings& fSettings;
    IInteraction& fInteraction;
};
