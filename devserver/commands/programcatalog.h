#pragma once

#include <QString>

#include <optional>

namespace devserver {

class Account;

// The account's catalogue of programs: one VOC record per catalogued name,
//   "V" FM "CS" FM source file FM source item FM internal date FM internal time.
// Subroutines that the server itself provides are catalogued with the source
// file "*SERVER*"; their VOC entry is what makes them callable in an account.
class ProgramCatalog {
public:
    static inline const QString kServerFile = QStringLiteral("*SERVER*");

    struct Entry {
        QString file;
        QString item;
    };

    explicit ProgramCatalog(const Account& account)
        : m_account(account)
    {
    }

    std::optional<Entry> find(const QString& name) const;

    // True when `name` is catalogued as a server-provided subroutine.
    bool hasServerSubroutine(const QString& name) const;

    // Catalogues `file item` under `name`. Refuses a name whose VOC entry
    // is something else (a file pointer, a verb) or a server subroutine.
    bool add(const QString& name, const QString& file, const QString& item, QString* error) const;

    // Catalogues a server subroutine (used when an account is set up).
    bool addServerSubroutine(const QString& name, QString* error) const;

private:
    bool write(const QString& name, const QString& file, const QString& item, QString* error) const;

    const Account& m_account;
};

} // namespace devserver
