#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Readable GoogleTest failure output for Qt strings; marks are shown as
// "^" (field), "]" (value) and "\" (sub-value).
inline void PrintTo(const QString& text, std::ostream* os)
{
    QString shown = text;
    shown.replace(QChar(0x00FE), QLatin1Char('^'))
        .replace(QChar(0x00FD), QLatin1Char(']'))
        .replace(QChar(0x00FC), QLatin1Char('\\'));
    *os << '"' << shown.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i)
            *os << ", ";
        PrintTo(list.at(i), os);
    }
    *os << '}';
}
