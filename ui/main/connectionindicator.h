#pragma once

#include <QToolButton>

// The status-bar field that shows whether the session still reaches the
// server. Clicking it while disconnected asks to reconnect.
class TConnectionIndicator : public QToolButton {
    Q_OBJECT
public:
    explicit TConnectionIndicator(QWidget* parent = nullptr);

    bool isConnected() const { return fConnected; }
    void setConnected(bool connected);

signals:
    void reconnectRequested();

private:
    bool fConnected = false;
};
