#pragma once

#include <QColor>
#include <QList>
#include <QObject>

// How one token looks: text colour, background and font style bits
// (TMemoFontStyle).
struct TTokenLook {
    QColor fore = Qt::black;
    QColor back = Qt::white;
    int fontStyle = 0;

    bool operator==(const TTokenLook& other) const = default;
};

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
    QList<TTokenLook> fLooks;  // index = position in the numbering below
    static int numberOfIndex(int index);
    static int indexOfNumber(int style);
};
