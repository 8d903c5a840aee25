#pragma once

#include <QStringList>

class TPromptEntry;

// Which input control the prompt dialog builds for an entry: a check box for
// type 5, only the label for type 6, otherwise an editable drop-down list
// when the entry has choices, else a one-line text box.
enum TPromptControl { pcTextBox, pcChoice, pcCheckBox, pcLabelOnly };

TPromptControl PromptControlOf(const TPromptEntry& prompt);

// The choices of an entry's comma-separated list, in order; empty when the
// list is empty.
QStringList PromptChoices(const TPromptEntry& prompt);
