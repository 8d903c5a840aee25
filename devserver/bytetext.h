#pragma once

#include <QString>

#include <string>

namespace devserver {

// Protocol bytes and QStrings convert one character per byte (ISO-8859-1).
inline QString latin1(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string bytesOf(const QString& text)
{
    return text.toLatin1().toStdString();
}

// Stores `text` in an optional error out-parameter.
inline void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace devserver
