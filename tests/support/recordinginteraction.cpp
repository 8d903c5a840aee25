/*
 * Test double for the interaction interface. Each call first appends what it was shown to a public
 * log list, then answers from the front of a queue the test filled beforehand. An empty queue
 * gives a default answer: Ok or Yes, -1, or false. A queued nullopt acts like the user cancelling.
 */
#include "recordinginteraction.h"

#include "promptentry.h"

void RecordingInteraction::showMessage(const QString& text)
{
    messages << text;
}

void RecordingInteraction::showError(const QString& text)
{
    // Errors also go into messages, so that list keeps the full order of everything shown.
    messages << text;
    errors << text;
}

IInteraction::Answer RecordingInteraction::askQuestion(const QString& text, Buttons buttons)
{
    questions << text;
    if (!answers.isEmpty())
        return answers.takeFirst();
    // Ok for either Ok-style button set, and Yes for any other set.
    return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
}

int RecordingInteraction::askChoice(const QString& text, const QStringList& choices)
{
    choiceQuestions << QStringList { text, choices.join('|') }.join('|');
    return choiceAnswers.isEmpty() ? -1 : choiceAnswers.takeFirst();
}

bool RecordingInteraction::inputQuery(const QString& caption, const QString& prompt, QString& value)
{
    inputs << caption + "|" + prompt;
    // The value is logged before it may be overwritten, so a test sees the text the box started
    // with.
    inputStarts << value;
    if (inputAnswers.isEmpty())
        return false;
    const auto next = inputAnswers.takeFirst();
    if (!next)
        return false;
    value = *next;
    return true;
}

bool RecordingInteraction::showPrompts(const QList<TPromptEntry*>& prompts, QStringList& values)
{
    // Copies the entries by value, so the log shows them as they were at the call, whatever
    // happens to the pointed-to entries later.
    QList<TPromptEntry> copy;
    for (const TPromptEntry* p : prompts)
        copy << *p;
    promptRounds << copy;
    if (promptAnswers.isEmpty())
        return false;
    const auto next = promptAnswers.takeFirst();
    if (!next)
        return false;
    values = *next;
    return true;
}
