#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TPromptEntry;

// The one way in which code below the windows talks to the user: message
// boxes, questions, input boxes and the server's prompt dialog. The main
// window implements it with real dialogs; tests replace it with a recorder.
class IInteraction {
public:
    enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~IInteraction() = default;

    // A modal message that informs (the information icon).
    virtual void showMessage(const QString& text) = 0;

    // A modal message that reports a failure (the error icon). An
    // interaction without a look of its own for errors shows it as a message.
    virtual void showError(const QString& text) { showMessage(text); }

    // A modal question; answers which button closed it.
    virtual Answer askQuestion(const QString& text, Buttons buttons) = 0;

    // A modal question with buttons of its own, in the order given; answers
    // the index of the chosen one, or -1 when the question was closed
    // without a choice. An interaction that cannot offer such a question
    // answers -1, which every caller takes as "change nothing".
    virtual int askChoice(const QString& text, const QStringList& choices)
    {
        Q_UNUSED(text);
        Q_UNUSED(choices);
        return -1;
    }

    // A one-line input box; false when the user cancelled. `value` holds the
    // proposed text on entry and the typed text on exit.
    virtual bool inputQuery(const QString& caption, const QString& prompt, QString& value) = 0;

    // The server's prompt dialog (caption "Prompts"): one answer per prompt
    // in prompt order when the user confirmed with valid answers.
    virtual bool showPrompts(const QList<TPromptEntry*>& prompts, QStringList& values) = 0;
};
