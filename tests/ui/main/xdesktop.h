#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A virtual X display (Xvfb, 1024 x 768) on which a program is run and
// typed at with xdotool, as a user at the keyboard would. Tests skip when
// either tool is missing.
class XDesktop {
public:
    ~XDesktop();
    static bool toolsPresent();
    // False when the display could not be started.
    bool start();
    QString display() const { return QStringLiteral(":") + QString::number(fNumber); }

    // The id of the first visible window whose title matches the regular
    // expression, waiting for it up to `waitMs`; empty when none came.
    QString waitForWindow(const QString& title, int waitMs = 30000) const;
    // Whether such a window is shown now.
    bool hasWindow(const QString& title) const;
    // Gives the window the keyboard.
    bool focus(const QString& window) const;
    // Keys such as "Return", "alt+n", "Down", typed at the focused window.
    bool keys(const QStringList& keys) const;
    bool type(const QString& text) const;

private:
    bool xdotool(const QStringList& arguments, QString* output = nullptr, int waitMs = 30000) const;

    QProcess fServer;
    int fNumber = 0;
};
