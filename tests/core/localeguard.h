#pragma once

#include <QLocale>

// Sets the locale that the conversions use for the lifetime of the guard.
class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale& locale)
        : fPrevious(QLocale())
    {
        QLocale::setDefault(locale);
    }
    ~LocaleGuard() { QLocale::setDefault(fPrevious); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    QLocale fPrevious;
};
