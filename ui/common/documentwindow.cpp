#include "documentwindow.h"

#include "devmanager.h"
#include "editordialogs.h"
#include "uiinteraction.h"

#include <QCloseEvent>
#include <QEvent>

TDocumentWindow::TDocumentWindow(QWidget* parent)
    : QWidget(parent)
{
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
    if (!fOwnDialogs)
        fOwnDialogs = std::make_unique<TStandardEditorDialogs>(this, interaction());
    return *fOwnDialogs;
}

bool TDocumentWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
        raiseActivate();
    return QWidget::eventFilter(watched, event);
}

void TDocumentWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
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
    fCloseAgreed = true;
    close();
}

void TDocumentWindow::closeEvent(QCloseEvent* event)
{
    if (!fCloseAgreed && !canClose()) {
        event->ignore();
        return;
    }
    fCloseAgreed = true;
    event->accept();
}
