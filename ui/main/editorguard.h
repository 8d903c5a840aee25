#pragma once

#include <exception>
#include <utility>

// Every call into a document window goes through here: an exception raised
// inside the window is swallowed and the call answers `fallback`.
template <typename Call, typename Result = decltype(std::declval<Call>()())>
Result guardedCall(Call&& call, Result fallback = Result())
{
    try {
        return call();
    } catch (...) {
        return fallback;
    }
}
