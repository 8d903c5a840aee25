#pragma once

#include "componenterror.h"

#include <utility>

// Gives a session WhenReady, WhenReadyWithFile and ReadWhenReady: one
// operation with the last error cleared, the connection (and the file handle)
// checked, and the component call guarded. The session keeps its reason in a
// QString FLastError, has IsReady() and IsReadyWithFile(int), and befriends
// this class.
template <typename Session> class TGuardedOperations {
protected:
    template <typename Step> bool WhenReady(Step&& step)
    {
        Session& s = self();
        return RunSessionStep(
            s.FLastError, [&s] { return s.IsReady(); }, std::forward<Step>(step));
    }

    template <typename Step> bool WhenReadyWithFile(int FL, Step&& step)
    {
        Session& s = self();
        return RunSessionStep(
            s.FLastError, [&s, FL] { return s.IsReadyWithFile(FL); }, std::forward<Step>(step));
    }

    // A read of an open file: as WhenReadyWithFile, but a record that is not
    // on the file answers false and leaves the last error empty.
    template <typename Step> bool ReadWhenReady(int FL, Step&& step)
    {
        return WhenReadyWithFile(FL, [&] { return MissingRecordAnswersFalse(step); });
    }

private:
    Session& self() { return static_cast<Session&>(*this); }
};
