/*
 * A combo box that mirrors a TOutline. setOutline fills the list, followCaret selects the entry
 * for the caret line, and a user's choice emits jumpRequested with that entry's line. Changes made
 * in code run under a signal blocker, so they never reach the handlers as choices.
 */
#include "outlinebox.h"

#include <QSignalBlocker>

TOutlineBox::TOutlineBox(QWidget* parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("OutlineBox"));
    setPlaceholderText(QStringLiteral("(no label)"));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMinimumContentsLength(16);
    setFocusPolicy(Qt::ClickFocus);
    setToolTip(QStringLiteral("Labels and internal subroutines"));
    // The index is checked against the stored outline before its line is read.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < fOutline.entries().size())
            emit jumpRequested(fOutline.entries()[index].line);
    });
}

void TOutlineBox::setOutline(const TOutline& outline)
{
    // The list is rebuilt only when the entries differ; the selection is refreshed either way from
    // the last caret line.
    if (outline.entries() != fOutline.entries()) {
        const QSignalBlocker blocker(this);
        fOutline = outline;
        clear();
        for (const TOutlineEntry& entry : fOutline.entries())
            addItem(entry.subroutine ? entry.name + QStringLiteral("  (subroutine)") : entry.name);
    }
    followCaret(fCaretLine);
}

void TOutlineBox::followCaret(int line)
{
    fCaretLine = line;
    const int index = fOutline.entryForLine(line);
    if (index != currentIndex()) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
    }
}
