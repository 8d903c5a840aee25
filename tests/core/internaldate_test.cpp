/*
 * Tests the conversions between calendar dates and times and the internal day and second counts,
 * the widening of short years, and parsing and formatting that follow the default locale. Failing
 * parses are expected to throw TConversionError, and the test checks its message.
 */
#include "conversionerror.h"
#include "internaldate.h"

#include "localeguard.h"

#include <gtest/gtest.h>

namespace {

TEST(FourDigitYear, WidensShortYearsAroundTheCurrentYear)
{
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        { "16", 2016 }, { "66", 2066 }, { "67", 1967 }, { "99", 1999 }, { "0", 2000 },
        { "250", 2250 }, { "500", 2500 }, { "501", 1501 }, { "998", 1998 }, { "1066", 1066 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // With 2016 as the current year, 66 becomes 2066 but 67 becomes 1967, and 500 becomes 2500
        // but 501 becomes 1501; a four-digit year is kept as it is.
        EXPECT_EQ(FourDigitYear(QString::fromLatin1(c.text), 2016), c.expected);
    }
    EXPECT_THROW(FourDigitYear("soon", 2016), TConversionError);
}

TEST(ParseDate, MonthNameFormAndLocaleFallback)
{
    LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDate newYear2016(2016, 1, 1);
    EXPECT_EQ(ParseDate("1 JAN 16"), newYear2016);
    EXPECT_EQ(ParseDate("01 January 2016"), newYear2016);
    EXPECT_EQ(ParseDate("1 jan 2016"), newYear2016);
    EXPECT_EQ(ParseDate("29 feb 2016"), QDate(2016, 2, 29));
    EXPECT_EQ(ParseDate("3/4/2016"), QDate(2016, 3, 4));
    // Under the US locale the fallback reads 3/4 as month then day, and a two-digit year is
    // widened as above.
    EXPECT_EQ(ParseDate("3/4/16"), QDate(2016, 3, 4));

    try {
        ParseDate("31 FEB 2016");
        FAIL() << "no error for 31 February";
    } catch (const TConversionError& e) {
        // A text that parses but names no real day is quoted in the message; empty input gets the
        // general message instead.
        EXPECT_EQ(e.message(), QStringLiteral("'31 FEB 2016' is not a valid date"));
    }
    try {
        ParseDate(QString());
        FAIL() << "no error for an empty date";
    } catch (const TConversionError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Not a valid date"));
    }
    EXPECT_THROW(ParseDate("1 XYZ 2016"), TConversionError);
}

TEST(ParseDate, FallbackFollowsTheLocale)
{
    LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    // The German fallback reads day first, so the same digits give the fourth month.
    EXPECT_EQ(ParseDate("03.04.2016"), QDate(2016, 4, 3));
}

TEST(InternalDate, DayZeroAndKnownDays)
{
    EXPECT_EQ(InternalToDate(0), QDate(1967, 12, 31));
    EXPECT_EQ(InternalToDate(17899), QDate(2017, 1, 1));
    EXPECT_EQ(InternalToDate(-1), QDate(1967, 12, 30));
    EXPECT_EQ(DateToInternal(QDate(2017, 1, 1)), 17899);
    // The time of day is dropped: one minute before midnight of day 0 is still day 0.
    EXPECT_EQ(DateToInternal(QDateTime(QDate(1967, 12, 31), QTime(23, 59))), 0);
    EXPECT_EQ(InternalToTime(43200), QTime(12, 0, 0));
    EXPECT_EQ(InternalToTime(0), QTime(0, 0, 0));
    // Milliseconds are dropped, so 12:00:01.999 is 43201 seconds, not 43202.
    EXPECT_EQ(TimeToInternal(QTime(12, 0, 1, 999)), 43201);
    EXPECT_EQ(TimeToInternal(QDateTime(QDate(2016, 1, 1), QTime(23, 59, 59))), 86399);
}

TEST(InternalDate, FormatsInTheLocaleShortForms)
{
    LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormatInternalDate(17899), QLocale().toString(QDate(2017, 1, 1), QLocale::ShortFormat));
    EXPECT_EQ(FormatInternalTime(43200), QLocale().toString(QTime(12, 0), QLocale::ShortFormat));
    // The guards nest. The German one is destroyed first and puts the English locale back, and the
    // English one then restores the locale it found.
    LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatInternalDate(17899), QStringLiteral("01.01.17"));
    EXPECT_EQ(FormatInternalTime(43200), QStringLiteral("12:00"));
}

} // namespace
