/*
 * Passes console commands to a TCustomSession once they pass the refusal check. start uses
 * step-by-step BeginCommand when the session can answer prompts, and otherwise uses Execute in one
 * go. answer and stop act on the command that waits. fTerminalAsked makes the wide-terminal
 * request once per session, and setSession resets it.
 */
#include "consolerunner.h"

#include "consolecommands.h"

namespace {

const QString kNotConnected = QStringLiteral("Not connected");

} // namespace

TConsoleRunner::TConsoleRunner(TCustomSession* session)
    : fSession(session)
{
}

void TConsoleRunner::setSession(TCustomSession* session)
{
    fSession = session;
    fTerminalAsked = false;
}

bool TConsoleRunner::failed(QString& error) const
{
    // Always returns false, so callers can write `call || failed(error)`. It falls back to a
    // generic message when the session left no error.
    error = fSession ? fSession->GetLastError() : kNotConnected;
    if (error.isEmpty())
        error = QStringLiteral("The command could not be run");
    return false;
}

bool TConsoleRunner::stepByStep(QString& reason) const
{
    if (!fSession) {
        reason = kNotConnected;
        return false;
    }
    return fSession->CanAnswerPrompts(reason);
}

bool TConsoleRunner::start(const QString& commandLine, TCommandStep& step, QString& error)
{
    // Clearing the step first means a refused or failed start hands back no earlier output.
    step = TCommandStep();
    error = ConsoleCommands::Refusal(commandLine);
    if (!error.isEmpty())
        return false;
    if (!fSession)
        return failed(error);
    if (!fTerminalAsked) {
        fTerminalAsked = true;
        fSession->UseWideTerminal(); // a family or server that cannot keeps its own terminal
    }
    QString reason;
    if (fSession->CanAnswerPrompts(reason))
        return fSession->BeginCommand(commandLine, step) || failed(error);
    return fSession->Execute(commandLine, step.Output) || failed(error);
}

bool TConsoleRunner::answer(const QString& text, TCommandStep& step, QString& error)
{
    step = TCommandStep();
    if (!fSession)
        return failed(error);
    return fSession->RespondToCommand(text, step) || failed(error);
}

bool TConsoleRunner::stop(TCommandStep& step, QString& error)
{
    step = TCommandStep();
    if (!fSession)
        return failed(error);
    // With no command waiting, stop succeeds without calling the session.
    if (!fSession->CommandWaiting())
        return true;
    return fSession->EndCommand(step) || failed(error);
}

bool TConsoleRunner::waiting() const { return fSession && fSession->CommandWaiting(); }
