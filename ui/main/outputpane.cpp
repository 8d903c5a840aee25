#include "outputpane.h"

#include "localfiles.h"

#include <QDate>
#include <QFileDialog>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>

TOutputPane::TOutputPane(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &TOutputPane::showMenu);
}

void TOutputPane::appendOutput(const QString& text)
{
    moveCursor(QTextCursor::End);
    if (!toPlainText().isEmpty())
        insertPlainText("\n");
    insertPlainText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) + "\n" + text);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

bool TOutputPane::saveTo(const QString& path) const { return WriteFileBytes(path, toPlainText().toLatin1()); }

void TOutputPane::saveAs()
{
    const QString path
        = QFileDialog::getSaveFileName(this, QString(), QString(), "Text Files (*.txt);;All Files (*.*)");
    if (!path.isEmpty())
        saveTo(path);
}

void TOutputPane::showMenu(const QPoint& pos)
{
    QMenu menu(this);
    menu.addAction("Clear", this, &QPlainTextEdit::clear);
    menu.addAction("Select All", this, &QPlainTextEdit::selectAll);
    menu.addAction("&Copy", this, &QPlainTextEdit::copy);
    menu.addAction("&Save", this, &TOutputPane::saveAs);
    menu.exec(mapToGlobal(pos));
}
