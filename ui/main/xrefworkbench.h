#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class TFMain;
class TXrefAccount;
class TXrefPanel;
struct TXrefChanges;

// The cross-reference in the workbench: the "Where Used" page, the account's
// index while connected (its cache loaded at connect, read from the server
// when there is no usable cache), the commands "Where Used", "Call Tree",
// "Unused", "Unresolved" and "Refresh Cross-Reference", and the warning
// before an item that others use is deleted.
class TXrefWorkbench : public QObject {
    Q_OBJECT
public:
    explicit TXrefWorkbench(TFMain& main);
    ~TXrefWorkbench() override;

    void connected();
    void disconnected();

    TXrefPanel& panel() const { return *fPanel; }
    TXrefAccount* account() const { return fAccount.get(); }

    // Where Used of a name (a subroutine, an item, a file).
    void whereUsed(const QString& name);
    // Where Used of an item: the CALLs and includes that reach it.
    void whereUsedOfItem(const QString& fileName, const QString& itemName);
    // In the active source editor: of the CALL, include or file name under
    // the caret (an EQU name that holds a file name counts as that file), or
    // of the item itself when the caret is on nothing the index knows.
    void whereUsedInEditor(const QString& word);
    // The command: in a source editor as whereUsedInEditor, elsewhere of a
    // name the user types.
    void whereUsedCommand();
    void callTree();
    void showUnused();
    void showUnresolved();
    void refresh();

    // Before an item is deleted: when the index knows of uses, the lines that
    // say so ("SUB.ONE is called by 12 items:" and the list), to go before the
    // question; empty when it knows of none.
    QString deleteWarning(const QString& fileName, const QString& itemName) const;
    // The source item the account's catalog names for a CALL of `name`;
    // false when the index does not know one.
    bool calledItem(const QString& name, QString& fileName, QString& itemName) const;

private:
    // Whether the index can answer now; when the account has not been read
    // yet, reads it and asks `question` again when that is done.
    bool ready(std::function<void()> question);
    void showPage();
    void refreshed(const TXrefChanges& changes);
    bool activeItem(QString& fileName, QString& itemName) const;

    TFMain& fMain;
    TXrefPanel* fPanel = nullptr;
    std::unique_ptr<TXrefAccount> fAccount;
    int fObserver = 0;
    bool fHasIndex = false; // loaded from the cache or read from the server
    std::function<void()> fAfterRefresh;
};
