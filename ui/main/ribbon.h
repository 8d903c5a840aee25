#pragma once

#include <QHash>
#include <QStringList>
#include <QTabWidget>

class QGridLayout;
class QMenu;
class QToolButton;
class TCommandTable;
class TRibbonPage;

// One entry of the application menu: a command, or a caption with sub-commands.
struct TAppMenuItem {
    QString id; // the command run by the item itself (may be empty)
    QString caption; // shown when the item is only a sub-menu
    QStringList subIds;
};

// The command ribbon: a tab per page (Home, Insert, Tools), a box per
// group (collapsing into a drop-down button when the page is too narrow), a
// button per command of the command table, and the application menu
// ("File") in the corner. Buttons and menus all place the table's
// actions, so a command is declared only once.
class TRibbon : public QTabWidget {
    Q_OBJECT
public:
    TRibbon(const TCommandTable& commands, QWidget* parent = nullptr);

    // A button for command `id`. `dropId` adds an arrow that runs that
    // command (which opens a drop-down panel); `menuIds` gives the button a
    // menu of further commands.
    // It shows a small icon beside its caption on one row of the group.
    QToolButton* addButton(const QString& page, const QString& group, const QString& id,
        const QString& dropId = QString(), const QStringList& menuIds = {});
    // The same as a large button: a big icon over the caption, as tall as
    // the group, for the commands used most.
    QToolButton* addLargeButton(const QString& page, const QString& group, const QString& id,
        const QString& dropId = QString(), const QStringList& menuIds = {});
    void addWidget(const QString& page, const QString& group, QWidget* widget);
    void setAppMenu(const QList<TAppMenuItem>& items);

    // The button in the right corner (the '?' button): a menu of commands.
    QToolButton* addCornerButton(const QString& caption, const QStringList& menuIds);
    QToolButton* cornerButton() const { return fCornerButton; }

    QToolButton* button(const QString& id) const { return fButtons.value(id); }
    // Where the user finds command `id`: "Home > Navigation", "Home >
    // Navigation > Load" for a button's menu, "File > Save As" for the
    // application menu; empty for a command placed nowhere.
    QString placeOf(const QString& id) const { return fPlaces.value(id); }
    // The pages' captions as shown, with their access keys ("&Home").
    QStringList pageCaptions() const;
    QToolButton* appMenuButton() const { return fAppButton; }
    void openAppMenu();
    // Shows a drop-down panel under the button of command `id`.
    void popupUnder(const QString& id, QWidget* panel) const;

private:
    // A group: a caption under a grid of controls filled column by column.
    struct Group {
        QGridLayout* grid = nullptr;
        int count = 0;
        TRibbonPage* page = nullptr;
        QMenu* collapsedMenu = nullptr; // offers the group's commands when it is collapsed
        bool hasCollapsedIcon = false; // the collapsed button shows the first command's icon
    };
    enum class Size { Small, Large };
    QToolButton* addCommandButton(const QString& page, const QString& group, const QString& id,
        const QString& dropId, const QStringList& menuIds, Size size);
    QToolButton* commandButton(QWidget* box, const QString& id, Size size) const;
    // `button` with an arrow that runs command `dropId`, in a control of their own.
    QWidget* withDropArrow(QToolButton* button, const QString& dropId, Size size);
    Group& group(const QString& page, const QString& group);
    void place(Group& group, QWidget* control);
    // A control as tall as the group, in a column of its own.
    void placeFullHeight(Group& group, QWidget* control);
    void offerCollapsed(
        const Group& group, const QString& id, const QString& dropId, const QStringList& menuIds);
    void notePlace(const QString& id, const QString& place);

    const TCommandTable& fCommands;
    QHash<QString, Group> fGroups;
    QHash<QString, QToolButton*> fButtons;
    QHash<QString, QString> fPlaces;
    QToolButton* fAppButton = nullptr;
    QToolButton* fCornerButton = nullptr;
    QMenu* fAppMenu = nullptr;
};
