/*
 * Jumps to a definition, either on Ctrl+left-click in a watched control's viewport or when jump is
 * called directly. The click filter moves the caret to the clicked character and queues jump. jump
 * asks a TDefinitionFinder, which reads included items through the readItem action, and acts on
 * the kind found: a line in this text, an item, or a line in an item. An empty file name is
 * replaced by the window's own file before any action gets it.
 */
#include "definitionjump.h"

#include "basicmemo.h"
#include "definitionfinder.h"

#include <QMouseEvent>
#include <QTimer>

namespace {

// The finder takes the text as one string per line.
QStringList memoLines(const TBasicMemo& memo)
{
    QStringList lines;
    for (int i = 0; i < memo.lineCount(); ++i)
        lines << memo.lineText(i);
    return lines;
}

} // namespace

TDefinitionJump::TDefinitionJump(LanguageSource language, TDefinitionActions actions, QObject* parent)
    : QObject(parent)
    , fLanguage(std::move(language))
    , fActions(std::move(actions))
{
}

void TDefinitionJump::watch(TBasicMemo& memo) { memo.viewport()->installEventFilter(this); }

bool TDefinitionJump::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets every other event, and any click while no language is set, go on to the
    // control.
    if (event->type() != QEvent::MouseButtonPress || !fLanguage())
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !(mouse->modifiers() & Qt::ControlModifier))
        return false;
    // The filter sits on the viewport, so the control is the watched object's parent.
    auto* memo = qobject_cast<TBasicMemo*>(watched->parent());
    if (!memo)
        return false;
    const QPoint at = mouse->position().toPoint();
    // Maps the pixel to a text position; this variant returns -1 when the point is not close to a
    // character, and the click is then left to the control.
    const long position = memo->SendScintilla(
        QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(at.x()), long(at.y()));
    if (position < 0)
        return false;
    int line = 0, column = 0;
    memo->lineColumnOf(int(position), line, column);
    memo->setCaret(line, column);
    memo->setFocus();
    // Out of the mouse handling: the jump may open another window.
    QTimer::singleShot(0, memo, [this, memo] { jump(*memo); });
    // The press is consumed, so the control neither moves the caret again nor starts a selection.
    return true;
}

bool TDefinitionJump::jump(TBasicMemo& memo)
{
    const TCustomLanguage* language = fLanguage();
    if (!language)
        return false;
    const TDefinitionFinder finder(
        *language, [this](const QString& fileName, const QString& itemName, QStringList& lines) {
            // With no readItem action, every included item is unreadable.
            return fActions.readItem && fActions.readItem(fileOrOwn(fileName), itemName, lines);
        });
    const TDefinition found = finder.find(memoLines(memo), memo.CurY(), memo.CurX());
    switch (found.kind) {
    case TDefinition::Line:
        memo.setCaret(found.line, 0);
        memo.ensureLineVisible(found.line);
        return true;
    case TDefinition::Item: {
        // A CALL goes where the account's catalog sends it, else to the item
        // of that name in the own file.
        QString fileName, itemName;
        // Falls back to the found file (or the own file) and name when this is not a CALL, no
        // catalog lookup is set, or the catalog names nothing.
        if (!found.call || !fActions.calledItem || !fActions.calledItem(found.itemName, fileName, itemName)) {
            fileName = fileOrOwn(found.fileName);
            itemName = found.itemName;
        }
        if (fActions.openItem)
            fActions.openItem(fileName, itemName);
        return true;
    }
    case TDefinition::ItemLine:
        if (fActions.openItemAtLine)
            fActions.openItemAtLine(fileOrOwn(found.fileName), found.itemName, found.line);
        return true;
    // Only None returns false; the other kinds return true even when their action is unset.
    case TDefinition::None:
        break;
    }
    return false;
}

QString TDefinitionJump::fileOrOwn(const QString& fileName) const
{
    // An empty name with no ownFile action stays empty.
    return fileName.isEmpty() && fActions.ownFile ? fActions.ownFile() : fileName;
}
