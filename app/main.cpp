/*
 * Starts the editor. Help and version are answered before any window system exists, leftover
 * arguments are refused once QApplication has taken its own, the setup check runs instead of the
 * window when asked for, and otherwise the main window opens and the event loop runs.
 */
#include "commandicons.h"
#include "commandline.h"
#include "fmain.h"
#include "programplaces.h"
#include "quitsignals.h"
#include "setupcheck.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    if (const std::optional<int> answered = TCommandLine::answerBeforeStart(argc, argv))
        return *answered;
    // Made only after the probe application from answerBeforeStart is gone, since only one
    // application object may exist at a time.
    QApplication app(argc, argv);
    if (const std::optional<int> refused = TCommandLine::refuseLeftovers(QApplication::arguments()))
        return *refused;
    QApplication::setOrganizationName("Ostrel");
    QApplication::setApplicationName("Torvane");
    QApplication::setApplicationVersion(TORVANE_VERSION);
    QApplication::setWindowIcon(applicationIcon());
    QApplication::setDesktopFileName(TORVANE_APP_ID);
    const TProgramPlaces places = TProgramPlaces::ofThisProgram();
    // The setup check builds its own window, so it returns before this window is made.
    if (TCommandLine::wantsSetupCheck(QApplication::arguments()))
        return TSetupCheck::run(places);
    TFMain window(nullptr, nullptr, places);
    // Logout and shutdown: the changed documents are kept as autosave
    // copies, nothing is asked, and the next start offers them back.
    TQuitSignals quitSignals;
    QObject::connect(&quitSignals, &TQuitSignals::received, &window, &TFMain::endSession);
    window.show();
    // When start-up fails, the program ends with 0 without entering the event loop.
    if (!window.startUp())
        return 0;
    return app.exec();
}
