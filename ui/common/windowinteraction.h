#pragma once

#include <memory>

class IInteraction;
class QWidget;
class TDevManager;
class TUiInteraction;

// Where a document window's messages and questions go: the interaction it
// was given, else the development manager's, else standard message boxes
// over the window.
class TWindowInteraction {
public:
    explicit TWindowInteraction(QWidget* owner);
    ~TWindowInteraction();

    void set(IInteraction* given) { fGiven = given; }
    IInteraction& get(TDevManager* manager);

private:
    QWidget* fOwner;
    IInteraction* fGiven = nullptr;
    std::unique_ptr<TUiInteraction> fOwn;
};
