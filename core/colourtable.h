#pragma once

#include <QString>

// One row of the colour-name table: a lower-case name without blanks and its
// red, green and blue parts.
struct TColourRow {
    const char* name;
    unsigned char red;
    unsigned char green;
    unsigned char blue;
};

// The basic colour names first, then the X11 names grouped by hue; searched
// in order, the first equal name wins (so "green" is the basic 0,128,0).
extern const TColourRow ColourTable[];
extern const int ColourTableSize;

// A colour value: red + green * 256 + blue * 65536.
int ColourValue(int red, int green, int blue);

// "#RRGGBB" or a colour name (any case). Raises TConversionError "Not matching
// colour name found" for an unknown name.
int ColourOf(const QString& text);
