/*
 * Runs the structural check on one stored program. It opens the source file, reads the item, and
 * passes the item's lines, split at field marks, to the checker. The checker gets a reader that
 * resolves includes through the same account. The faults become listing lines between a
 * "Compiling" header and an error count.
 */
#include "programcheck.h"

#include "account.h"
#include "basicchecker.h"
#include "marks.h"

namespace devserver {

namespace {

    // The lines of an included item; none when it cannot be read.
    std::optional<QStringList> includedLines(const Account& account, const QString& file, const QString& item)
    {
        const auto f = account.openFile(file);
        QString record;
        // A file that cannot be opened, an invalid id or a failed read all answer nullopt, so the
        // checker decides what an unreadable include means.
        if (!f || !DirectoryFile::isValidId(item) || f->read(item, record) != ItemStatus::Ok)
            return std::nullopt;
        return record.split(kFieldMark);
    }

} // namespace

QString noObjectCodeNote()
{
    return QStringLiteral("Structure check only: the development server produces no object code");
}

ProgramCheck checkProgram(const Account& account, const QString& file, const QString& item)
{
    ProgramCheck check;
    QString error;
    const auto source = account.openFile(file, &error);
    // On this early return and the next, found stays false, errors stays zero and the listing
    // holds only the one message.
    if (!source) {
        check.lines.append(QStringLiteral("Cannot open file %1").arg(file));
        return check;
    }
    QString record;
    if (!DirectoryFile::isValidId(item) || source->read(item, record) != ItemStatus::Ok) {
        check.lines.append(QStringLiteral("Item %1 not found in file %2").arg(item, file));
        return check;
    }
    // found is set before checking, so it means the item was read, whatever the number of faults.
    check.found = true;
    const BasicChecker checker(
        file, BasicChecker::IncludeReader([&account](const QString& includeFile, const QString& includeItem) {
            return includedLines(account, includeFile, includeItem);
        }));
    const QList<BasicDiagnostic> faults = checker.check(record.split(kFieldMark));
    check.errors = int(faults.size());
    check.lines.append(QStringLiteral("Compiling %1 %2").arg(file, item));
    for (const BasicDiagnostic& fault : faults)
        check.lines.append(fault.listingLine());
    check.lines.append(QStringLiteral("%1 error(s)").arg(check.errors));
    return check;
}

} // namespace devserver
