#pragma once

#include "linemessages.h"

#include <QList>
#include <QString>

class TCustomLanguage;

// The messages of a compiler listing that concern one item, as marks for
// the lines (from 0) of its text, read with the patterns of the item's
// language. A message that names no line goes on the last line (a missing
// final END, say). No language, or one without patterns: no marks.
QList<TLineMessage> compileMarksFor(const TCustomLanguage* language, const QString& listing,
    const QString& fileName, const QString& itemName, int lineCount);
