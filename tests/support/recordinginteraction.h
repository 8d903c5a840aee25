#pragma once

#include "interaction.h"
#include "promptentry.h"

#include <QList>
#include <optional>
#include <QString>
#include <QStringList>

// Records every message, question and input box, and answers them from
// queues that a test fills beforehand (defaults when a queue is empty:
// Yes / Ok, inputs cancelled, prompts cancelled).
class RecordingInteraction : public IInteraction {
public:
    QStringList messages;                 // texts of showMessage and showError
    QStringList errors;                   // texts of showError only
    QStringList questions;                // texts of askQuestion
    QStringList inputs;                   // "caption|prompt" of inputQuery
    QStringList inputStarts; // the value each input box started with
    QList<QList<TPromptEntry>> promptRounds;  // copies of every prompt list shown
    QStringList choiceQuestions;          // "text|choice|choice..." of askChoice

    QList<Answer> answers;                // next answers to questions
    QList<std::optional<QString>> inputAnswers;  // nullopt = cancelled
    QList<std::optional<QStringList>> promptAnswers;  // nullopt = cancelled
    QList<int> choiceAnswers;             // next answers to askChoice (-1 = closed)

    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    Answer askQuestion(const QString& text, Buttons buttons) override;
    // Without a queued answer the question is closed (-1).
    int askChoice(const QString& text, const QStringList& choices) override;
    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;
    bool showPrompts(const QList<TPromptEntry*>& prompts, QStringList& values) override;
};
