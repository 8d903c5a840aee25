#pragma once

#include <QString>

// One value the server asks for before it performs an operation. Plain data:
// the parsing of prompt definitions and the checks of the answers live with
// the development services, the dialog with the windows.
class TPromptEntry {
public:
    QString PromptName;  // sent back with the answer; names the prompt in messages
    QString PromptText;  // the label above the input
    bool Mandatory = false;
    QString Hint;
    int DataType = 0;    // 1 whole number, 2 number, 3 date, 4 time, 5 check box, 6 label only
    QString List;        // comma-separated choices; empty for free input
};
