#include "programcheck.h"

#include "account.h"
#include "basicchecker.h"
#include "marks.h"

namespace devserver {

QString noObjectCodeNote()
{
    return QStringLiteral("Structure check only: the development server produces no object code");
}

ProgramCheck checkProgram(const Account& account, const QString& file, const QString& item)
{
    ProgramCheck check;
    QString error;
    const auto source = account.openFile(file, &error);
    if (!source) {
        check.lines.append(QStringLiteral("Cannot open file %1").arg(file));
        return check;
    }
    QString record;
    if (!DirectoryFile::isValidId(item) || source->read(item, record) != ItemStatus::Ok) {
        check.lines.append(QStringLiteral("Item %1 not found in file %2").arg(item, file));
        return check;
    }
    check.found = true;
    const BasicChecker checker(file, [&account](const QString& includeFile, const QString& includeItem) {
        const auto f = account.openFile(includeFile);
        return f && DirectoryFile::isValidId(includeItem) && f->contains(includeItem);
    });
    const QList<BasicDiagnostic> faults = checker.check(record.split(kFieldMark));
    check.errors = int(faults.size());
    check.lines.append(QStringLiteral("Compiling %1 %2").arg(file, item));
    for (const BasicDiagnostic& fault : faults)
        check.lines.append(QStringLiteral("%1: %2").arg(fault.line).arg(fault.message));
    check.lines.append(QStringLiteral("%1 error(s)").arg(check.errors));
    return check;
}

} // namespace devserver
