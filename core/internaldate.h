#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// The server's internal date counts days from 31 December 1967 (day 0); its
// internal time counts seconds from midnight. Formatting and the fallback
// date parsing follow QLocale(), which is the desktop's locale unless a test
// sets another with QLocale::setDefault.

// A two- or three-digit year made into four digits (16 -> 2016, 67 -> 1967
// in 2016, 250 -> 2250, 998 -> 1998). Raises TConversionError for a text
// that is no whole number.
int FourDigitYear(const QString& text);
int FourDigitYear(const QString& text, int currentYear);

// "1 JAN 16", "01 January 2016", or the locale's short date format.
// Raises TConversionError when the text is no date.
QDate ParseDate(const QString& text);

int DateToInternal(const QDate& date);
int DateToInternal(const QDateTime& dateTime);
int TimeToInternal(const QTime& time);
int TimeToInternal(const QDateTime& dateTime);
QDate InternalToDate(int internalDate);
QTime InternalToTime(int internalTime);

// In the locale's short date and short time formats.
QString FormatInternalDate(int internalDate);
QString FormatInternalTime(int internalTime);
