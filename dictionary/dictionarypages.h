#pragma once

#include "dictionaryitem.h"

#include <QStringList>

// The four pages of the dictionary editor, in save order, and how an item of
// each kind is laid out as one row of cells (the first cell is always the id).
enum TDictPage { dpData, dpCalc, dpLegacy, dpPhrases };
inline constexpr int DictPageCount = 4;

QString DictPageCaption(TDictPage page);
QStringList DictPageHeadings(TDictPage page);
TDictType DictTypeOfPage(TDictPage page);
// The page that shows items of that kind; false for kinds shown nowhere.
bool DictPageOfType(TDictType type, TDictPage& page);

// The row of cells for an item.
QStringList DictRowOf(const TDictionaryItem& item, TDictPage page);
// Sets the item's kind from the page and its properties from the cells;
// numbers are read leniently, as the server's are.
void ApplyDictRow(TDictionaryItem& item, TDictPage page, const QStringList& cells);
