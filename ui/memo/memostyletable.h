#pragma once

#include "textlook.h"

#include <QColor>
#include <QList>
#include <QObject>

// How one token looks, in the language engine's colour form.
struct TTokenLook {
    TColor fore = clBlack;
    TColor back = clWhite;
    TFontStyles fontStyle;

    bool operator==(const TTokenLook& other) const
    {
        return fore == other.fore && back == other.back && fontStyle == other.fontStyle;
    }
};

// The screen colour of an engine colour (red in the low byte); "none" gives
// the fallback.
QColor ColourOfTColor(TColor colour, const QColor& fallback);

// Hands out the editor style numbers for token looks. The two views of a
// split editor share one document, and the style numbers stored in it must
// mean the same look in both views, so both views' lexers draw their numbers
// from one table. Style 0 is plain black on white; numbers run up to 255,
// skipping the control's reserved 32..39. When every number is taken, new
// looks fall back to style 0.
class TMemoStyleTable : public QObject {
    Q_OBJECT
public:
    explicit TMemoStyleTable(QObject* parent = nullptr);

    // The style number of a look, allocating a new one when needed.
    int styleFor(const TTokenLook& look);

    // The look of a style number (plain for unknown numbers).
    TTokenLook lookOf(int style) const;

    // Every allocated style number, style 0 included.
    QList<int> styles() const;

signals:
    void styleAdded(int style);

private:
    QList<TTokenLook> fLooks; // index = position in the numbering below
    static int numberOfIndex(int index);
    static int indexOfNumber(int style);
};
