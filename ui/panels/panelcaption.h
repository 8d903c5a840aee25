#pragma once

#include <QString>

class TPinnedForm;

// Sets a side panel's caption, its title label and, when the panel sits on a
// page of a tab group, that page's tab text.
void setPanelCaption(TPinnedForm* panel, const QString& caption);
