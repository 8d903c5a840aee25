#pragma once

#include "dictionaryitem.h"

#include <QWidget>

#include <functional>
#include <memory>

class IInteraction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBasicMemo;
class TCustomLanguage;
class TLanguageHost;

// The item panel of the dictionary editor: edits one dictionary item at a
// time, with a coloured expression box. "Update" checks the entries and
// hands the item to the window through OnSave; "New" starts an empty item.
class TFrDict : public QWidget {
    Q_OBJECT
public:
    explicit TFrDict(QWidget* parent = nullptr);
    ~TFrDict() override;

    std::function<int()> OnNextNumber; // the next free field number
    std::function<void(const TDictionaryItem& item)> OnSave; // after a successful Update
    std::function<void()> OnNew; // "New" was pressed

    void setInteraction(IInteraction* interaction) { fInteraction = interaction; }
    TCustomLanguage* Language() const { return fLanguage; }
    void setLanguage(TCustomLanguage* language);

    const TDictionaryItem& DictItem() const { return fDict; }
    // Shows the item; the panel is then not modified.
    void loadItem(const TDictionaryItem& item);
    bool Modified() const { return fModified; }

    // The buttons.
    bool Update();
    void New();
    void Next();

    // The layout for the Field Type letter: A/S show Justification and
    // Length, D and I/V show Format; D and A/S take a field number.
    void applyTypeLayout();

    QLineEdit* txtName = nullptr;
    QLineEdit* txtType = nullptr;
    QLineEdit* txtFieldNo = nullptr;
    QLineEdit* txtCaption = nullptr;
    QComboBox* cbConversion = nullptr;
    TBasicMemo* fMemo = nullptr;
    QLineEdit* txtFormat = nullptr;
    QLineEdit* txtJust = nullptr;
    QLineEdit* txtLength = nullptr;
    QComboBox* cbRepeat = nullptr;
    QLineEdit* txtAssoc = nullptr;

private:
    void buildLayout();
    void changed();
    bool fail(const QString& message);
    bool wholeNumber(const QLineEdit* box, int& value);
    QString typeLetter() const;

    TDictionaryItem fDict;
    bool fModified = false;
    bool fLoading = false;
    int fLoadedRepeat = 0; // the Repeat choice the item was loaded with
    TCustomLanguage* fLanguage = nullptr;
    std::unique_ptr<TLanguageHost> fHost;
    IInteraction* fInteraction = nullptr;
    QLabel* lblFormat = nullptr;
    QLabel* lblJust = nullptr;
    QLabel* lblLength = nullptr;
};
