#pragma once

#include <QString>

// The rules of the command console that depend only on the command text.
namespace ConsoleCommands {

// Why a command cannot run in the console, naming the program's own way to
// do the same; empty when it can. Full-screen editors and menus would take a
// terminal the console does not have; commands that log off or move to
// another account would take the workbench's connection away.
QString Refusal(const QString& commandLine);

// A file or item name as the command processor reads it (QuotedCommandName,
// the one quoting of every command the program builds); empty when it
// cannot be written.
QString QuotedName(const QString& name);

// The command that runs a program with the family's run command (OpenQM,
// UniVerse, UniData and D3: RUN file item; jBASE: the catalogued program's
// name), `arguments` following it. False with the reason in `error` when a
// name cannot be written on a command line.
bool RunCommand(int dbType, const QString& fileName, const QString& itemName, const QString& arguments,
    QString& command, QString& error);

} // namespace ConsoleCommands
