#pragma once

#include <Qsci/qscilexercustom.h>

#include <QFont>
#include <QPointer>

class TBasicMemo;
class TMemoStyleTable;

// The control's styler: it colours the text line by line from the owner's
// two events (through ColourLine) and turns the UTF-16 segments into the
// control's UTF-8 styling runs. Style numbers come from a table that may be
// shared with the other view of the same document.
class TMemoLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    TMemoLexer(TBasicMemo* memo, TMemoStyleTable* table);

    const char* language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;

    void styleText(int start, int end) override;

    // Forgets the colouring of the whole text. Nothing is coloured now: the
    // control asks for the lines it shows when it paints them, and for the
    // rest when something needs them (printing, reading styles).
    void restyleAll();

    // Switches to another style table (the one of the view whose document
    // this control now shows).
    void setStyleTable(TMemoStyleTable* table);
    TMemoStyleTable* styleTable() const;

    // The font every style is drawn in (bold, italic... added per style).
    void setBaseFont(const QFont& font);
    QFont baseFont() const { return fBaseFont; }

    // Gives every style of the table its colours and font again (after the
    // colour theme changed).
    void applyAllStyles();

    // The characters words are made of (double-click, the word at the
    // caret, completion). The control keeps a pointer to this set from the
    // moment the lexer is set, so the set changes in place.
    const char* wordCharacters() const override { return fWordCharacters; }
    void setWordCharacters(const char* characters);

private:
    void applyStyle(int style);
    void styleLine(int line);
    QFont fontOfStyle(int style) const;

    TBasicMemo* fMemo;
    QPointer<TMemoStyleTable> fTable;
    QFont fBaseFont;
    char fWordCharacters[128] = "_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
};
