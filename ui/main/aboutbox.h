#pragma once

#include <QDialog>

class QLabel;

// The About box: the product caption, the application title, the version
// (the same one the main window's caption shows), the legal notice, a link
// and a Close button. It is wide enough for its whole title to show in the
// title bar beside the window buttons.
class TfAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfAbout(QWidget* parent = nullptr);

    QLabel* lblVersion = nullptr;

    // The narrowest width at which the title bar shows the whole title.
    int widthForTitle() const;
};
