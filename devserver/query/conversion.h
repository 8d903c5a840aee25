#pragma once

#include <QString>

#include <optional>

namespace devserver {

// The server's conversion codes as queries and expressions use them: dates
// (D, D2/, D4-, DE...), times (MT, MTS, MTH), case (MCU, MCL, MCT) and
// scaled numbers (MD2, MR0...). Unknown codes leave the value unchanged.
// Each value of a multi-valued text is converted on its own.

// Internal to display form. A value the code cannot convert comes back as it was.
QString outputConversion(const QString& value, const QString& code);

// Display to internal form; nothing when the text is not valid for the code.
std::optional<QString> inputConversion(const QString& value, const QString& code);

} // namespace devserver
