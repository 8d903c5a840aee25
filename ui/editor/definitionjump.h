#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class TBasicMemo;
class TCustomLanguage;

// What a jump to a definition needs from the window around the controls.
// A file name passed in is never empty: an include of the window's own file
// comes with that file's name.
struct TDefinitionActions {
    // Reads an item's lines without opening it; false when it cannot.
    std::function<bool(const QString& fileName, const QString& itemName, QStringList& lines)> readItem;
    std::function<void(const QString& fileName, const QString& itemName)> openItem;
    // Line from 0.
    std::function<void(const QString& fileName, const QString& itemName, int line)> openItemAtLine;
    // The file of the window's own item.
    std::function<QString()> ownFile;
    // The item the account's catalog names for a CALL of `name`; false when
    // it names none (the CALL then reaches the item of that name in the
    // window's own file).
    std::function<bool(const QString& name, QString& fileName, QString& itemName)> calledItem;
};

// Go to definition, by F12 (the window calls jump) or Ctrl+click in a watched
// control: the label a GOSUB or GOTO names, the item of an include or CALL,
// the EQU of a name (also in an included item).
class TDefinitionJump : public QObject {
    Q_OBJECT
public:
    using LanguageSource = std::function<const TCustomLanguage*()>;

    TDefinitionJump(LanguageSource language, TDefinitionActions actions, QObject* parent = nullptr);

    // Ctrl+click in the control moves the caret there and jumps.
    void watch(TBasicMemo& memo);
    // Jumps from the caret of the control; false when it leads nowhere.
    bool jump(TBasicMemo& memo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LanguageSource fLanguage;
    TDefinitionActions fActions;

    QString fileOrOwn(const QString& fileName) const;
};
