#pragma once

#include <QString>
#include <QStringList>

// The database type texts that the connection dialog offers, in their order:
// "Rocket UniVerse", "Rocket UniData", "Rocket D3", and "Ladybridge OpenQM"
// last when OpenQM is offered.
QStringList DatabaseTypeChoices(bool hasQM);

// The session family code of a database type text (0 UniVerse, 1 UniData,
// 2 jBASE, 3 D3, 4 OpenQM), worked out from the upper-cased text by
// substring tests in which a later hit overrides an earlier one.
int DatabaseFamilyOf(const QString& typeText);
