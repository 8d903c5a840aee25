#pragma once

#include <QString>

// Value, sub-value and text marks as readers see them in text that cannot
// draw the editor's labelled blobs (the item preview, grid cells): each
// becomes its short label between angle quotes, "‹VM›", "‹SM›", "‹TM›",
// instead of the accented letter the mark's code stands for. For display
// only: the text that is saved keeps the marks themselves.
QString WithMarkLabels(const QString& text);
