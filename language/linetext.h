#pragma once

#include <QString>

// Small trimming helpers for source lines. "Blank or control" is every
// character up to and including the blank (TAB, CR, LF and the rest).
namespace linetext {

inline bool isBlankOrControl(QChar c) { return c.unicode() <= u' '; }

inline QString trimLeftControls(const QString& s)
{
    int i = 0;
    while (i < s.size() && isBlankOrControl(s[i]))
        ++i;
    return s.mid(i);
}

inline QString trimRightControls(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && isBlankOrControl(s[n - 1]))
        --n;
    return s.left(n);
}

// Only blanks (not TABs) are removed.
inline QString trimLeftBlanks(const QString& s)
{
    int i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

inline bool isBlankText(const QString& s) { return trimLeftControls(s).isEmpty(); }

}  // namespace linetext
