#include "fmain.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Ostrel");
    QApplication::setApplicationName("Torvane");
    QApplication::setApplicationVersion(TORVANE_VERSION);
    TFMain window;
    window.show();
    if (!window.startUp())
        return 0;
    return app.exec();
}
