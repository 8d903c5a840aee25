#pragma once

#include <QString>

// Which language an item opens with, and whether it is a program that can be
// compiled. The command files (VOC, and MD on the Pick families) hold
// stored commands and pointers, never programs: each of their items opens
// with the language of its type, the first word of field 1. Items of other
// files open that way only when their first field is one of the stored
// command types; everything else opens with the default language.

// The language names this chooses besides the default.
inline const QString ParagraphLanguageName = QStringLiteral("Paragraph");
inline const QString ProcLanguageName = QStringLiteral("PROC");
inline const QString DataLanguageName = QStringLiteral("Data");

// Paragraphs ("PA") and sentences ("S") open as "Paragraph", PROCs ("PQ",
// "PQN") as "PROC", menus ("M") as "Data"; any other item of a command file
// (file and remote pointers, verbs, keywords, ...) is data too.
QString ItemLanguageName(const QString& fileName, const QString& record, const QString& defaultLanguage);

// VOC or MD, in any case.
bool IsCommandFile(const QString& fileName);
