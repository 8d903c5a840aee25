/*
 * Builds the select commands that list an account's files, for each database family and category.
 * UniVerse and OpenQM share the VOC selects and differ only in the id prefix that marks system
 * files and the suffix of compiled objects. UniData and D3 have their own texts. An empty result
 * tells the caller to answer without running any command.
 */
#include "filelistcommands.h"

namespace {

// F and Q entries in either case, matched on the first field of each VOC record.
const QString kVocAllFiles
    = QStringLiteral("SSELECT VOC WITH (F1 LIKE F... OR F1 LIKE f... OR F1 LIKE Q... OR F1 LIKE q...)");
const QString kVocPointers = QStringLiteral("SSELECT VOC WITH (F1 LIKE Q... OR F1 LIKE q...)");
const QString kVocFFiles = QStringLiteral("SSELECT VOC WITH (F1 LIKE F... OR F1 LIKE f...)");

const QString kUniDataFiles = QStringLiteral(
    "sselect VOC WITH F1 LIKE F... OR WITH F1 LIKE f... OR WITH F1 LIKE DIR... OR WITH F1 LIKE LD... "
    "OR WITH F1 LIKE ld...");
const QString kUniDataDirectories = QStringLiteral(
    "sselect VOC WITH F1 LIKE DIR... OR WITH F1 LIKE dir... OR WITH F1 LIKE LD... OR F1 LIKE ld...");

} // namespace

QString UniVerseFileListCommand(TFileListFlags Flags)
{
    switch (Flags) {
    case flAll:
        return kVocAllFiles;
    case flRegular:
        // Regular files are F entries whose ids do not start with "&"; flSystem keeps the ones
        // that do.
        return kVocFFiles + QStringLiteral(" AND WITH @ID UNLIKE \"&...\"");
    case flPointers:
        return kVocPointers;
    case flSystem:
        return kVocFFiles + QStringLiteral(" AND WITH @ID LIKE \"&...\"");
    case flSource:
        // Source files are VOC files whose id with ".O" appended names a VOC record with a
        // non-empty first field.
        return kVocAllFiles + QStringLiteral(" AND WITH EVAL \"XLATE('VOC',@ID:'.O',1,'X')\" <> \"\"");
    }
    return {};
}

QString OpenQMFileListCommand(TFileListFlags Flags)
{
    switch (Flags) {
    case flAll:
        return kVocAllFiles;
    case flRegular:
        // Same as UniVerse, but system ids start with "$" and compiled objects end in ".OUT".
        return kVocFFiles + QStringLiteral(" AND WITH @ID UNLIKE \"$...\"");
    case flPointers:
        return kVocPointers;
    case flSystem:
        return kVocFFiles + QStringLiteral(" AND WITH @ID LIKE \"$...\"");
    case flSource:
        return kVocAllFiles + QStringLiteral(" AND WITH EVAL \"XLATE('VOC',@ID:'.OUT',1,'X')\" <> \"\"");
    }
    return {};
}

QString UniDataFileListCommand(TFileListFlags Flags)
{
    switch (Flags) {
    case flAll:
    case flRegular:
        return kUniDataFiles;
    case flPointers:
        // UniData has no pointer list, so no command runs.
        return {};
    case flSystem:
        return kUniDataFiles + QStringLiteral(" AND WITH @ID LIKE \"_...\"");
    case flSource:
        return kUniDataDirectories + QStringLiteral(" AND WITH @ID UNLIKE \"_...\"");
    }
    return {};
}

QString D3FileListCommand(TFileListFlags Flags)
{
    switch (Flags) {
    case flAll:
        // D3 marks files with "D" and pointers with "Q" in attribute 1 of each MD entry.
        return QStringLiteral("SSELECT MD WITH *A1 = \"D]\" OR WITH *A1 = \"Q]\"");
    case flRegular:
        return QStringLiteral("SSELECT MD WITH *A1 = \"D]\"");
    case flPointers:
        return QStringLiteral("SSELECT MD WITH *A1 = \"Q]\"");
    case flSystem:
    case flSource:
        return {};
    }
    // A flag outside the enumeration also yields no command.
    return {};
}

QString JBaseMDFilesCommand() { return QStringLiteral("SSELECT MD WITH *A1 = \"F]\" OR WITH *A1 = \"Q]\""); }
QString JBaseDirectoriesCommand() { return QStringLiteral("SSELECT . WITH *A0 = \"[]D\""); }
QString JBasePointersCommand() { return QStringLiteral("SSELECT MD WITH *A1 = \"Q]\""); }
