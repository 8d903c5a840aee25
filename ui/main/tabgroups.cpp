#include "tabgroups.h"

#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>

TTabGroups::TTabGroups(QWidget* parent)
    : QObject(parent)
{
    fSplitter = new QSplitter(Qt::Horizontal, parent);
    fTabMain = new QTabWidget(fSplitter);
    fTabMain->setObjectName("tabMain");
    fTabSecond = new QTabWidget(fSplitter);
    fTabSecond->setObjectName("tabSecond");
    fTabSecond->hide();
    wire(fTabMain);
    wire(fTabSecond);
}

void TTabGroups::wire(QTabWidget* tabs)
{
    tabs->setTabsClosable(true);
    tabs->setMovable(true);
    tabs->setDocumentMode(true);
    connect(tabs, &QTabWidget::tabCloseRequested, this, [this, tabs](int index) {
        QWidget* page = tabs->widget(index);
        if (!page)
            return;
        page->setFocus();
        emit closeRequested(page);
    });
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int index) {
        if (QWidget* page = tabs->widget(index))
            emit pageShown(page);
    });
    tabs->tabBar()->setElideMode(Qt::ElideRight);
    // Pages move between the two groups from the tab's context menu.
    tabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabs->tabBar(), &QWidget::customContextMenuRequested, this, [this, tabs](const QPoint& at) {
        QWidget* page = tabs->widget(tabs->tabBar()->tabAt(at));
        if (!page || !fTabSecond->isVisible())
            return;
        QMenu menu;
        menu.addAction(tabs == fTabMain ? "Move to Second Tabgroup" : "Move to First Tabgroup",
            [this, page] { moveToOther(page); });
        menu.exec(tabs->tabBar()->mapToGlobal(at));
    });
}

void TTabGroups::addDocument(QWidget* window, const QString& caption, const QString& hint)
{
    const int index = fTabMain->addTab(window, caption);
    fTabMain->setTabToolTip(index, hint);
    connect(window, &QWidget::windowTitleChanged, fTabMain, [this, window](const QString& title) {
        for (QTabWidget* tabs : { fTabMain, fTabSecond }) {
            const int at = tabs->indexOf(window);
            if (at >= 0)
                tabs->setTabText(at, title);
        }
    });
    fTabMain->setCurrentIndex(index);
    window->show();
}

void TTabGroups::showDocument(QWidget* window)
{
    for (QTabWidget* tabs : { fTabMain, fTabSecond }) {
        if (tabs->indexOf(window) >= 0)
            tabs->setCurrentWidget(window);
    }
}

void TTabGroups::toggleSecond(int availableWidth)
{
    if (fTabSecond->isVisible()) {
        fTabSecond->hide();
        while (fTabSecond->count() > 0) {
            const int last = fTabSecond->count() - 1;
            QWidget* page = fTabSecond->widget(last);
            const QString text = fTabSecond->tabText(last);
            const QString hint = fTabSecond->tabToolTip(last);
            fTabSecond->removeTab(last);
            const int at = fTabMain->addTab(page, text);
            fTabMain->setTabToolTip(at, hint);
        }
        return;
    }
    const int half = availableWidth / 2;
    fTabSecond->show();
    fSplitter->setSizes({ qMax(0, availableWidth - half), half });
}

void TTabGroups::moveToOther(QWidget* window)
{
    QTabWidget* from = fTabMain->indexOf(window) >= 0 ? fTabMain : fTabSecond;
    QTabWidget* to = from == fTabMain ? fTabSecond : fTabMain;
    const int index = from->indexOf(window);
    if (index < 0 || !to->isVisible())
        return;
    const QString text = from->tabText(index);
    const QString hint = from->tabToolTip(index);
    from->removeTab(index);
    to->setCurrentIndex(to->addTab(window, text));
    to->setTabToolTip(to->indexOf(window), hint);
}
