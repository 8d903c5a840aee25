#pragma once

#include <QDialog>

class QLineEdit;

// The item-name dialog: a file name and an item name, used to open, view,
// grid-edit, insert and save records.
class TfOpen : public QDialog {
    Q_OBJECT
public:
    explicit TfOpen(QWidget* parent = nullptr);

    // Runs the dialog, filled with the names given; on Ok hands out both
    // texts and answers true.
    bool ShowOpen(QString& FileName, QString& ItemName);
    // The same, captioned "Save Record".
    bool ShowSave(QString& FileName, QString& ItemName);

    QLineEdit* txtFile = nullptr;
    QLineEdit* txtItem = nullptr;
};
