/*
 * Turns the server's prompt definitions into entries, puts the answers back in the server's
 * layout, and can answer a round without showing the dialog. ParsePromptDefinitions reads each of
 * the six fields once, then takes value n of each field for prompt n. JoinPromptAnswers pairs
 * names and values by position. AnswerDescriptionOnly uses the check box and label codes 5 and 6
 * as the dialog does.
 */
#include "promptdefinitions.h"

#include "conversions.h"
#include "dynarray.h"

namespace {

enum DefinitionField { fdName = 1, fdText, fdMandatory, fdHint, fdDataType, fdList };

} // namespace

QList<TPromptEntry> ParsePromptDefinitions(const QString& definitions)
{
    const QString name = ExtractDyn(definitions, fdName);
    const QString text = ExtractDyn(definitions, fdText);
    const QString mandatory = ExtractDyn(definitions, fdMandatory);
    const QString hint = ExtractDyn(definitions, fdHint);
    const QString dataType = ExtractDyn(definitions, fdDataType);
    const QString list = ExtractDyn(definitions, fdList);

    QList<TPromptEntry> prompts;
    // The prompt count comes from the name field alone, so extra values in the other fields are
    // ignored.
    const int count = CountDelimited(name, ValueMark);
    for (int value = 1; value <= count; ++value) {
        TPromptEntry entry;
        entry.PromptName = ExtractDyn(name, 1, value);
        entry.PromptText = ExtractDyn(text, 1, value);
        entry.Mandatory = IsTrueText(ExtractDyn(mandatory, 1, value));
        entry.Hint = ExtractDyn(hint, 1, value);
        entry.DataType = IntOf(ExtractDyn(dataType, 1, value));
        entry.List = ExtractDyn(list, 1, value);
        prompts.append(entry);
    }
    return prompts;
}

QString JoinPromptAnswers(const QList<TPromptEntry>& prompts, const QStringList& values)
{
    QStringList names;
    QStringList answers;
    for (qsizetype i = 0; i < prompts.size(); ++i) {
        names.append(prompts.at(i).PromptName);
        // A missing value gives an empty answer, so the answer list always has one entry per
        // prompt.
        answers.append(values.value(i));
    }
    return names.join(ValueMark) + FieldMark + answers.join(ValueMark);
}

namespace {

bool AsksForADescription(const TPromptEntry& prompt)
{
    // Only free-text prompts (type 0) without choices qualify; "descri" matches both "description"
    // and "describe".
    if (prompt.DataType != 0 || !prompt.List.isEmpty())
        return false;
    return prompt.PromptName.contains(QStringLiteral("descri"), Qt::CaseInsensitive)
        || prompt.PromptText.contains(QStringLiteral("descri"), Qt::CaseInsensitive);
}

} // namespace

bool AnswerDescriptionOnly(
    const QList<TPromptEntry>& prompts, const QString& description, QStringList& values)
{
    QStringList answers;
    for (const TPromptEntry& prompt : prompts) {
        if (prompt.Mandatory && prompt.DataType != 6) {
            if (!AsksForADescription(prompt))
                return false;
            answers.append(description);
        } else {
            answers.append(prompt.DataType == 5 ? QStringLiteral("0") : QString());
        }
    }
    values = answers;
    return true;
}
