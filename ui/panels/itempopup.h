#pragma once

#include "fileitemevents.h"

#include <QFrame>

#include <functional>

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TDevManager;

// The drop-down that the explorer and the selection panel open beside their
// list for one item: a header "FILE ITEM" with a "Close" button, the section
// label "Actions", the entries "Edit", "View", "Edit in Value Grid" and
// "Version History ..." (a panel may add its own), and a read-only preview
// of the record.
class TItemPopup : public QFrame {
    Q_OBJECT
public:
    explicit TItemPopup(QWidget* parent = nullptr);

    // Raised with the entry the user chose; the popup has closed already.
    std::function<void(TItemRequest request)> OnRequest;

    // Shows the item and its record (field marks become line breaks) and
    // opens to the right of `beside`, vertically centred on it.
    void showItem(const QString& fileName, const QString& itemName, const QString& record, QWidget* beside);
    // One more entry, below the standard ones.
    void addEntry(TItemRequest request, const QString& caption);
    // Offers "Version History ..." where the account keeps versions; where
    // it does not, the entry is disabled and `reason` is its tooltip.
    void offerHistory(TDevManager* manager);

    QString headerText() const;
    QString sectionText() const;
    QPlainTextEdit* previewBox() const { return txtPreview; }
    QAbstractButton* entryButton(TItemRequest request) const;
    QAbstractButton* closeButton() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* lblHeader = nullptr;
    QToolButton* btnClose = nullptr;
    QLabel* lblSection = nullptr;
    QPlainTextEdit* txtPreview = nullptr;
    QLabel* lblPreview = nullptr;
    QList<QPair<TItemRequest, QAbstractButton*>> fEntries;
};
