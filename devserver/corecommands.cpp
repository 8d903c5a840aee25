/*
 * Provides the core's built-in verbs and registers them in registerCoreCommands. The plain query
 * verbs share one path: parseFileQuery reads the file name and an optional sample size, and
 * queryIds opens the file and lists its ids. Each verb then lists the ids, stores them in select
 * list 0 or counts them. DATE and TIME format the current local time in English, and WHO, LISTU
 * and TERM work only from the context or their arguments.
 */
#include "account.h"
#include "commandline.h"
#include "commandregistry.h"
#include "marks.h"
#include "selectlists.h"
#include "sessiondirectory.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

// DATE, TIME, WHO, LISTU, TERM and the plain forms of SELECT, SSELECT, LIST and COUNT:
// a whole file, with an optional "SAMPLE n".

namespace devserver {

namespace {

QString dateText()
{
    // The text is the weekday, day, month name and year, then two spaces, then 12-hour time with
    // am or pm.
    return QLocale(QLocale::English).toString(QDateTime::currentDateTime(),
                                              QStringLiteral("dddd, d MMMM yyyy  hh:mmap"));
}

QString timeText()
{
    // The text is 24-hour time, then the day, short month name and year. LIST reuses it in its
    // heading.
    return QLocale(QLocale::English).toString(QDateTime::currentDateTime(),
                                              QStringLiteral("HH:mm:ss d MMM yyyy"));
}

// The file and sample size of "VERB [DICT] file [SAMPLE n]".
struct FileQuery {
    QString fileName;
    // -1 means no sample. 0 passes the parser and keeps no ids.
    qsizetype sample = -1;
    QString error;
};

FileQuery parseFileQuery(const QString& commandLine)
{
    QStringList words = splitCommandLine(commandLine);
    words.removeFirst();
    FileQuery query;
    // DICT is matched in any case and becomes the prefix "DICT " of the file name, so "LIST dict
    // X" opens "DICT X".
    if (!words.isEmpty() && words.first().compare(QLatin1String("DICT"), Qt::CaseInsensitive) == 0) {
        query.fileName = QStringLiteral("DICT ");
        words.removeFirst();
    }
    if (words.isEmpty()) {
        query.error = QStringLiteral("File name required");
        return query;
    }
    query.fileName += words.takeFirst();
    // SAMPLE must be followed by exactly one more word and nothing else. Any other trailing words
    // are an error naming the first of them, and that includes SAMPLE with no number after it.
    if (words.size() == 2 && words.first().compare(QLatin1String("SAMPLE"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        query.sample = words.at(1).toLongLong(&ok);
        // Words that do not parse as numbers and negative numbers are refused.
        if (!ok || query.sample < 0)
            query.error = QStringLiteral("Sample size must be a positive number");
    } else if (!words.isEmpty()) {
        query.error = QStringLiteral("Unexpected word in query: ") + words.first();
    }
    return query;
}

// Runs the query: the ids of the file (sorted when `sorted`), cut to the sample.
std::optional<QStringList> queryIds(CommandContext& context, const QString& commandLine, bool sorted,
                                    FileQuery& query)
{
    query = parseFileQuery(commandLine);
    if (!query.error.isEmpty())
        return std::nullopt;
    // An open failure leaves its text in query.error, which the verbs return as their message.
    const auto file = context.account->openFile(query.fileName, &query.error);
    if (!file)
        return std::nullopt;
    QStringList ids = file->ids();
    if (sorted)
        std::sort(ids.begin(), ids.end());
    // A sample at least as large as the file keeps every id. For example, SAMPLE 3 on five ids
    // keeps the first three, after sorting for SSELECT.
    if (query.sample >= 0 && query.sample < ids.size())
        ids = ids.mid(0, query.sample);
    return ids;
}

VerbHandler selectVerb(bool sorted)
{
    // The lambda captures sorted by value, so SELECT and SSELECT share one handler body.
    return [sorted](CommandContext& context, const QString& line) {
        FileQuery query;
        const auto ids = queryIds(context, line, sorted, query);
        if (!ids)
            return CommandResult::ok(query.error, -1);
        // Select list 0 is replaced even when no ids were found. The status is the number
        // selected.
        context.lists->set(0, *ids);
        return CommandResult::ok(QString::number(ids->size())
                                     + QStringLiteral(" record(s) selected to select list 0"),
                                 int(ids->size()));
    };
}

CommandResult listVerb(CommandContext& context, const QString& line)
{
    FileQuery query;
    const auto ids = queryIds(context, line, false, query);
    if (!ids)
        return CommandResult::ok(query.error, -1);
    QStringList lines;
    // The listing is a heading with the file name and time, a blank line, the file name, one line
    // per id, a blank line and a count, all joined by field marks.
    lines << QStringLiteral("LIST ") + query.fileName + QStringLiteral("   ") + timeText() << QString();
    lines << query.fileName;
    lines << *ids;
    lines << QString() << QString::number(ids->size()) + QStringLiteral(" record(s) listed");
    return CommandResult::ok(lines.join(kFieldMark), int(ids->size()));
}

CommandResult countVerb(CommandContext& context, const QString& line)
{
    FileQuery query;
    const auto ids = queryIds(context, line, false, query);
    if (!ids)
        return CommandResult::ok(query.error, -1);
    return CommandResult::ok(QString::number(ids->size()) + QStringLiteral(" record(s) counted"),
                             int(ids->size()));
}

// TERM [width[,depth]]: the terminal size a client asks for. Reports here
// are never cut to a page, so it changes nothing; a size that is not a
// pair of positive numbers is refused.
CommandResult termVerb(CommandContext&, const QString& line)
{
    QStringList words = splitCommandLine(line);
    words.removeFirst();
    if (words.size() > 1)
        return CommandResult::ok(QStringLiteral("Usage: TERM width,depth"), -1);
    // Empty parts are skipped, so "TERM 80," and a bare "TERM" both pass. Each part that remains
    // must parse as an integer above zero.
    for (const QString& size : words.value(0).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        if (size.toInt(&ok) <= 0 || !ok)
            return CommandResult::ok(QStringLiteral("Invalid terminal size: ") + size, -1);
    }
    return CommandResult::ok(QString());
}

// One line per logged-in connection under a heading; the asking
// connection is marked with "*".
CommandResult listUsers(CommandContext& context, const QString&)
{
    auto line = [](const QString& mark, const QString& number, const QString& name, const QString& origin) {
        // The columns are a one-character mark, the user number right-justified in five
        // characters, two spaces, the name padded to sixteen, a space and the origin. Trailing
        // spaces are trimmed, so an empty origin leaves no padding.
        QString text = mark.leftJustified(1) + number.rightJustified(5) + QStringLiteral("  ")
                       + name.leftJustified(16) + u' ' + origin;
        while (text.endsWith(u' '))
            text.chop(1);
        return text;
    };
    QStringList lines{line(QString(), QStringLiteral("User"), QStringLiteral("Login name"), QStringLiteral("Origin"))};
    if (context.sessions) {
        const auto entries = context.sessions->entries();
        // Entries are keyed by user number, and the entry whose key equals this context's user
        // number gets the star.
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            lines.append(line(it.key() == context.userNumber ? QStringLiteral("*") : QString(),
                              QString::number(it.key()), it->userName, it->origin));
    }
    // The status counts the connection lines and leaves out the heading.
    return CommandResult::ok(lines.join(kFieldMark), int(lines.size() - 1));
}

} // namespace

void registerCoreCommands(CommandRegistry& registry)
{
    registry.registerVerb(QStringLiteral("DATE"), [](CommandContext&, const QString&) {
        return CommandResult::ok(dateText());
    });
    registry.registerVerb(QStringLiteral("TIME"), [](CommandContext&, const QString&) {
        return CommandResult::ok(timeText());
    });
    registry.registerVerb(QStringLiteral("WHO"), [](CommandContext& context, const QString&) {
        // Without an account the reply is the user number followed by a space.
        return CommandResult::ok(QString::number(context.userNumber) + QLatin1Char(' ')
                                 + (context.account ? context.account->name() : QString()));
    });
    registry.registerVerb(QStringLiteral("LISTU"), listUsers);
    registry.registerVerb(QStringLiteral("SELECT"), selectVerb(false));
    registry.registerVerb(QStringLiteral("SSELECT"), selectVerb(true));
    registry.registerVerb(QStringLiteral("LIST"), listVerb);
    registry.registerVerb(QStringLiteral("COUNT"), countVerb);
    registry.registerVerb(QStringLiteral("TERM"), termVerb);
}

} // namespace devserver
