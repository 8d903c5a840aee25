#pragma once

#include <QString>

// Snippet text keeps its line breaks as CR LF. A snippet read from the file
// carries a lone CR at each break and text typed into a box carries a lone
// LF: both become CR LF here, and a CR LF stays as it is.
QString snippetWithCrLf(const QString& text);

// The snippet as one grid cell shows it: every line break a plain LF.
QString snippetDisplayText(const QString& text);
