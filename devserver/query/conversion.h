#pragma once

#include "conversioncodes.h"

#include <QString>

#include <optional>

namespace devserver {

// The server's conversion codes as queries and expressions use them: the
// program's one conversion code (conversioncodes.h) under the server's names.

// Internal to display form. A value the code cannot convert comes back as it was.
inline QString outputConversion(const QString& value, const QString& code)
{
    return OutputConversion(value, code);
}

// Display to internal form; nothing when the text is not valid for the code.
inline std::optional<QString> inputConversion(const QString& value, const QString& code)
{
    return InputConversion(value, code);
}

} // namespace devserver
