/*
 * Keeps two lists of places: moved records the start of a jump and clears the forward list, while
 * back and forward each push the current place onto one list and take the last entry of the other.
 */
#include "navigationhistory.h"

#include <cstdlib>

void TNavigationHistory::push(QList<TNavigationPlace>& places, const TNavigationPlace& place)
{
    if (!places.isEmpty() && places.last() == place)
        return;
    places.append(place);
    if (places.size() > Limit)
        places.removeFirst();
}

void TNavigationHistory::moved(const TNavigationPlace& from, const TNavigationPlace& to)
{
    if (from.itemName.isEmpty() && from.fileName.isEmpty())
        return; // nowhere yet
    const bool jump = !from.sameItem(to) || std::abs(to.line - from.line) > JumpLines;
    if (!jump)
        return;
    push(fBack, from);
    fForward.clear();
}

std::optional<TNavigationPlace> TNavigationHistory::back(const TNavigationPlace& current)
{
    if (fBack.isEmpty())
        return std::nullopt;
    push(fForward, current);
    return fBack.takeLast();
}

std::optional<TNavigationPlace> TNavigationHistory::forward(const TNavigationPlace& current)
{
    if (fForward.isEmpty())
        return std::nullopt;
    push(fBack, current);
    return fForward.takeLast();
}
