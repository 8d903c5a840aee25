#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The small rules of the source editor window that depend on nothing but
// text, kept apart so that they can be checked on their own.
namespace EditorTexts {

// The caption label: the local file's name when there is a local path, else
// the file name and the item name; " (language)" follows when a language is
// set.
QString CaptionLabel(
    const QString& localPath, const QString& fileName, const QString& itemName, const QString& languageName);

// The tab text: the item name (the local file's name when there is no item
// name), with " *" while modified.
QString WindowCaption(const QString& localPath, const QString& itemName, bool modified);

// A build or catalog command: every "%f" becomes the file name and every
// "%i" the item name (case-sensitive), each quoted when it is not a plain
// word (QuotedCommandName). No answer when a name the command needs cannot
// be given in a command.
std::optional<QString> ExpandCommand(
    const QString& command, const QString& fileName, const QString& itemName);

// Find-all: "n: line" for every line (numbered from 1) that contains the
// text, compared in upper case unless matchCase.
QStringList FindAllLines(const QStringList& lines, const QString& text, bool matchCase);

// The column at which value n (from 1) of a line starts, values being
// separated by value marks; -1 when the line has fewer values.
int ValueColumn(const QString& line, int n);

// Bookmark navigation over lines 0..lineCount-1. Next starts after the caret
// line (at the top when the caret is on one of the last two lines) and looks
// down to the second-to-last line; previous looks up from two lines above
// the caret to the first line, and nothing with the caret on one of the
// first three lines. -1 when none is found.
int NextBookmarkLine(int caretLine, int lineCount, const std::function<bool(int)>& isBookmarked);
int PreviousBookmarkLine(int caretLine, const std::function<bool(int)>& isBookmarked);

// A local copy's bytes: the text with every line ending CR LF, in the 8-bit
// code page.
QByteArray LocalFileBytes(const QString& text);

// Text inserted at `column` of a line: every line after the first starts
// at that column too (blank lines stay empty), so that a several-line snippet
// or data item keeps its shape where it lands. Lines end in CR LF.
QString IndentedForInsertion(const QString& text, int column);

} // namespace EditorTexts
