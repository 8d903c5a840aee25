/*
 * Status-bar button that shows the connection state. It emits reconnectRequested only when clicked
 * while disconnected.
 */
#include "connectionindicator.h"

TConnectionIndicator::TConnectionIndicator(QWidget* parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("ConnectionIndicator"));
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Gives the button its disconnected text, tooltip and red style from the start.
    setConnected(false);
    connect(this, &QToolButton::clicked, this, [this] {
        if (!fConnected)
            emit reconnectRequested();
    });
}

void TConnectionIndicator::setConnected(bool connected)
{
    fConnected = connected;
    setText(connected ? QStringLiteral("Connected") : QStringLiteral("Disconnected"));
    setToolTip(connected ? QStringLiteral("The server answers")
                         : QStringLiteral("The server cannot be reached. Click to reconnect"));
    setStyleSheet(
        connected ? QString() : QStringLiteral("color: white; background: #c0392b; font-weight: bold"));
}
