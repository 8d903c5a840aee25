/*
 * Answers one cross-reference question about an account folder from the command line. parse fills
 * Options from the arguments, and the language definitions are loaded from the syntax folder.
 * TXrefBuild then scans the folder with a scanner of the chosen language, and answer prints from
 * the resulting index. Definition problems go to err through PrintingInteraction, which declines
 * every question. The exit code is 2 for a usage error, a missing language or a failed build;
 * otherwise answer gives it.
 */
#include "xrefcommand.h"

#include "customlanguage.h"
#include "foldersource.h"
#include "interaction.h"
#include "languagefactory.h"
#include "xrefbuild.h"
#include "xrefcalltree.h"
#include "xrefscanner.h"

#include <QDir>

namespace {

const char* Usage = "usage: torvane-xref [--file NAME]... [--syntax DIR] [--language NAME] ACCOUNT-FOLDER\n"
                    "                    (--where-used NAME | --call-tree NAME | --unused | --unresolved)\n";

// Language definition problems are printed, not asked about.
class PrintingInteraction : public IInteraction {
public:
    explicit PrintingInteraction(QTextStream& err)
        : fErr(err)
    {
    }
    // Every message goes straight to the error stream, one per line, so definition problems appear
    // among the tool's own errors.
    void showMessage(const QString& text) override { fErr << text << '\n'; }
    // Nothing is ever read from the user: questions get No, and input and prompts report failure,
    // so loading never waits on a terminal.
    Answer askQuestion(const QString&, Buttons) override { return Answer::No; }
    bool inputQuery(const QString&, const QString&, QString&) override { return false; }
    bool showPrompts(const QList<TPromptEntry*>&, QStringList&) override { return false; }

private:
    QTextStream& fErr;
};

struct Options {
    QString folder;
    QStringList files;
    QString syntax;
    QString language = QStringLiteral("UniVerse Basic");
    QString question; // "where-used", "call-tree", "unused", "unresolved"
    QString name;
};

// Reads the arguments in one pass and stops at the first error with problem set, leaving any later
// arguments unread.
bool parse(const QStringList& arguments, Options& o, QString& problem)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Captures i by reference, so taking a value also skips it. For "--file A B", A becomes a
        // file and B is read next as the folder. An option left last, such as "--call-tree",
        // yields "--call-tree needs a value".
        auto value = [&](QString& into) {
            if (i + 1 >= arguments.size()) {
                problem = a + QStringLiteral(" needs a value");
                return false;
            }
            into = arguments[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--file")) {
            if (!value(v))
                return false;
            o.files << v;
        } else if (a == QLatin1String("--syntax")) {
            if (!value(o.syntax))
                return false;
        } else if (a == QLatin1String("--language")) {
            if (!value(o.language))
                return false;
        } else if (a == QLatin1String("--where-used") || a == QLatin1String("--call-tree")) {
            if (!o.question.isEmpty()) {
                problem = QStringLiteral("one question at a time");
                return false;
            }
            // mid(2) drops the leading dashes, so "--call-tree" becomes "call-tree", the word that
            // answer compares against.
            o.question = a.mid(2);
            if (!value(o.name))
                return false;
        } else if (a == QLatin1String("--unused") || a == QLatin1String("--unresolved")) {
            if (!o.question.isEmpty()) {
                problem = QStringLiteral("one question at a time");
                return false;
            }
            o.question = a.mid(2);
        } else if (a.startsWith(u'-')) {
            problem = QStringLiteral("unknown option ") + a;
            return false;
        } else if (o.folder.isEmpty()) {
            o.folder = a;
        } else {
            problem = QStringLiteral("one account folder only");
            return false;
        }
    }
    // The --file, --syntax and --language options may be left out; the folder and the question may
    // not.
    if (o.folder.isEmpty() || o.question.isEmpty()) {
        problem = QStringLiteral("an account folder and a question are needed");
        return false;
    }
    return true;
}

QString useLine(const TXrefKey& from, int line, TXrefUseKind kind, const QString& name)
{
    return QStringLiteral("%1 %2:%3: %4 %5").arg(from.file, from.item).arg(line).arg(xrefUseWord(kind), name);
}

