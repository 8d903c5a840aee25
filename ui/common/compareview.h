#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QPlainTextEdit;

// Two versions of an item side by side, each line that differs marked, and
// one button per choice the caller offers.
struct TCompareRequest {
    QString title;
    QString leftCaption, rightCaption;
    QStringList leftLines, rightLines;
    QStringList choices;
};

// Shows the two versions and answers the index of the chosen button, or -1
// when the view was closed without a choice.
using TCompareFunction = std::function<int(const TCompareRequest& request)>;

// The read-only side-by-side view. Both sides scroll together.
class TfCompareView : public QDialog {
    Q_OBJECT
public:
    explicit TfCompareView(const TCompareRequest& request, QWidget* parent = nullptr);

    int choice() const { return fChoice; }
    QPlainTextEdit* leftView() const { return fLeft; }
    QPlainTextEdit* rightView() const { return fRight; }

    // Runs the view modally over `parent`.
    static int ask(const TCompareRequest& request, QWidget* parent);

private:
    QPlainTextEdit* fLeft = nullptr;
    QPlainTextEdit* fRight = nullptr;
    int fChoice = -1;
};
