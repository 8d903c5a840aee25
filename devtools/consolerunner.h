#pragma once

#include "customsession.h"

#include <QString>

// Runs the console's commands on a session. Where the family hands over a
// command's prompts one at a time the command runs step by step, each prompt
// answered by the next line typed; elsewhere it runs in one go (a UniObjects
// command then asks its prompts in its own input box). The first command
// asks the server for a wide terminal without page breaks.
class TConsoleRunner {
public:
    explicit TConsoleRunner(TCustomSession* session = nullptr);
    // A new session (after a reconnect) is asked for the wide terminal again.
    void setSession(TCustomSession* session);
    TCustomSession* session() const { return fSession; }

    // Starts a command; false when it was refused or failed, with the reason
    // in `error`.
    bool start(const QString& commandLine, TCommandStep& step, QString& error);
    // Answers the prompt the command waits at.
    bool answer(const QString& text, TCommandStep& step, QString& error);
    // Ends the command that waits for input; true when none does.
    bool stop(TCommandStep& step, QString& error);

    bool waiting() const;
    // Whether commands run step by step on this session; else `reason` says why not.
    bool stepByStep(QString& reason) const;

private:
    bool failed(QString& error) const;

    TCustomSession* fSession = nullptr;
    bool fTerminalAsked = false;
};
