#include "commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

void describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription("A development environment for MultiValue database servers.\n"
                                     "Settings are read from torvane.ini in the current folder.");
}

} // namespace

namespace TCommandLine {

std::optional<int> answerBeforeStart(int argc, char* argv[])
{
    // A core application only: it reads the arguments without a display.
    int count = argc;
    QCoreApplication probe(count, argv);
    QCoreApplication::setApplicationName("Torvane");
    QCoreApplication::setApplicationVersion(TORVANE_VERSION);
    QCommandLineParser parser;
    describe(parser);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // Unknown options may still be the window system's: judged after it.
    parser.parse(QCoreApplication::arguments());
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

std::optional<int> refuseLeftovers(const QStringList& arguments)
{
    QCommandLineParser parser;
    describe(parser);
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
