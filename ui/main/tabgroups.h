#pragma once

#include <QObject>

class QFontMetrics;
class QSplitter;
class QTabWidget;
class QWidget;

// The centre of the main window: tabMain for the document windows and the
// second tab group beside it in a splitter (hidden at start).
class TTabGroups : public QObject {
    Q_OBJECT
public:
    explicit TTabGroups(QWidget* parent);

    QSplitter* centre() const { return fSplitter; }
    QTabWidget* tabMain() const { return fTabMain; }
    QTabWidget* tabSecond() const { return fTabSecond; }

    // Docks a document window as the last page of tabMain and shows it.
    void addDocument(QWidget* window, const QString& caption, const QString& hint);
    // "Open Second Tabgroup": shows the second group at half of
    // `availableWidth`, or hides it and moves its pages back to tabMain.
    void toggleSecond(int availableWidth);
    // Makes the window's page the current one of the group that holds it.
    void showDocument(QWidget* window);
    // Moves a page from tabMain to the second group (or back).
    void moveToOther(QWidget* window);
    bool secondShown() const;

    // A window title as its tab shows it: a long name elided in its middle,
    // the modified marker " *" always whole.
    static QString tabText(const QString& title, const QFontMetrics& metrics);

signals:
    // A tab's close button: the page got the focus; the window decides.
    void closeRequested(QWidget* window);
    void pageShown(QWidget* window);

private:
    void wire(QTabWidget* tabs);
    void setTitle(QTabWidget* tabs, QWidget* window);

    QSplitter* fSplitter = nullptr;
    QTabWidget* fTabMain = nullptr;
    QTabWidget* fTabSecond = nullptr;
};
