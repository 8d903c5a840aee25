#pragma once

#include <QString>

#include <functional>

class IEditorDialogs;
class IInteraction;
class TBasicMemo;
class TFindInfo;
struct TMemoPrintOptions;

// The text commands that the capture window and the help viewer share over
// their one text control.
namespace MemoTextCommands {

// Searches onwards from the caret, backwards when the direction is up,
// matching case and whole words as the options ask; selects the match.
bool find(TBasicMemo& memo, const TFindInfo& info);
// Replaces the next match, or every match; answers how many.
int replace(TBasicMemo& memo, const TFindInfo& info, bool all);

// Moves the caret to a line / column counted from 1; errors are ignored.
void goToLine(TBasicMemo& memo, int line);
void goToColumn(TBasicMemo& memo, int column);
// Asks "Line Number" / "Column Number" and moves there; 0 is refused with a
// message, an empty or cancelled answer does nothing.
void askGoTo(TBasicMemo& memo, IInteraction& ui, bool column);

// The font of the control: a name when not empty, a size when above 0.
void setFontName(TBasicMemo& memo, const QString& name);
void setFontSize(TBasicMemo& memo, int points);

// The commands with a number that a text window answers alike: the font
// size and going to a line. False for any other action.
bool numberCommand(TBasicMemo& memo, int action, int value);

// Prints the text on the printer the dialog gives (nothing when it is
// cancelled) and says how it went.
void print(TBasicMemo& memo, IInteraction& ui, IEditorDialogs& dialogs, const TMemoPrintOptions& options);

// Writes the text as a local file through the one safe writer: the old
// file is replaced only once the new text is whole on the disk, every line
// ending CR LF, in the 8-bit code page. False with the reason (naming the
// file) in `error`.
bool saveLocal(const QString& path, const QString& text, QString& error);
// How a window writes itself to a local file; false with the reason.
using TLocalWriter = std::function<bool(const QString& path, QString& error)>;
// Asks for the local file, starting from `path`, and writes it through
// `write`; a file that cannot be written is reported with the reason. False
// when the user cancelled or nothing was written.
bool askAndSaveLocal(IEditorDialogs& dialogs, IInteraction& ui, QString path, const TLocalWriter& write);

} // namespace MemoTextCommands
