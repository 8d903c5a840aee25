/*
 * Gets the password for a server run: first from TORVANE_PASSWORD, else by prompting on stderr and
 * reading one line from stdin while HiddenInput keeps echo off.
 */
#include "lintpassword.h"

#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

// Echo off for as long as it lives.
class HiddenInput {
public:
    HiddenInput()
    {
        // When stdin is no terminal, tcgetattr fails and the terminal is neither changed nor
        // restored.
        fHidden = tcgetattr(STDIN_FILENO, &fSaved) == 0;
        if (fHidden) {
            termios quiet = fSaved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            // TCSAFLUSH also discards input typed before the prompt.
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
    }
    ~HiddenInput()
    {
        if (fHidden)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &fSaved);
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

private:
    termios fSaved {};
    bool fHidden = false;
};

} // namespace

std::optional<QString> lintPassword()
{
    // A variable that is set but empty gives an empty password, not a prompt.
    if (qEnvironmentVariableIsSet("TORVANE_PASSWORD"))
        return qEnvironmentVariable("TORVANE_PASSWORD");
    if (!isatty(STDIN_FILENO))
        return std::nullopt;
    std::fputs("Password: ", stderr);
    std::fflush(stderr);
    std::string typed;
    {
        const HiddenInput hidden;
        if (!std::getline(std::cin, typed))
            return std::nullopt;
    }
    // Echo was off, so the Enter key did not move the line; this newline does.
    std::fputs("\n", stderr);
    return QString::fromLocal8Bit(typed.c_str());
}
