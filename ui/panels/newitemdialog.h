#pragma once

#include <QDialog>

class QDialogButtonBox;
class QPlainTextEdit;
class QTableWidget;
class TSettings;

// "New Item": picks a code template from the template folder (setting
// TemplatePath), grouped by category, with a preview. A template is chosen by
// double-click, or by selecting it and pressing Enter or "OK".
class TfNew : public QDialog {
    Q_OBJECT
public:
    explicit TfNew(TSettings& settings, QWidget* parent = nullptr);

    // Fills the grid, shows the dialog modally and, when a template was
    // chosen, hands out its name and its category.
    bool ShowNew(QString& templateName, QString& parent);

    // Heading rows for the categories, a row per template under its heading.
    void fillTemplates();
    // The template at a cell: false for a heading row or an empty cell.
    bool templateAt(int row, int column, QString& templateName, QString& category) const;
    // Clicking previews the template; double-clicking chooses it and closes.
    void cellClicked(int row, int column);
    void cellDoubleClicked(int row, int column);
    // "OK" and Enter: chooses the selected template; with none nothing happens.
    void chooseSelected();

    QString chosenTemplate() const { return FTemplate; }
    QString chosenCategory() const { return fParent; }
    QTableWidget* grid() const { return gTemplates; }
    QPlainTextEdit* previewBox() const { return txtPreview; }
    QDialogButtonBox* buttons() const { return fButtons; }
    bool isHeadingRow(int row) const;

private:
    void addHeading(const QString& category);
    void addTemplate(const QString& category, const QString& name);
    bool choose(int row, int column);

    TSettings& FSettings;
    QString FTemplate;
    QString fParent;
    QTableWidget* gTemplates = nullptr;
    QPlainTextEdit* txtPreview = nullptr;
    QDialogButtonBox* fButtons = nullptr;
};
