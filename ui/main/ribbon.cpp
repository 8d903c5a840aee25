#include "ribbon.h"

#include "commandtable.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

TRibbon::TRibbon(const TCommandTable& commands, QWidget* parent)
    : QTabWidget(parent)
    , fCommands(commands)
{
    setDocumentMode(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    fAppButton = new QToolButton(this);
    fAppButton->setText("File");
    fAppButton->setPopupMode(QToolButton::InstantPopup);
    fAppButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    fAppMenu = new QMenu(fAppButton);
    fAppButton->setMenu(fAppMenu);
    setCornerWidget(fAppButton, Qt::TopLeftCorner);
}

QToolBar* TRibbon::group(const QString& page, const QString& name)
{
    const QString key = page + '/' + name;
    if (QToolBar* bar = fGroups.value(key))
        return bar;
    QWidget* pageWidget = nullptr;
    for (int i = 0; i < count(); ++i) {
        if (tabText(i) == page)
            pageWidget = widget(i);
    }
    if (!pageWidget) {
        pageWidget = new QWidget(this);
        auto* layout = new QHBoxLayout(pageWidget);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addStretch();
        addTab(pageWidget, page);
    }
    auto* bar = new QToolBar(name, pageWidget);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setToolTip(name);
    bar->setObjectName(name);
    auto* layout = static_cast<QHBoxLayout*>(pageWidget->layout());
    layout->insertWidget(layout->count() - 1, bar);
    fGroups.insert(key, bar);
    return bar;
}

QToolButton* TRibbon::addButton(const QString& page, const QString& groupName, const QString& id,
                                const QString& dropId, const QStringList& menuIds)
{
    QToolBar* bar = group(page, groupName);
    auto* button = new QToolButton(bar);
    button->setDefaultAction(fCommands.action(id));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setObjectName("tb" + id);
    bar->addWidget(button);
    if (!menuIds.isEmpty()) {
        auto* menu = new QMenu(button);
        for (const QString& sub : menuIds)
            menu->addAction(fCommands.action(sub));
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    if (!dropId.isEmpty()) {
        auto* arrow = new QToolButton(bar);
        arrow->setDefaultAction(fCommands.action(dropId));
        arrow->setArrowType(Qt::DownArrow);
        arrow->setToolButtonStyle(Qt::ToolButtonIconOnly);
        arrow->setObjectName("tb" + dropId);
        bar->addWidget(arrow);
        fButtons.insert(dropId, arrow);
    }
    fButtons.insert(id, button);
    return button;
}

void TRibbon::addWidget(const QString& page, const QString& groupName, QWidget* widget)
{
    group(page, groupName)->addWidget(widget);
}

void TRibbon::setAppMenu(const QList<TAppMenuItem>& items)
{
    fAppMenu->clear();
    for (const TAppMenuItem& item : items) {
        if (item.subIds.isEmpty()) {
            fAppMenu->addAction(fCommands.action(item.id));
            continue;
        }
        QMenu* sub = fAppMenu->addMenu(item.caption);
        for (const QString& id : item.subIds)
            sub->addAction(fCommands.action(id));
    }
}

void TRibbon::openAppMenu()
{
    fAppButton->showMenu();
}

void TRibbon::popupUnder(const QString& id, QWidget* panel) const
{
    QWidget* anchor = fButtons.value(id);
    if (!anchor || !panel)
        return;
    panel->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    panel->show();
    panel->raise();
}
