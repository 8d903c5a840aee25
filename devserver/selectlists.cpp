/*
 * Holds eleven numbered id lists, each with its own read position. set and clear ignore invalid
 * list numbers, and the other methods treat them as inactive.
 */
#include "selectlists.h"

namespace devserver {

void SelectLists::set(int listNo, const QStringList& ids)
{
    if (!isValidNumber(listNo))
        return;
    m_lists[listNo] = List{ids, 0, true};
}

void SelectLists::clear(int listNo)
{
    if (isValidNumber(listNo))
        m_lists[listNo] = List{};
}

bool SelectLists::isActive(int listNo) const
{
    return isValidNumber(listNo) && m_lists[listNo].active;
}

std::optional<QString> SelectLists::next(int listNo)
{
    if (!isActive(listNo))
        return std::nullopt;
    List& list = m_lists[listNo];
    // A list set with no ids stays active until the first next call finds it exhausted and clears
    // it.
    if (list.position >= list.ids.size()) {
        clear(listNo);
        return std::nullopt;
    }
    return list.ids.at(list.position++);
}

QStringList SelectLists::remaining(int listNo) const
{
    if (!isActive(listNo))
        return {};
    const List& list = m_lists[listNo];
    return list.ids.mid(list.position);
}

QStringList SelectLists::takeAll(int listNo)
{
    QStringList ids = remaining(listNo);
    clear(listNo);
    return ids;
}

} // namespace devserver
