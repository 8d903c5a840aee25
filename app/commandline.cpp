/*
 * Reads the program's arguments in three passes that share one description of the options, made by
 * describe. answerBeforeStart runs on a bare core application before any window system exists, and
 * it answers help and version. After the GUI application has taken its own arguments,
 * refuseLeftovers rejects whatever remains. wantsSetupCheck then tells whether to run the setup
 * check instead of opening the window. Each pass builds its own parser, so the help text and the
 * accepted options are the same in every pass.
 */
#include "commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

// Built afresh wherever it is needed; wantsSetupCheck looks it up by this value, so every pass
// uses the same option name.
QCommandLineOption checkSetupOption()
{
    return QCommandLineOption("check-setup",
        "Print where the settings file and the shipped syntax definitions, templates and snippets "
        "are found, and exit: 1 when the definitions do not load or there are no templates. Needs "
        "a display (QT_QPA_PLATFORM=offscreen serves).");
}

void describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        "A development environment for MultiValue database servers.\n"
        "Settings are read from torvane.ini in the current folder when it is there, else from\n"
        "$XDG_CONFIG_HOME/torvane/torvane.ini (~/.config/torvane/torvane.ini).");
    parser.addOption(checkSetupOption());
}

} // namespace

namespace TCommandLine {

std::optional<int> answerBeforeStart(int argc, char* argv[])
{
    // A core application only: it reads the arguments without a display.
    int count = argc;
    // The application object takes the count by reference, and the copy leaves argc as it was. The
    // probe is destroyed on return, so main can then make its own QApplication.
    QCoreApplication probe(count, argv);
    QCoreApplication::setApplicationName("Torvane");
    QCoreApplication::setApplicationVersion(TORVANE_VERSION);
    QCommandLineParser parser;
    describe(parser);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // Unknown options may still be the window system's: judged after it.
    parser.parse(QCoreApplication::arguments());
    // Either help option prints the same text here.
    if (parser.isSet(help) || parser.isSet("help-all")) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("Torvane %s\n", TORVANE_VERSION);
        return 0;
    }
    return std::nullopt;
}

bool wantsSetupCheck(const QStringList& arguments)
{
    QCommandLineParser parser;
    describe(parser);
    parser.parse(arguments);
    // The result of parse is ignored: in main, refuseLeftovers has already refused any bad
    // argument before this runs.
    return parser.isSet(checkSetupOption());
}

std::optional<int> refuseLeftovers(const QStringList& arguments)
{
    QCommandLineParser parser;
    describe(parser);
    // Help and version are added only so they are not counted as unknown here; answerBeforeStart
    // has already answered them. For example, "torvane foo bar" prints Torvane takes no arguments,
    // but was given "foo bar". and returns 2.
    parser.addHelpOption();
    parser.addVersionOption();
    QString problem;
    if (!parser.parse(arguments))
        problem = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        problem = QString("Torvane takes no arguments, but was given \"%1\".")
                      .arg(parser.positionalArguments().join(' '));
    if (problem.isEmpty())
        return std::nullopt;
    std::fprintf(stderr, "%s\nTry \"torvane --help\".\n", qPrintable(problem));
    return 2;
}

} // namespace TCommandLine
