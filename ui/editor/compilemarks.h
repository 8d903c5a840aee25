#pragma once

#include "linemessages.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TCustomLanguage;
struct TCompileMessage;

// The messages of a compiler listing that concern one item, as marks for
// the lines (from 0) of its text, read with the patterns of the item's
// language. A message that names no line goes on the last line (a missing
// final END, say). An error inside an included item marks the line of the
// include, and its text names the included item and its line there. No
// language, or one without patterns: no marks.
QList<TLineMessage> compileMarksFor(const TCustomLanguage* language, const QString& listing,
    const QString& fileName, const QString& itemName, const QStringList& lines);

// The item that the include on a line (from 1) of a program names; a bare
// item name is in the program's own file. None when the line includes
// nothing.
struct TIncludedItem {
    QString fileName;
    QString itemName;
};
std::optional<TIncludedItem> includedItemAt(
    const TCustomLanguage* language, const QStringList& lines, int line, const QString& programFile);

// The text of a mark for an error inside an included item:
// "In INCLUDES CUST.EQU, line 3: Misformed EQUATE".
QString includedMessageText(const TIncludedItem& included, int subLine, const QString& message);
