#pragma once

#include <QPointer>
#include <QWidget>

// Gives the keyboard focus back, when it goes out of scope, to the widget
// that had it when it was made: a dialog or pop-up opened in between must
// not leave the next keystroke to whatever window the system activates
// after it. A widget that has gone meanwhile gets nothing.
class TFocusReturn {
public:
    TFocusReturn();
    ~TFocusReturn();
    TFocusReturn(const TFocusReturn&) = delete;
    TFocusReturn& operator=(const TFocusReturn&) = delete;

private:
    QPointer<QWidget> fWidget;
};
