#pragma once

#include <QString>

namespace devserver {

class CommandRegistry;

// Makes the account ROOT/accounts/NAME with the standard VOC: the VOC's own
// pointer, a V record for every verb of `registry`, the query language's
// keywords as K records, and the development interface catalogued when the
// registry offers it. The account is put together in a hidden folder beside
// the others and renamed into place once complete, so a failure leaves the
// root as it was. A name that an account has already (in any case), or
// that cannot be a folder name, is refused.
bool createStandardAccount(
    const QString& root, const QString& name, const CommandRegistry& registry, QString* error);

} // namespace devserver