// Prints only the children of node, indented two spaces per depth level, and recurses into each
// one. The root item itself is printed by the caller.
void printTree(const TXrefTreeNode& node, int depth, QTextStream& out)
{
    for (const TXrefTreeNode& child : node.children) {
        out << QString(depth * 2, u' ') << useLine(child.from, child.line, child.kind, child.name);
        if (child.cycle)
            out << " (cycle)";
        if (child.unresolved)
            out << " (unresolved)";
        out << '\n';
        printTree(child, depth + 1, out);
    }
}

// The items a name stands for: items of that name, or the source a catalog
// entry of that name gives.
QList<TXrefKey> itemsNamed(const TXrefIndex& index, const QString& name)
{
    QList<TXrefKey> keys;
    // The catalog entry counts only when the index holds the item it points to.
    const TXrefKey catalogued = index.catalog().entries.value(name);
    if (index.item(catalogued))
        keys << catalogued;
    for (auto it = index.items().constBegin(); it != index.items().constEnd(); ++it)
        if (it.key().item == name && !keys.contains(it.key()))
            keys << it.key();
    // Sorting fixes the order, whatever order the catalog and the item map gave.
    std::sort(keys.begin(), keys.end());
    return keys;
}

int answer(const TXrefIndex& index, const Options& o, QTextStream& out)
{
    // For call-tree this counts items, not tree lines, so a named item with no calls and no
    // callers still yields exit code 0.
    int printed = 0;
    if (o.question == QLatin1String("where-used")) {
        for (const TXrefHit& hit : index.whereUsed(o.name)) {
            out << useLine(hit.from, hit.use.line, hit.use.kind, hit.target) << '\n';
            ++printed;
        }
    } else if (o.question == QLatin1String("call-tree")) {
        for (const TXrefKey& key : itemsNamed(index, o.name)) {
            ++printed;
            out << key.file << ' ' << key.item << " (" << xrefKindWord(index.kindOf(key)) << ")\n";
            out << "calls:\n";
            printTree(xrefCallTree(index, key, TXrefDirection::Callees), 1, out);
            out << "called by:\n";
            printTree(xrefCallTree(index, key, TXrefDirection::Callers), 1, out);
        }
    } else if (o.question == QLatin1String("unused")) {
        for (const TXrefKey& key : index.unused()) {
            out << key.file << ' ' << key.item << ": " << xrefKindWord(index.kindOf(key)) << '\n';
            ++printed;
        }
    } else {
        for (const TXrefHit& hit : index.unresolved()) {
            out << useLine(hit.from, hit.use.line, hit.use.kind, hit.target) << '\n';
            ++printed;
        }
    }
    // An empty answer gives exit code 1, as the usage text promises.
    return printed > 0 ? 0 : 1;
}

} // namespace

int runXrefCommand(
    const QStringList& arguments, const QString& shippedFolder, QTextStream& out, QTextStream& err)
{
    Options o;
    QString problem;
    if (!parse(arguments, o, problem)) {
        err << "torvane-xref: " << problem << '\n' << Usage;
        return 2;
    }
    PrintingInteraction interaction(err);
    TLanguageFactory languages(interaction);
    // Without --syntax, the definitions come from the "syntax" folder under the shipped folder.
    const QString syntax
        = o.syntax.isEmpty() ? QDir(shippedFolder).filePath(QStringLiteral("syntax")) : o.syntax;
    languages.load(syntax);
    const TCustomLanguage* basic = languages.languageByName(o.language);
    // A language without a parser cannot drive the scanner, so it counts as missing.
    if (!basic || !basic->Parser()) {
        err << "torvane-xref: no language \"" << o.language << "\" in " << syntax << '\n';
        return 2;
    }
    TXrefScanner scanner(*basic);
    TFolderXrefSource source(o.folder, o.files);
    TXrefBuild build(source, scanner, {});
    if (!build.run(problem)) {
        err << "torvane-xref: " << problem << '\n';
        return 2;
    }
    // Files named by --file that were not found are reported but do not stop the answer.
    for (const QString& file : build.failedFiles())
        err << "torvane-xref: no file " << file << " in " << o.folder << '\n';
    return answer(build.takeIndex(), o, out);
}
