/*
 * Chooses a prompt entry's control from its data type and choice list, and splits that list on
 * commas without trimming, so "A, B" gives "A" and " B".
 */
#include "promptcontrols.h"

#include "promptentry.h"

namespace {

enum PromptType { ptCheckBox = 5, ptLabel = 6 };

} // namespace

TPromptControl PromptControlOf(const TPromptEntry& prompt)
{
    switch (prompt.DataType) {
    case ptCheckBox:
        return pcCheckBox;
    case ptLabel:
        return pcLabelOnly;
    default:
        return prompt.List.isEmpty() ? pcTextBox : pcChoice;
    }
}

QStringList PromptChoices(const TPromptEntry& prompt)
{
    if (prompt.List.isEmpty())
        return {};
    return prompt.List.split(QLatin1Char(','));
}
