#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QIcon;
class QMenu;
class QToolButton;
class QWidgetAction;

// One page of the ribbon: its groups side by side. When the page is too
// narrow for all of them, groups collapse from the right, each into one
// drop-down button that shows the group's title and offers its commands,
// so no control is ever squeezed below its natural size.
class TRibbonPage : public QWidget {
    Q_OBJECT
public:
    explicit TRibbonPage(QWidget* parent = nullptr);

    // Adds a group box at the right end; `title` names its collapsed button.
    void addGroup(QWidget* box, const QString& title);
    // The collapsed button of `box` shows `icon` over the group's title.
    void setCollapsedIcon(QWidget* box, const QIcon& icon);
    // The menu of the collapsed button of `box`.
    QMenu* collapsedMenu(QWidget* box) const;
    // `lent` moves a control of `box` into its collapsed menu while the
    // group is collapsed.
    void lendWhenCollapsed(QWidget* box, QWidgetAction* lent);
    // `control` when its group is shown, else the group's collapsed button.
    QWidget* visibleAnchor(QWidget* control) const;
    int collapsedCount() const { return fCollapsed; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Group {
        QWidget* box = nullptr;
        QToolButton* collapsed = nullptr;
        QList<QWidgetAction*> lent;
    };
    void setCollapsed(Group& group, bool collapsed);
    // The width the page needs with its last `collapsed` groups collapsed.
    int widthWith(int collapsed) const;
    int tallestGroup() const;
    void fitTo(int width);

    QHBoxLayout* fLayout = nullptr;
    QList<Group> fGroups;
    int fCollapsed = 0;
};
