#pragma once

#include "editorlook.h"

#include <QColor>

// The light or dark set of colours the windows draw with. The syntax colours
// of the definition files are written for a light page; on a dark page each
// is drawn lighter (text) or darker (page) with its hue kept, and text is
// lifted until it stands out from its page as well as on the light set.
// Choosing dark on a light desktop (or light on a dark one) gives the whole
// program the matching palette, so that the output pane and the console
// follow too.
namespace ColourTheme {

// Takes the user's choice; follows the desktop's palette as the program
// found it at start for FollowDesktop. Answers whether the set is dark.
bool apply(TEditorLook::Theme choice);
bool isDark();

// A text colour and a page colour of the light set as the current set draws them.
QColor text(const QColor& lightText, const QColor& lightPage);
QColor page(const QColor& lightPage);

// How much a text colour stands out from its page (1 to 21, as the web's
// contrast ratio counts it).
double contrast(const QColor& a, const QColor& b);

} // namespace ColourTheme
