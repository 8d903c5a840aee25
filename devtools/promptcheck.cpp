/*
 * Checks the prompt dialog's answers against each prompt's data type and mandatory flag.
 * validatePrompts walks the prompts in order: check boxes become "1" or "0" and labels get an
 * empty answer. It stops at the first mandatory answer left empty, or the first non-empty answer
 * that promptAnswerFits rejects, and reports it through the interaction object by the prompt's
 * caption. The answers are written to values only once every prompt has passed.
 */
#include "promptcheck.h"

#include "conversionerror.h"
#include "interaction.h"
#include "internaldate.h"
#include "promptentry.h"

#include <QLocale>
#include <QTime>

namespace {

// These are the data type codes of the prompt definitions; 0 and any code not listed here take
// free text.
enum PromptType { ptWhole = 1, ptNumber = 2, ptDate = 3, ptTime = 4, ptCheckBox = 5, ptLabel = 6 };

bool isWholeNumber(const QString& text)
{
    bool ok = false;
    // The C locale is tried first, so plain digits always pass; the user's locale comes second and
    // may also accept its own grouped form.
    text.toLongLong(&ok);
    if (!ok)
        QLocale().toLongLong(text, &ok);
    return ok;
}

bool isNumber(const QString& text)
{
    bool ok = false;
    QLocale().toDouble(text, &ok);
    return ok;
}

bool isDate(const QString& text)
{
    try {
        // ParseDate may throw for text it cannot read; both a throw and an invalid date count as
        // no date.
        return ParseDate(text).isValid();
    } catch (const TConversionError&) {
        return false;
    }
}

bool isTime(const QString& text)
{
    const QLocale locale;
    for (QLocale::FormatType format : { QLocale::ShortFormat, QLocale::LongFormat }) {
        if (locale.toTime(text, format).isValid())
            return true;
    }
    // Hours and minutes on the 24-hour clock, with or without seconds.
    for (const char* format : { "H:mm", "H:mm:ss" }) {
        if (QTime::fromString(text, QLatin1String(format)).isValid())
            return true;
    }
    return false;
}

QString complaintFor(int dataType)
{
    switch (dataType) {
    case ptWhole:
        return QStringLiteral(" should be a whole number");
    case ptNumber:
        return QStringLiteral(" should be a nummber");
    case ptDate:
        return QStringLiteral(" should be a date");
    default:
        return QStringLiteral(" should be a time");
    }
}

// What the user sees above the field, without a trailing colon; the internal
// name only when the prompt has no caption.
QString captionOf(const TPromptEntry& prompt)
{
    QString caption = prompt.PromptText.trimmed();
    while (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    caption = caption.trimmed();
    return caption.isEmpty() ? prompt.PromptName : caption;
}

} // namespace

bool promptAnswerFits(int dataType, const QString& answer)
{
    switch (dataType) {
    case ptWhole:
        return isWholeNumber(answer);
    case ptNumber:
        return isNumber(answer);
    case ptDate:
        return isDate(answer);
    case ptTime:
        return isTime(answer);
    default:
        return true;
    }
}

bool validatePrompts(const QList<TPromptEntry*>& prompts, const QStringList& controlAnswers, IInteraction& ui,
    QStringList& values)
{
    QStringList answers;
    for (qsizetype i = 0; i < prompts.size(); ++i) {
        const TPromptEntry& prompt = *prompts.at(i);
        if (prompt.DataType == ptLabel) {
            answers.append(QString());
            continue;
        }
        // Only an exact "1" checks the box; anything else, a missing entry included, becomes "0".
        if (prompt.DataType == ptCheckBox) {
            answers.append(
                controlAnswers.value(i) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
            continue;
        }
        // value() gives an empty string when controlAnswers is shorter than prompts, so a missing
        // entry is handled as an empty answer.
        const QString answer = controlAnswers.value(i);
        if (prompt.Mandatory && answer.isEmpty()) {
            ui.showError(QStringLiteral("Please fill in \"") + captionOf(prompt)
                + QStringLiteral("\": it cannot be left empty."));
            return false;
        }
        if (!answer.isEmpty() && !promptAnswerFits(prompt.DataType, answer)) {
            ui.showError(captionOf(prompt) + complaintFor(prompt.DataType));
            return false;
        }
        answers.append(answer);
    }
    values = answers;
    return true;
}
