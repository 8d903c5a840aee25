#pragma once

#include <QString>

// Who holds a record lock, from a server's list of its users (the output of
// LISTU on the OpenQM family): "name from origin (user number n)", or
// "name (user number n)" when the list gives no origin. Empty when the list
// does not name that user; the caller then shows the number alone. The list
// is read defensively: a heading, when there is one, says which column is
// the login name and which the origin; without one, the first word that is
// not a number is the name and a later word that looks like an address is
// the origin.
QString DescribeLockHolder(const QString& userNumber, const QString& userList);
