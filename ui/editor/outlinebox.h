#pragma once

#include "outline.h"

#include <QComboBox>

// The drop-down above the text that lists the labels and internal
// subroutines of the program, shows the one the caret is in, and asks to jump
// to the one chosen.
class TOutlineBox : public QComboBox {
    Q_OBJECT
public:
    explicit TOutlineBox(QWidget* parent = nullptr);

    // Replaces the entries; keeps showing the caret's entry.
    void setOutline(const TOutline& outline);
    // Shows the entry the caret line belongs to (none above the first).
    void followCaret(int line);
    const TOutline& outline() const { return fOutline; }

signals:
    // The user chose an entry: the line it starts, from 0.
    void jumpRequested(int line);

private:
    TOutline fOutline;
    int fCaretLine = 0;
};
