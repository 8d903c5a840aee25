#pragma once

struct TProgramPlaces;

// "torvane --check-setup": builds the main window as a start does, without
// showing it or connecting, and prints where it found its settings file,
// syntax definitions, templates, snippets, keyword reference and autosave
// folder. Answers the exit code: 0 when the definitions load and colour a
// line in the default language and templates are there, 1 otherwise, with
// each problem on standard error. Needs the application object.
namespace TSetupCheck {

int run(const TProgramPlaces& places);

} // namespace TSetupCheck
