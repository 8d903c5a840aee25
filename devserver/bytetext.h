#pragma once

#include <QString>

#include <string>

namespace devserver {

// Protocol bytes and QStrings convert one character per byte (ISO-8859-1).
inline QString latin1(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Characters above 0xFF become '?', as QString::toLatin1 makes them.
inline std::string bytesOf(const QString& text)
{
    std::string bytes(static_cast<std::size_t>(text.size()), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        bytes[static_cast<std::size_t>(i)] = c > 0xFF ? '?' : static_cast<char>(c);
    }
    return bytes;
}

// Stores `text` in an optional error out-parameter.
inline void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace devserver
