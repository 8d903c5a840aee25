#include "outputpane.h"

#include "dynarray.h"
#include "localfiles.h"

#include <QFileDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTime>

TOutputPane::TOutputPane(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // Messages are a record of what happened: they can be read, selected and
    // copied, never typed over, so that the lines that double-clicks find
    // stay where they were written.
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &TOutputPane::showMenu);
}

void TOutputPane::appendOutput(const QString& given)
{
    QString text = given;
    text.replace(FieldMark, u'\n'); // field marks end lines here as everywhere text is shown
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1); // a listing's closing line break would leave an empty line behind
    moveCursor(QTextCursor::End);
    const bool empty = toPlainText().isEmpty();
    const int firstLine = empty ? 0 : blockCount();
    if (!empty)
        insertPlainText("\n");
    insertPlainText(MessageTimePrefix(QTime::currentTime()) + text);
    noteMessages(text, firstLine);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QString MessageTimePrefix(const QTime& time) { return time.toString(QStringLiteral("hh:mm:ss")) + "  "; }

// The listing's lines become the pane's lines from firstLine on: CR LF, LF
// and field marks each end one.
void TOutputPane::noteMessages(const QString& text, int firstLine)
{
    for (const TCompileMessageReader& reader : fReaders) {
        for (const TCompileMessage& message : reader.read(text, QString(), QString())) {
            if (!message.item.isEmpty() && message.listingLine >= 0
                && !fMessages.contains(firstLine + message.listingLine))
                fMessages.insert(firstLine + message.listingLine, message);
        }
    }
}

std::optional<TCompileMessage> TOutputPane::messageAt(int line) const
{
    const auto found = fMessages.constFind(line);
    return found == fMessages.cend() ? std::nullopt : std::optional(*found);
}

void TOutputPane::clearOutput()
{
    clear();
    fMessages.clear();
}

void TOutputPane::mouseDoubleClickEvent(QMouseEvent* event)
{
    const std::optional<TCompileMessage> message = messageAt(cursorForPosition(event->pos()).blockNumber());
    if (!message) {
        QPlainTextEdit::mouseDoubleClickEvent(event);
        return;
    }
    emit openMessage(message->file, message->item, message->line, message->subLine, message->message);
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
    menu.addAction("Clear", this, &TOutputPane::clearOutput);
    menu.addAction("Select All", this, &QPlainTextEdit::selectAll);
    menu.addAction("&Copy", this, &QPlainTextEdit::copy);
    menu.addAction("&Save", this, &TOutputPane::saveAs);
    menu.exec(mapToGlobal(pos));
}
