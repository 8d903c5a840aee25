/*
 * Creates a new account under a hidden staging folder in the accounts folder, named after the
 * process id. The VOC is filled with the keyword records and, when the registry has it, the
 * interface subroutine. The folder is then renamed to the wanted name. The name is checked before
 * anything is written and again just before the rename. On any failure the staging folder is
 * removed, and so is an accounts folder that this call had to make.
 */
#include "newaccount.h"

#include "account.h"
#include "commandregistry.h"
#include "commands/programcatalog.h"
#include "marks.h"
#include "subroutines/larkspaninterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace devserver {

namespace {

    // The words of the query language that a VOC lists as keywords.
    const QStringList kKeywords = { QStringLiteral("AND"), QStringLiteral("BETWEEN"),
        QStringLiteral("BREAK.ON"), QStringLiteral("BY"), QStringLiteral("BY.DSND"),
        QStringLiteral("COUNT.SUP"), QStringLiteral("DICT"), QStringLiteral("EACH"), QStringLiteral("EVERY"),
        QStringLiteral("ID.SUP"), QStringLiteral("LIKE"), QStringLiteral("MATCHES"),
        QStringLiteral("MATCHING"), QStringLiteral("NO"), QStringLiteral("NO.CASE"), QStringLiteral("NOT"),
        QStringLiteral("OR"), QStringLiteral("SAMPLE"), QStringLiteral("TOTAL"), QStringLiteral("UNLIKE"),
        QStringLiteral("WITH"), QStringLiteral("WITHOUT") };

    void setError(QString* error, const QString& text)
    {
        if (error)
            *error = text;
    }

    // The longest name a folder may have on the file systems in use.
    constexpr qsizetype kMaxNameBytes = 255;

    bool isUsableName(const QString& name, QString* error)
    {
        // The limit is in UTF-8 bytes, not characters: a name of 128 "é" is 256 bytes and is
        // refused.
        if (const qsizetype bytes = name.toUtf8().size(); bytes > kMaxNameBytes) {
            setError(error,
                QStringLiteral("An account name may be at most %1 bytes long (a character beyond ASCII takes "
                               "two to four); this one has %2")
                    .arg(kMaxNameBytes)
                    .arg(bytes));
            return false;
        }
        // A leading dot is refused, so no account name can match a staging folder such as
        // ".new-account-1234". Names with spaces at either end are refused as well.
        if (name == QLatin1String(".") || name.startsWith(QLatin1Char('.')) || name.trimmed() != name
            || !Account::isValidFileName(name)) {
            setError(error, QStringLiteral("\"%1\" cannot be the name of an account folder").arg(name));
            return false;
        }
        return true;
    }

    bool nameIsTaken(const QString& accounts, const QString& name, QString* error)
    {
        // Files and system entries are listed as well as folders, so a name is taken by any entry
        // of that spelling. The test ignores case, so "Sales" is refused when "SALES" exists, and
        // the message gives the existing spelling.
        const QStringList entries
            = QDir(accounts).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        for (const QString& entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                setError(error, QStringLiteral("An account named %1 exists already").arg(entry));
                return true;
            }
        }
        return false;
    }

    bool writeStandardVoc(const Account& account, const CommandRegistry& registry, QString* error)
    {
        const DirectoryFile voc = account.voc();
        for (const QString& keyword : kKeywords) {
            // The record is "K Keyword", a field mark, then the keyword: for AND, "K Keyword" +
            // field mark + "AND".
            const QString record = QStringLiteral("K Keyword") + kFieldMark + keyword;
            // A keyword the VOC already has is left as it is rather than overwritten; the first
            // failed write stops the whole creation.
            if (!voc.contains(keyword) && voc.write(keyword, record, error) != ItemStatus::Ok)
                return false;
        }
        if (registry.hasSubroutine(kInterfaceName))
            return ProgramCatalog(account).addServerSubroutine(kInterfaceName, error);
        return true;
    }

} // namespace

bool createStandardAccount(
    const QString& root, const QString& name, const CommandRegistry& registry, QString* error)
{
    const QString accounts = Account::accountsFolder(root);
    if (!isUsableName(name, error) || nameIsTaken(accounts, name, error))
        return false;
    // Named after the process only, so that the longest account name fits.
    const QString staging = QStringLiteral(".new-account-%1").arg(QCoreApplication::applicationPid());
    QDir folder(accounts);
    // Remembered so that an accounts folder made by this call can be removed again on failure.
    const bool hadAccountsFolder = folder.exists();
    const auto account = Account::create(root, staging, error, registry.verbNames());
    // When creation or the VOC writing fails, those calls have already set the error, and the
    // rename is not attempted.
    const bool complete = account && writeStandardVoc(*account, registry, error);
    // Checked again just before the rename: rename() would replace an empty
    // folder of that name made meanwhile.
    if (complete && !nameIsTaken(accounts, name, error) && folder.rename(staging, name))
        return true;
    // A message from the second name check begins with "An account" and is kept. Any other failure
    // at this point came from the rename and gets its own message.
    if (complete && error && !error->startsWith(QLatin1String("An account")))
        *error = QStringLiteral("Cannot move the new account into place as %1").arg(name);
    // Runs on every failure path; if the staging folder was never made there is nothing to remove.
    QDir(folder.absoluteFilePath(staging)).removeRecursively();
    if (!hadAccountsFolder)
        QDir().rmdir(accounts);
    return false;
}

} // namespace devserver
