#pragma once

#include <QString>

// The question a document window asks before it closes with unsaved
// changes: "<file> <item> has been modified. Do you wish to save changes?",
// or, for an item without a name yet, "New item has not been saved. Do you
// wish to save changes?".
QString SaveChangesQuestion(const QString& fileName, const QString& itemName);
