#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class TAccountSettings;
class TNameGrid;

// The settings of the connected account, on five pages. "&Ok" stores every
// control and saves the account's section.
class TfAccountSettings : public QDialog {
    Q_OBJECT
public:
    TfAccountSettings(TAccountSettings& settings, QWidget* parent = nullptr);

    // Runs the dialog; true when confirmed and saved.
    bool ShowSettings();
    void storeControls();

    TNameGrid* gSource = nullptr;
    TNameGrid* gFavourites = nullptr;
    QLineEdit* txtReadHandler = nullptr;
    QLineEdit* txtWriteHandler = nullptr;
    QLineEdit* txtBuildHandler = nullptr;
    QLineEdit* txtBuildCommand = nullptr;
    QLineEdit* txtCatalogCommand = nullptr;
    QLineEdit* txtSourceFileList = nullptr;
    QLineEdit* txtGeneralFileList = nullptr;
    QCheckBox* chkByPassSelect = nullptr;
    QCheckBox* chkPing = nullptr;
    QCheckBox* chkDescribeDataChanges = nullptr;

private:
    QWidget* filesPage();
    QWidget* handlersPage();
    QWidget* commandsPage();
    QWidget* fileListsPage();
    QWidget* connectionPage();
    void loadControls();

    TAccountSettings& fSettings;
};
