#pragma once

#include <QString>

#include <optional>

// The conversion codes of MultiValue servers, worked out here without a
// server: dates (D, D2/, D4-, DE...), times (MT, MTS, MTH), case (MCU, MCL,
// MCT) and masked decimals (MD2, MR0...). Unknown codes leave the value
// unchanged. Each value of a multi-valued text is converted on its own.
// The development server converts with these too.

// Digits with at most one point and an optional sign in front ("-12.5").
bool IsNumericText(const QString& text);

// Whether the code is one of those above (an unknown code converts nothing).
bool IsKnownConversion(const QString& code);

// Internal to display form. A value the code cannot convert comes back as it was.
QString OutputConversion(const QString& value, const QString& code);

// Display to internal form; nothing when the text is not valid for the code.
std::optional<QString> InputConversion(const QString& value, const QString& code);
