// The ribbon at the window widths people use: no control covers another,
// no label is cut, and groups that do not fit collapse into drop-down
// buttons offering their commands. Run once more with QT_SCALE_FACTOR=1.5.
#include "fmain.h"
#include "mainwindowfixture.h"
#include "ribbon.h"
#include "ribbonpage.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

namespace {

// The controls a user sees on the current page, the tab bar and the corners.
QList<QWidget*> visibleControls(QWidget* ribbon)
{
    QList<QWidget*> controls;
    for (QWidget* w : ribbon->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QToolButton*>(w) || qobject_cast<QComboBox*>(w)
            || qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QTabBar*>(w);
        QWidget* parent = w->parentWidget();
        const bool part = qobject_cast<QComboBox*>(parent) || qobject_cast<QTabBar*>(parent)
            || qobject_cast<QLineEdit*>(parent);
        if (control && !part && w->isVisible())
            controls << w;
    }
    return controls;
}

QRect rectIn(QWidget* ribbon, QWidget* w) { return QRect(w->mapTo(ribbon, QPoint(0, 0)), w->size()); }

// The room the text of a button or label has, leaving out a button's frame,
// a menu arrow and an icon beside the text (and the gap the style leaves
// after it), or an icon over the text.
QSize textRoom(QWidget* w)
{
    QSize room = w->contentsRect().size();
    auto* button = qobject_cast<QToolButton*>(w);
    if (!button)
        return room;
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    room -= QSize(2 * frame, 2 * frame);
    if (button->menu())
        room.rwidth() -= button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button);
    if (button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
        room.rwidth() -= button->iconSize().width() + 4;
    if (button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
        room.rheight() -= button->iconSize().height();
    return room;
}

QString shownText(QWidget* w)
{
    if (auto* button = qobject_cast<QToolButton*>(w))
        return button->toolButtonStyle() == Qt::ToolButtonIconOnly ? QString() : button->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    return QString();
}

class RibbonFitTest : public MainWindowTest, public ::testing::WithParamInterface<int> {
protected:
    void showAtScreenWidth(int pixels)
    {
        makeMain();
        const qreal ratio = qApp->devicePixelRatio();
        const int width = qRound(pixels / ratio);
        main->resize(width, qRound(700 / ratio));
        main->show();
        QApplication::processEvents();
        ASSERT_EQ(main->width(), width) << "the window cannot be this narrow";
    }
};

} // namespace

TEST_P(RibbonFitTest, NoControlCoversAnotherAndNoLabelIsCut)
{
    ASSERT_NO_FATAL_FAILURE(showAtScreenWidth(GetParam()));
    TRibbon& ribbon = main->ribbon();
    for (int page = 0; page < ribbon.count(); ++page) {
        ribbon.setCurrentIndex(page);
        QApplication::processEvents();
        const QString where = ribbon.tabText(page) + " at " + QString::number(GetParam()) + " px";
        const QList<QWidget*> controls = visibleControls(&ribbon);
        for (int i = 0; i < controls.size(); ++i) {
            const QRect a = rectIn(&ribbon, controls[i]);
            EXPECT_TRUE(ribbon.rect().contains(a))
                << qPrintable(where) << ": " << qPrintable(controls[i]->objectName())
                << " is cut by the edge";
            for (int j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(a.intersects(rectIn(&ribbon, controls[j])))
                    << qPrintable(where) << ": " << qPrintable(controls[i]->objectName()) << " ("
                    << qPrintable(shownText(controls[i])) << ") overlaps "
                    << qPrintable(controls[j]->objectName()) << " (" << qPrintable(shownText(controls[j]))
                    << ")";
            }
            QString text = shownText(controls[i]);
            text.remove('&');
            if (text.isEmpty())
                continue;
            const QSize room = textRoom(controls[i]);
            EXPECT_LE(controls[i]->fontMetrics().horizontalAdvance(text), room.width())
                << qPrintable(where) << ": \"" << qPrintable(text) << "\" is cut";
            EXPECT_LE(controls[i]->fontMetrics().height(), room.height())
                << qPrintable(where) << ": \"" << qPrintable(text) << "\" is cut at the bottom";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, RibbonFitTest, ::testing::Values(1024, 1280, 1920),
    [](const auto& info) { return std::to_string(info.param) + "px"; });

TEST_F(MainWindowTest, CollapsedGroupOffersItsCommandsAndControls)
{
    makeMain();
    main->resize(600, 500);
    main->show();
    QApplication::processEvents();
    auto* home = static_cast<TRibbonPage*>(main->ribbon().widget(0));
    ASSERT_GT(home->collapsedCount(), 0);
    auto* view = main->ribbon().findChild<QToolButton*>("collapsedView");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->text(), "View");
    QStringList offered;
    for (QAction* action : view->menu()->actions())
        offered << action->text();
    EXPECT_TRUE(offered.contains(main->ribbon().button("capture")->text())) << qPrintable(offered.join(", "));

    // A drop-down panel of a hidden button opens under the group's button.
    auto* file = main->ribbon().findChild<QToolButton*>("collapsedFile");
    ASSERT_TRUE(file && file->isVisible());
    QWidget panel;
    panel.resize(100, 50); // small enough to open there on any screen
    main->ribbon().popupUnder("new", &panel);
    EXPECT_EQ(panel.pos(), file->mapToGlobal(QPoint(0, file->height())));
    panel.hide();

    // The search field goes into the menu with the group and comes back.
    auto* search = main->ribbon().findChild<QToolButton*>("collapsedQuick Search");
    ASSERT_NE(search, nullptr);
    QLineEdit* field = nullptr;
    for (QLineEdit* edit : main->ribbon().findChildren<QLineEdit*>()) {
        if (edit->placeholderText() == "Quick Search")
            field = edit;
    }
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(search->menu()->isAncestorOf(field));

    main->resize(1920, 500);
    QApplication::processEvents();
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(main->ribbon().button("capture")->isVisible());
    EXPECT_FALSE(search->menu()->isAncestorOf(field));
    EXPECT_TRUE(field->isVisible());
}
