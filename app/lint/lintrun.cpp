/*
 * runLint parses the options, answers help and version, picks the language, and then checks either
 * folders or a server, feeding each item's problems to one TLintReport. Folder items are checked
 * in parallel through runInOrder, which passes each result back to the calling thread in item
 * order. A read failure gives exit code 2, which takes precedence over the 1 for errors found.
 */
#include "lintrun.h"

#include "builtinlanguages.h"
#include "folderitems.h"
#include "lintpassword.h"
#include "lintreport.h"
#include "lintserver.h"
#include "orderedjobs.h"
#include "programchecker.h"

#include <QDir>
#include <QFileInfo>

#ifndef TORVANE_VERSION
#define TORVANE_VERSION "unknown"
#endif

namespace {

// The exit codes the usage text lists.
constexpr int NoError = 0;
constexpr int ErrorsFound = 1;
constexpr int BadUsage = 2;

// What a path names: the folder of the account (`root`), the file and its
// items to check (all of them when `items` is empty).
struct Target {
    QString root;
    QString file;
    QStringList items;
};

// Names starting with a dot, such as hidden files, are not items.
bool isItemName(const QString& name) { return !name.startsWith(u'.'); }

// An item file, a folder of items, or with --file an account folder.
bool targetOf(const QString& path, const QString& file, Target& target, QString& error)
{
    // There are three cases. With --file BP, the path "/acct" gives root "/acct", file BP and all
    // items. The folder "/acct/BP" gives root "/acct", file BP and all items. The item
    // "/acct/BP/MAIN" gives root "/acct", file BP and items [MAIN].
    const QFileInfo info(path);
    if (!info.exists()) {
        error = QStringLiteral("%1: no such file or folder").arg(path);
        return false;
    }
    if (!file.isEmpty()) {
        target = { info.absoluteFilePath(), file, {} };
        if (!QFileInfo(QDir(target.root).filePath(file)).isDir()) {
            error = QStringLiteral("%1: the account folder has no file %2").arg(path, file);
            return false;
        }
        return true;
    }
    // For a folder, absoluteDir is its parent, so the parent is the account root.
    const QDir parent = info.absoluteDir();
    if (info.isDir()) {
        target = { parent.absolutePath(), info.fileName(), {} };
        return true;
    }
    // The grandparent of the item is the root.
    target = { QFileInfo(parent.absolutePath()).absolutePath(), parent.dirName(), { info.fileName() } };
    return true;
}

QStringList itemsOf(const Target& target)
{
    if (!target.items.isEmpty())
        return target.items;
    // Only plain files count, so subfolders are skipped; sorting by name keeps the output order
    // stable.
    QStringList items = QDir(QDir(target.root).filePath(target.file)).entryList(QDir::Files, QDir::Name);
    items.removeIf([](const QString& name) { return !isItemName(name); });
    return items;
}

// One item of a folder: its problems, or that it could not be read.
struct ItemChecked {
    bool read = false;
    TCheckProblems problems;
};

int checkFolders(
    const TLintOptions& options, const TCustomLanguage& language, TLintReport& report, QTextStream& err)
{
    bool allRead = true;
    for (const QString& path : options.paths) {
        Target target;
        QString error;
        // A bad path is reported and skipped; the other paths are still checked, and the run ends
        // with 2.
        if (!targetOf(path, options.file, target, error)) {
            err << error << '\n';
            allRead = false;
            continue;
        }
        // The jobs share the folder, the checker and the language: once made
        // they only read (the lexer's first reader makes its look-up tables
        // while the others wait), and each check keeps its state to itself.
        const TFolderItems folder(target.root);
        const TProgramChecker checker(language, folder.sourcesFor(target.file));
        const QStringList items = itemsOf(target);
        // Runs on worker threads and writes only to its own locals.
        const auto check = [&](int index) {
            ItemChecked checked;
            QStringList lines;
            checked.read = folder.read(target.file, items[index], lines);
            if (checked.read)
                checked.problems = checker.check(lines, target.file);
            return checked;
        };
        // runInOrder calls this on the calling thread in index order, so it can write to err,
        // report and allRead without a lock.
        const auto print = [&](int index, const ItemChecked& checked) {
            if (!checked.read) {
                err << QStringLiteral("%1 %2: cannot be read\n").arg(target.file, items[index]);
                allRead = false;
                return;
            }
            report.add(target.file, items[index], checked.problems);
        };
        runInOrder<ItemChecked>(int(items.size()), options.jobs, check, print);
    }
    return allRead ? NoError : BadUsage;
}

// One item at a time: the items, and what they include or call, are read
// through the one session.
int checkServer(
    const TLintOptions& options, const TCustomLanguage& language, TLintReport& report, QTextStream& err)
{
    // The password comes first, so without one no connection is made.
    const std::optional<QString> password = lintPassword();
    if (!password) {
        err << "no password: set TORVANE_PASSWORD or run on a terminal to be asked\n";
        return BadUsage;
    }
    TLintServer server;
    QString error;
    QStringList items;
    // A failed connection or item list ends the run with 2 and reports no item.
    if (!server.connect(options.server, options.account, options.user, *password, error)
        || !server.itemNames(options.file, items, error)) {
        err << error << '\n';
        return BadUsage;
    }
    // One checker serves all items, and its includes and subroutines are read through the same
    // session.
    const TProgramChecker checker(language, server.sourcesFor(options.file));
    bool allRead = true;
    for (const QString& item : items) {
        QStringList lines;
        if (!server.read(options.file, item, lines)) {
            err << QStringLiteral("%1 %2: cannot be read\n").arg(options.file, item);
            allRead = false;
            continue;
        }
        report.add(options.file, item, checker.check(lines, options.file));
    }
    return allRead ? NoError : BadUsage;
}

} // namespace

int runLint(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    TLintOptions options;
    QString error;
    if (!TLintOptions::parse(arguments, options, error)) {
        err << "torvane-lint: " << error << "\n\n" << TLintOptions::usage();
        return BadUsage;
    }
    if (options.help) {
        out << TLintOptions::usage();
        return NoError;
    }
    if (options.version) {
        out << "torvane-lint " << TORVANE_VERSION << '\n';
        return NoError;
    }
    const TCustomLanguage* language = builtinlanguages::byName(options.language);
    // A name that byName finds but whose checker is not usable is refused too.
    if (!language || !TLintOptions::languages().contains(options.language)) {
        err << QStringLiteral("torvane-lint: %1 is no BASIC language; one of: %2\n")
                   .arg(options.language, TLintOptions::languages().join(QStringLiteral(", ")));
        return BadUsage;
    }
    TLintReport report(out, options.format == TLintOptions::Format::Json);
    const int read = options.fromServer() ? checkServer(options, *language, report, err)
                                          : checkFolders(options, *language, report, err);
    // Runs even after failed reads, so the items that were checked are still printed.
    report.finish();
    err.flush();
    // A read failure gives 2 even when errors were found as well.
    if (read != NoError)
        return read;
    return report.errors() > 0 ? ErrorsFound : NoError;
}
