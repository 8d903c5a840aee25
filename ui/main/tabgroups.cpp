/*
 * Manages two tab groups of document windows inside a horizontal splitter; the second group starts
 * hidden. wire() gives both groups the same behaviour: closable, movable tabs that report closes
 * and page switches, plus a context menu that moves a page to the other group. Tab texts are
 * elided by tabText() and refreshed through setTitle() whenever a window's title changes. Hiding
 * the second group returns all of its pages to the main group.
 */
#include "tabgroups.h"

#include "documentwindow.h"

#include <QFontMetrics>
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

namespace {

// Widest a tab's name may be drawn before its middle gives way.
const int kMaxTabNameWidth = 180;
// Narrowest a tab group may be squeezed, so that two groups never push the
// window wider than the screen whatever their documents ask for.
const int kMinGroupWidth = 120;

} // namespace

QString TTabGroups::tabText(const QString& title, const QFontMetrics& metrics)
{
    // The modified marker stays whole; only the name gives way, in its middle.
    const bool marked = title.endsWith(ModifiedMarker);
    // The name is elided in its middle to at most 180 pixels, and the marker is appended
    // afterwards so it is never cut.
    const QString name = marked ? title.chopped(ModifiedMarker.size()) : title;
    const QString shown = metrics.elidedText(name, Qt::ElideMiddle, kMaxTabNameWidth);
    return marked ? shown + ModifiedMarker : shown;
}

void TTabGroups::setTitle(QTabWidget* tabs, QWidget* window)
{
    const int at = tabs->indexOf(window);
    // Windows not in these tabs are ignored, so callers can try both groups.
    if (at >= 0)
        tabs->setTabText(at, tabText(window->windowTitle(), tabs->tabBar()->fontMetrics()));
}

void TTabGroups::wire(QTabWidget* tabs)
{
    // The 120-pixel minimum keeps each group usable while bounding how wide two groups can push
    // the splitter.
    tabs->setMinimumWidth(kMinGroupWidth);
    tabs->setTabsClosable(true);
    tabs->setMovable(true);
    tabs->setDocumentMode(true);
    connect(tabs, &QTabWidget::tabCloseRequested, this, [this, tabs](int index) {
        QWidget* page = tabs->widget(index);
        if (!page)
            return;
        // Focusing the page first makes it the focused document when closeRequested() is handled.
        page->setFocus();
        emit closeRequested(page);
    });
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int index) {
        if (QWidget* page = tabs->widget(index))
            emit pageShown(page);
    });
    // Tab texts come elided already (see tabText), marker kept.
    tabs->tabBar()->setElideMode(Qt::ElideNone);
    // Pages move between the two groups from the tab's context menu.
    tabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabs->tabBar(), &QWidget::customContextMenuRequested, this, [this, tabs](const QPoint& at) {
        QWidget* page = tabs->widget(tabs->tabBar()->tabAt(at));
        // tabAt() returns -1 off any tab, which gives a null page; the menu appears only while
        // both groups are shown.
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
    if (window->windowTitle().isEmpty())
        window->setWindowTitle(caption);
    const int index = fTabMain->addTab(window, caption);
    setTitle(fTabMain, window);
    fTabMain->setTabToolTip(index, hint);
    // The connection's context is fTabMain, so it ends when fTabMain is destroyed; each title
    // change updates whichever group holds the window.
    connect(window, &QWidget::windowTitleChanged, fTabMain, [this, window] {
        for (QTabWidget* tabs : { fTabMain, fTabSecond })
            setTitle(tabs, window);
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
        // Pages move from last to first and are appended to the main group, keeping their tooltips
        // but arriving in reverse order.
        while (fTabSecond->count() > 0) {
            const int last = fTabSecond->count() - 1;
            QWidget* page = fTabSecond->widget(last);
            const QString hint = fTabSecond->tabToolTip(last);
            fTabSecond->removeTab(last);
            const int at = fTabMain->addTab(page, QString());
            setTitle(fTabMain, page);
            fTabMain->setTabToolTip(at, hint);
        }
        return;
    }
    const int half = availableWidth / 2;
    fTabSecond->show();
    // An odd width gives the extra pixel to the main group, e.g. 1001 splits as 501 and 500.
    fSplitter->setSizes({ qMax(0, availableWidth - half), half });
}

// isHidden() reports the group's own state even while the window itself is not yet visible.
bool TTabGroups::secondShown() const { return !fTabSecond->isHidden(); }

void TTabGroups::moveToOther(QWidget* window)
{
    QTabWidget* from = fTabMain->indexOf(window) >= 0 ? fTabMain : fTabSecond;
    QTabWidget* to = from == fTabMain ? fTabSecond : fTabMain;
    const int index = from->indexOf(window);
    // Nothing happens when the window is in neither group or the target group is hidden.
    if (index < 0 || to->isHidden())
        return;
    const QString hint = from->tabToolTip(index);
    from->removeTab(index);
    // The moved tab is appended to the target group and made current there.
    to->setCurrentIndex(to->addTab(window, QString()));
    setTitle(to, window);
    to->setTabToolTip(to->indexOf(window), hint);
}
