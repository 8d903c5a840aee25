/*
 * Turns torvane-lint's arguments into a TLintOptions in one left-to-right pass. Options that take
 * a value are routed through valueOf to the string field they fill. --format and --jobs are
 * checked as they are read, any other argument starting with a dash is refused, and everything
 * else becomes a path. After the pass, language and jobs get their defaults, and consistent then
 * requires a valid folder run or a valid server run. usage and languages build the help text from
 * the built-in BASIC definitions.
 */
#include "lintoptions.h"

#include "builtinlanguages.h"
#include "programchecker.h"

#include <QThread>

namespace {

using L1 = QLatin1String;

// The options that take a value, and where it goes.
QString* valueOf(const QString& option, TLintOptions& options)
{
    // Returns a pointer into `options`, so one call tells parse whether the option takes a value
    // and also where to store it; every other argument gives nullptr.
    if (option == L1("--server"))
        return &options.server;
    if (option == L1("--account"))
        return &options.account;
    if (option == L1("--user"))
        return &options.user;
    if (option == L1("--file"))
        return &options.file;
    if (option == L1("--language"))
        return &options.language;
    return nullptr;
}

bool readFormat(const QString& value, TLintOptions& options, QString& error)
{
    if (value == L1("text"))
        options.format = TLintOptions::Format::Text;
    else if (value == L1("json"))
        options.format = TLintOptions::Format::Json;
    else {
        error = QStringLiteral("--format takes text or json, not %1").arg(value);
        return false;
    }
    return true;
}

bool readJobs(const QString& value, TLintOptions& options, QString& error)
{
    bool number = false;
    // A non-number leaves `number` false. "0" and "-3" do parse, but they fail the check below.
    options.jobs = value.toInt(&number);
    if (!number || options.jobs < 1) {
        error = QStringLiteral("--jobs takes a number of 1 or more, not %1").arg(value);
        return false;
    }
    return true;
}

bool consistent(const TLintOptions& options, QString& error)
{
    // A server run needs no paths and all of account, user and file; for example "--server h
    // --account A --user u" fails for the missing --file. A folder run needs paths and refuses
    // account and user, but it allows --file, which names the file inside each account folder.
    if (options.fromServer()) {
        if (!options.paths.isEmpty())
            error = QStringLiteral("give either paths or --server, not both");
        else if (options.account.isEmpty() || options.user.isEmpty() || options.file.isEmpty())
            error = QStringLiteral("--server needs --account, --user and --file");
    } else if (options.paths.isEmpty()) {
        error = QStringLiteral("nothing to check: give items or folders, or --server");
    } else if (!options.account.isEmpty() || !options.user.isEmpty()) {
        error = QStringLiteral("--account and --user go with --server");
    }
    return error.isEmpty();
}

} // namespace

QStringList TLintOptions::languages()
{
    QStringList basic = builtinlanguages::names();
    // Only definitions whose checker reports itself usable are offered. byName is dereferenced
    // unchecked because each name comes from names().
    basic.removeIf(
        [](const QString& name) { return !TProgramChecker(*builtinlanguages::byName(name)).usable(); });
    return basic;
}

bool TLintOptions::parse(const QStringList& arguments, TLintOptions& options, QString& error)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Help and version end the pass at once. Later arguments, even bad ones, are not read, and
        // consistent is not run.
        if (argument == L1("--help") || argument == L1("-h")) {
            options.help = true;
            return true;
        }
        if (argument == L1("--version")) {
            options.version = true;
            return true;
        }
        // Refused with its own message instead of as an unknown option, so the text points to
        // where the password should come from.
        if (argument == L1("--password")) {
            error = QStringLiteral(
                "a password is never an argument: set TORVANE_PASSWORD or type it when asked");
            return false;
        }
        const bool takesValue
            = valueOf(argument, options) || argument == L1("--format") || argument == L1("--jobs");
        // Tested before the arguments[++i] reads below, so they stay in range. For example,
        // ["--jobs"] has size 1, and at index 0 the test 0 + 1 >= 1 reports the error.
        if (takesValue && i + 1 >= arguments.size()) {
            error = QStringLiteral("%1 needs a value").arg(argument);
            return false;
        }
        if (argument == L1("--format")) {
            if (!readFormat(arguments[++i], options, error))
                return false;
        } else if (argument == L1("--jobs")) {
            if (!readJobs(arguments[++i], options, error))
                return false;
        } else if (QString* value = valueOf(argument, options)) {
            *value = arguments[++i];
        } else if (argument.startsWith(u'-') && argument.size() > 1) {
            error = QStringLiteral("unknown option %1").arg(argument);
            return false;
        } else {
            // Repeated value options keep the last value given, while paths pile up, duplicates
            // included.
            options.paths << argument;
        }
    }
    // Defaults are filled in after the loop, so a value given anywhere in the arguments takes
    // precedence.
    if (options.language.isEmpty())
        options.language = builtinlanguages::defaultBasic();
    // jobs is still 0 only when --jobs was not given, because readJobs refuses anything below 1;
    // max keeps the result at least 1.
    if (options.jobs == 0)
        options.jobs = std::max(1, QThread::idealThreadCount());
    return consistent(options, error);
}

QString TLintOptions::usage()
{
    // %1 is the default language and %2 the list of usable ones, so the text follows the built-in
    // definitions.
    return QStringLiteral(
        "usage: torvane-lint [OPTIONS] PATH...\n"
        "       torvane-lint [OPTIONS] --file FILE PATH...\n"
        "       torvane-lint [OPTIONS] --server HOST[:PORT] --account NAME --user NAME --file FILE\n"
        "Checks BASIC items and prints one line per problem:\n"
        "  FILE ITEM:LINE:COLUMN: error|warning: message\n"
        "then a summary line.\n"
        "PATH is an item, or a folder of items (a file of the development server's\n"
        "account layout: one file per item, field marks as line breaks); with --file,\n"
        "PATH is an account folder and its file FILE is checked.\n"
        "options:\n"
        "  --server HOST[:PORT]  check a file of an account on a server; the password\n"
        "                        comes from TORVANE_PASSWORD or is asked on the terminal\n"
        "  --account NAME        the account on the server\n"
        "  --user NAME           the user to log in as\n"
        "  --file FILE           the file whose items are checked\n"
        "  --language NAME       the language definition (default %1); one of:\n"
        "                        %2\n"
        "  --format text|json    the problems as text lines (default) or as JSON\n"
        "  --jobs N              check the items of folders on N threads (default: one\n"
        "                        per core); the output is the same for any N; the items\n"
        "                        of a server are checked one at a time\n"
        "  --help                prints this text\n"
        "  --version             prints the version\n"
        "exit codes: 0 no error found, 1 errors found, 2 bad usage or nothing could be read\n")
        .arg(builtinlanguages::defaultBasic(), languages().join(QStringLiteral(", ")));
}
