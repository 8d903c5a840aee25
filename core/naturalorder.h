#pragma once

#include <QString>
#include <QStringList>

// Item ids in the order a person expects: runs of digits compare as numbers
// (1, 2, 10), the text between them as text, so that mixed ids such as
// INV9 and INV10 fall in place. Ids that read the same as numbers ("007" and
// "7") keep a fixed order by their plain text.
bool NaturalLess(const QString& a, const QString& b);

// The list sorted with NaturalLess.
QStringList NaturallySorted(QStringList names);
