#include "sourcefiles.h"

#include "commandnames.h"
#include "customsession.h"
#include "devmanager.h"
#include "dynarray.h"

#include <QStringList>

#include <exception>

namespace {

// How many of a file's first items are looked at.
const int kSampledItems = 2;

// The words a program or an include may open with, each followed by a
// blank or ending the line.
const QStringList& openingWords()
{
    static const QStringList words = { QStringLiteral("PROGRAM"), QStringLiteral("SUBROUTINE"),
        QStringLiteral("FUNCTION"), QStringLiteral("DEFFUN"), QStringLiteral("EQU"), QStringLiteral("EQUATE"),
        QStringLiteral("COMMON"), QStringLiteral("COM"), QStringLiteral("REM"), QStringLiteral("CLASS"),
        QStringLiteral("DIM"), QStringLiteral("DIMENSION") };
    return words;
}

bool opensWithWord(const QString& line, const QString& word)
{
    return line.startsWith(word) && (line.size() == word.size() || line.at(word.size()).isSpace());
}

// A few of the file's first items: does one of them read as source?
bool holdsPrograms(TCustomSession& session, const QString& fileName)
{
    const auto file = QuotedCommandName(fileName);
    if (!file)
        return false;
    try {
        QString ids;
        if (!session.ExecuteSelect(QStringLiteral("SELECT ") + *file + QLatin1Char(' ')
                    + session.GetSampleKeyword() + QLatin1Char(' ') + QString::number(kSampledItems),
                ids))
            return false;
        const QStringList sampled = ids.split(FieldMark, Qt::SkipEmptyParts).mid(0, kSampledItems);
        for (const QString& id : sampled) {
            QString record;
            if (session.QuickRead(fileName, id, record) && LooksLikeProgramSource(record))
                return true;
        }
    } catch (const std::exception&) {
        // A file the session cannot look into is no program file.
    }
    return false;
}

} // namespace

bool LooksLikeProgramSource(const QString& record)
{
    for (const QString& field : record.split(FieldMark)) {
        const QString line = field.trimmed().toUpper();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('*')) || line.startsWith(QLatin1Char('!'))
            || line.startsWith(QLatin1Char('$')))
            return true;
        for (const QString& word : openingWords()) {
            if (opensWithWord(line, word))
                return true;
        }
        return false;
    }
    return false;
}

bool ListSourceFiles(TDevManager& manager, const QString& regularFiles, QString& list)
{
    if (!manager.getSourceFileList(list))
        return false;
    TCustomSession* session = manager.Session();
    if (!session)
        return true;
    QStringList names = list.split(FieldMark, Qt::SkipEmptyParts);
    const int listed = int(names.size());
    for (const QString& file : regularFiles.split(FieldMark, Qt::SkipEmptyParts)) {
        if (!names.contains(file) && holdsPrograms(*session, file))
            names.append(file);
    }
    if (names.size() > listed)
        list = names.join(FieldMark);
    return true;
}
