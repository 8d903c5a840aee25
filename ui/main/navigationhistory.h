#pragma once

#include <QList>
#include <QString>

#include <optional>

// A place the user was at: an item (file and item name) and a line from 1.
struct TNavigationPlace {
    QString fileName;
    QString itemName;
    int line = 0;

    bool sameItem(const TNavigationPlace& other) const
    {
        return fileName == other.fileName && itemName == other.itemName;
    }
    bool operator==(const TNavigationPlace&) const = default;
};

// Back and Forward (Alt+Left, Alt+Right) over the places the user jumped
// from: a move to another item, or more than a screenful of lines within one
// (go to definition, go to line, the next message, a search hit, a use in
// the where-used list), leaves the place it started from behind. Moving by a
// few lines, as typing and the arrow keys do, leaves nothing. A new jump
// forgets the places ahead. At most `Limit` places are kept.
class TNavigationHistory {
public:
    static constexpr int Limit = 50;
    static constexpr int JumpLines = 10;

    // The caret went from `from` to `to`.
    void moved(const TNavigationPlace& from, const TNavigationPlace& to);
    // The place to go back to from `current` (which becomes the place ahead),
    // or nothing at the oldest.
    std::optional<TNavigationPlace> back(const TNavigationPlace& current);
    std::optional<TNavigationPlace> forward(const TNavigationPlace& current);

    bool canGoBack() const { return !fBack.isEmpty(); }
    bool canGoForward() const { return !fForward.isEmpty(); }

private:
    static void push(QList<TNavigationPlace>& places, const TNavigationPlace& place);

    QList<TNavigationPlace> fBack;
    QList<TNavigationPlace> fForward;
};
