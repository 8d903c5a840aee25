#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace devserver {

// The select lists 0-10 of one connection. A list is consumed from the front.
class SelectLists {
public:
    static constexpr int kCount = 11;

    static bool isValidNumber(int listNo) { return listNo >= 0 && listNo < kCount; }

    void set(int listNo, const QStringList& ids);
    void clear(int listNo);
    bool isActive(int listNo) const;

    // The next id, or nothing when the list is empty or exhausted (the list
    // then becomes inactive).
    std::optional<QString> next(int listNo);

    // Every remaining id; the list becomes inactive.
    QStringList takeAll(int listNo);

    // The remaining ids, leaving the list as it is.
    QStringList remaining(int listNo) const;

private:
    struct List {
        QStringList ids;
        qsizetype position = 0;
        bool active = false;
    };
    std::array<List, kCount> m_lists;
};

} // namespace devserver
