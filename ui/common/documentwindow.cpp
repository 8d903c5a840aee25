/*
 * Implements the shared base of document windows. It raises activation from focus, clicks and
 * window activation, and keeps the modified marker on the title however the title was set. It
 * makes fallbacks for interaction and dialogs on first need, and lets a close ask canClose once.
 * The save helpers only route the window's names, record and paths to the interaction, dialogs and
 * manager; the derived window supplies what is written or printed.
 */
#include "documentwindow.h"

#include "devmanager.h"
#include "editordialogs.h"
#include "interaction.h"
#include "memotextcommands.h"
#include "saveundername.h"
#include "uiinteraction.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPrinter>

TDocumentWindow::TDocumentWindow(QWidget* parent)
    : QWidget(parent)
{
    // Closing deletes the window, so the destructor and its OnCloseEditor run on every accepted
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
}

TDocumentWindow::~TDocumentWindow()
{
    if (OnCloseEditor)
        OnCloseEditor(this, this);
}

void TDocumentWindow::watchForActivation(QWidget* control) { control->installEventFilter(this); }

void TDocumentWindow::raiseActivate()
{
    if (OnActivateEditor)
        OnActivateEditor(this, this);
}

IInteraction& TDocumentWindow::interaction()
{
    // The given interaction comes first, then the manager's main form, then an own message-box
    // interaction made on first need and kept.
    if (fInteraction)
        return *fInteraction;
    if (Manager && Manager->MainForm())
        return *Manager->MainForm();
    if (!fOwnInteraction)
        fOwnInteraction = std::make_unique<TUiInteraction>(this);
    return *fOwnInteraction;
}

IEditorDialogs& TDocumentWindow::dialogs()
{
    if (fDialogs)
        return *fDialogs;
    // Made once, on first use, with whatever interaction() answers at that moment.
    if (!fOwnDialogs)
        fOwnDialogs = std::make_unique<TStandardEditorDialogs>(this, interaction());
    return *fOwnDialogs;
}

bool TDocumentWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
        raiseActivate();
    // The event is not consumed, so the control still gets its focus or click.
    return QWidget::eventFilter(watched, event);
}

void TDocumentWindow::setModified(bool modified)
{
    fModified = modified;
    // Re-applies the stored title so that the marker appears or goes.
    setDocumentTitle(fTitle);
}

void TDocumentWindow::setDocumentTitle(const QString& title)
{
    fTitle = title;
    const QString shown = fModified ? title + ModifiedMarker : title;
    // Skipped when unchanged, so no needless WindowTitleChange event reaches changeEvent.
    if (shown != windowTitle())
        setWindowTitle(shown);
}

bool TDocumentWindow::askToSaveChanges(const QString& question, const std::function<bool()>& save)
{
    if (!fModified)
        return true;
    switch (interaction().askQuestion(question, IInteraction::Buttons::YesNoCancel)) {
    case IInteraction::Answer::Yes:
        return save();
    case IInteraction::Answer::No:
        return true;
    // Cancel, or any other answer, keeps the window open.
    default:
        return false;
    }
}

bool TDocumentWindow::askNameAndSaveAs(const QString& fileName, const QString& itemName,
    const std::function<bool(const QString& fileName, const QString& itemName)>& saveAs)
{
    QString file = fileName;
    QString item = itemName;
    if (!dialogs().askItemName(true, file, item))
        return false;
    return saveAs(file, item);
}

bool TDocumentWindow::saveUnderNewName(int& fileNo, QString& fileName, QString& itemName,
    const QString& newFileName, const QString& newItemName, QString& record)
{
    return SaveUnderNewName(
        Manager, interaction(), fileNo, fileName, itemName, newFileName, newItemName, record);
}

bool TDocumentWindow::askAndSaveLocal(
    const QString& path, const std::function<bool(const QString& path, QString& error)>& write)
{
    return MemoTextCommands::askAndSaveLocal(dialogs(), interaction(), path, write);
}

void TDocumentWindow::printWithDialog(const std::function<bool(QPrinter& printer)>& printTo)
{
    QPrinter printer;
    // A cancelled printer dialog stays silent; only a print that failed is reported.
    if (dialogs().askPrinter(printer) && !printTo(printer))
        interaction().showError(QStringLiteral("Error printing document the printer failed"));
}

void TDocumentWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange) {
        // A title given from outside names the document; the marker follows the state.
        const QString shown = fModified ? fTitle + ModifiedMarker : fTitle;
        if (windowTitle() != shown) {
            QString title = windowTitle();
            if (title.endsWith(ModifiedMarker))
                title.chop(ModifiedMarker.size());
            setDocumentTitle(title);
        }
        return;
    }
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        raiseActivate();
}

void TDocumentWindow::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    raiseActivate();
}

void TDocumentWindow::closeAfterAgreeing()
{
    // Set before close so that closeEvent does not call canClose a second time.
    fCloseAgreed = true;
    close();
}

void TDocumentWindow::closeEvent(QCloseEvent* event)
{
    if (!fCloseAgreed && !canClose()) {
        event->ignore();
        return;
    }
    // Stays true, so a close that was accepted is not questioned again.
    fCloseAgreed = true;
    event->accept();
}
