/*
 * Keeps every path of a development-server account inside its folder. open and create locate or
 * build the account under ROOT/accounts, and later paths from VOC records pass through
 * canonical(), isInside and passesHiddenFolder before any DirectoryFile is made. openFile follows
 * F pointers to folders and Q pointers to other accounts by calling open() again, up to a fixed
 * depth. deleteFile removes nothing until foldersOfFile has checked its folders against
 * foldersInUse. Errors travel back through the optional QString out-parameter by setError.
 */
#include "account.h"

#include "bytetext.h"
#include "marks.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace devserver {

namespace {

// A Q record is followed only at depths 0 to 3, so a fifth Q in a chain is answered as not a file
// pointer.
constexpr int kMaxPointerDepth = 4;
const QString kVocName = QStringLiteral("VOC");
const QString kDictPrefix = QStringLiteral("DICT ");
const QString kDictSuffix = QStringLiteral(".DIC");


// Field n counts from 1 and is split on the field mark. A field past the end of the record comes
// back empty, which callers treat as absent.
QString field(const QString& record, int n)
{
    return record.section(kFieldMark, n - 1, n - 1);
}

bool isInside(const QString& path, const QString& folder)
{
    // The trailing slash keeps a sibling such as /root/accountsX from passing for a folder inside
    // /root/accounts. A path equal to the folder is not inside it, and an empty path never is.
    return path.startsWith(folder + QLatin1Char('/'));
}

// True when a folder on the way from `folder` down to `path` (or the path
// itself) is hidden: such folders (".git" above all, whose configuration
// names commands that git runs) are never reached by a client.
bool passesHiddenFolder(const QString& path, const QString& folder)
{
    // Only the part below folder is split, so a dot-named folder at or above folder is not
    // counted. Callers pass a path they have already found inside folder.
    const QString below = path.mid(folder.size() + 1);
    const QStringList components = below.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::any_of(components.begin(), components.end(),
        [](const QString& component) { return component.startsWith(QLatin1Char('.')); });
}

// The canonical form of `path`, or of its parent when it does not exist yet.
QString canonical(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    // For a path still to be made, the parent is resolved and the name appended. When the parent
    // is missing the result is empty, and an empty path fails every later isInside check.
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    return parent.isEmpty() ? QString() : parent + QLatin1Char('/') + info.fileName();
}

} // namespace

Account::Account(QString root, QString path, QString name)
    : m_root(std::move(root))
    , m_path(std::move(path))
    , m_name(std::move(name))
{
}

QString Account::accountsFolder(const QString& root)
{
    return QDir(root).absoluteFilePath(QStringLiteral("accounts"));
}

bool Account::isValidFileName(const QString& name, QString* error)
{
    // Any "..", even inside a name like "a..b", is refused. The 255 limit applies to the encoded
    // bytes, so a name with fewer characters can still be too long.
    bool ok = !name.isEmpty() && QFile::encodeName(name).size() <= 255 && !name.contains(QLatin1String(".."));
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            ok = false;
    }
    if (!ok)
        setError(error, QStringLiteral("Invalid file name: ") + name);
    return ok;
}

std::optional<Account> Account::open(const QString& root, const QString& nameOrPath, QString* error)
{
    // Empty when the root does not exist; every later comparison is made against this canonical
    // form.
    const QString rootPath = QFileInfo(root).canonicalFilePath();
    if (rootPath.isEmpty()) {
        setError(error, QStringLiteral("Server root not found"));
        return std::nullopt;
    }
    QString folder;
    if (std::any_of(nameOrPath.begin(), nameOrPath.end(), [](QChar c) { return c.unicode() < 0x20; })) {
        // Never handed to the file system (which cannot name them), so never logged by it.
        setError(error, QStringLiteral("Account not found: ") + nameOrPath);
        return std::nullopt;
    }
    // A name with a slash is taken as a path relative to the root. Otherwise the accounts folder
    // is scanned for an entry that is equal without case, and when several match, the last one
    // listed is kept. An invalid name leaves folder empty, and the check below rejects that.
    if (nameOrPath.contains(QLatin1Char('/'))) {
        folder = QFileInfo(QDir(rootPath).absoluteFilePath(nameOrPath)).canonicalFilePath();
    } else if (isValidFileName(nameOrPath)) {
        const QDir accounts(accountsFolder(rootPath));
        for (const QString& entry : accounts.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (entry.compare(nameOrPath, Qt::CaseInsensitive) == 0)
                folder = QFileInfo(accounts.absoluteFilePath(entry)).canonicalFilePath();
        }
    }
    // Links are resolved before the checks: an account folder that leads out
    // of the root is not found (what lies outside is not told), a VOC that
    // leads out of the account is refused.
    const QString vocFolder = canonical(folder + QLatin1Char('/') + kVocName);
    if (!isInside(folder, rootPath) || passesHiddenFolder(folder, rootPath)
        || !QFileInfo(vocFolder).isDir()) {
        setError(error, QStringLiteral("Account not found: ") + nameOrPath);
        return std::nullopt;
    }
    // This is checked on its own so that the message tells a VOC link leading out of the account
    // apart from a missing account.
    if (!isInside(vocFolder, folder)) {
        setError(error, QStringLiteral("VOC folder lies outside the account: ") + nameOrPath);
        return std::nullopt;
    }
    // The name comes from the resolved folder, so it has the case on disk rather than the case
    // that was asked for.
    return Account(rootPath, folder, QFileInfo(folder).fileName());
}

std::optional<Account> Account::create(const QString& root, const QString& name, QString* error,
                                       const QStringList& verbs)
{
    if (!isValidFileName(name, error))
        return std::nullopt;
    QDir accounts(accountsFolder(root));
    // mkpath(".") makes ROOT/accounts on first use. An existing account of the same name is
    // refused before anything is made; then VOC and its dictionary folder VOC.DIC are created.
    if (!accounts.mkpath(QStringLiteral(".")) || accounts.exists(name)
        || !accounts.mkpath(name + QLatin1Char('/') + kVocName)
        || !accounts.mkpath(name + QLatin1Char('/') + kVocName + kDictSuffix)) {
        setError(error, QStringLiteral("Cannot create account ") + name);
        return std::nullopt;
    }
    const DirectoryFile voc(accounts.absoluteFilePath(name + QLatin1Char('/') + kVocName));
    // The VOC's own record points at the folders VOC and VOC.DIC, so "VOC" and "DICT VOC" resolve
    // through it.
    const QString pointer
        = QStringLiteral("F Vocabulary") + kFieldMark + kVocName + kFieldMark + kVocName + kDictSuffix;
    if (voc.write(kVocName, pointer, error) != ItemStatus::Ok)
        return std::nullopt;
    for (const QString& verb : verbs) {
        const QString record = QStringLiteral("V Verb") + kFieldMark + QStringLiteral("IN") + kFieldMark + verb;
        if (voc.write(verb, record, error) != ItemStatus::Ok)
            return std::nullopt;
    }
    // Opened by its folder: a new account may still be a hidden staging
    // folder, which open() would not reach.
    const QString folder = QFileInfo(accounts.absoluteFilePath(name)).canonicalFilePath();
    return Account(QFileInfo(root).canonicalFilePath(), folder, QFileInfo(folder).fileName());
}

int Account::removeStaleTemporaryFiles(const QString& root)
{
    int removed = 0;
    // Hidden folders are walked as well, so dotted and staging folders are cleaned too; NoSymLinks
    // keeps the walk from following links out of the accounts tree.
    QDirIterator folders(accountsFolder(root),
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (folders.hasNext())
        removed += DirectoryFile(folders.next()).removeStaleTemporaries();
    return removed;
}

DirectoryFile Account::voc() const
{
    return DirectoryFile(m_path + QLatin1Char('/') + kVocName);
}

std::optional<QString> Account::pathInside(const QString& relative, QString* error) const
{
    // The relative path is joined to the account folder and then resolved, so a link or ".." is
    // judged by where it really ends.
    const QString path = canonical(QDir(m_path).absoluteFilePath(relative));
    if (path == m_path) {
        setError(error, QStringLiteral("File path is the account folder itself: ") + relative);
        return std::nullopt;
    }
    if (path.isEmpty() || !isInside(path, m_path)) {
        setError(error, QStringLiteral("File path lies outside the account: ") + relative);
        return std::nullopt;
    }
    if (passesHiddenFolder(path, m_path)) {
        // Answered as a folder that is not there, giving nothing away.
        setError(error, QStringLiteral("File folder missing: ") + relative);
        return std::nullopt;
    }
    return path;
}

std::optional<DirectoryFile> Account::openFile(const QString& vocName, QString* error) const
{
    // "dict items" and " DICT  ITEMS " both select the dictionary of ITEMS, because the prefix is
    // matched without case and the rest is trimmed again.
    QString name = vocName.trimmed();
    bool dict = false;
    if (name.startsWith(kDictPrefix, Qt::CaseInsensitive)) {
        dict = true;
        name = name.mid(kDictPrefix.size()).trimmed();
    }
    if (!isValidFileName(name, error))
        return std::nullopt;
    return resolvePointer(name, dict, 0, error);
}

std::optional<DirectoryFile> Account::resolvePointer(const QString& name, bool dict, int depth,
                                                     QString* error) const
{
    QString record;
    // A VOC that has no VOC record of its own still resolves "VOC", through an F pointer made on
    // the spot that matches the one create() writes.
    if (voc().read(name, record) != ItemStatus::Ok) {
        if (name != kVocName) {
            setError(error, QStringLiteral("File not found in VOC: ") + name);
            return std::nullopt;
        }
        record = QStringLiteral("F") + kFieldMark + kVocName + kFieldMark + kVocName + kDictSuffix;
    }
    // Only the first character of field 1 decides the type, compared without case, so "F
    // Vocabulary" and "f" are both F pointers.
    const QString type = field(record, 1).left(1).toUpper();
    if (type == QLatin1String("F")) {
        // Field 2 holds the data path and field 3 the dictionary path, both relative to this
        // account.
        const QString relative = field(record, dict ? 3 : 2);
        if (relative.isEmpty()) {
            setError(error, QStringLiteral("File has no ") + (dict ? QStringLiteral("dictionary: ") : QStringLiteral("data part: ")) + name);
            return std::nullopt;
        }
        const auto path = pathInside(relative, error);
        if (!path)
            return std::nullopt;
        DirectoryFile file(*path);
        if (!file.isValid()) {
            setError(error, QStringLiteral("File folder missing: ") + relative);
            return std::nullopt;
        }
        return file;
    }
    if (type == QLatin1String("Q") && depth < kMaxPointerDepth) {
        const QString accountName = field(record, 2);
        const QString target = field(record, 3);
        if (!isValidFileName(target, error))
            return std::nullopt;
        // An empty account field points into this same account. Otherwise the other account is
        // opened under the same root and resolves the name there, so its F pointer is checked
        // against that account's own folder.
        if (accountName.isEmpty())
            return resolvePointer(target, dict, depth + 1, error);
        if (!isValidFileName(accountName, error))
            return std::nullopt;
        const auto other = open(m_root, accountName, error);
        if (!other)
            return std::nullopt;
        return other->resolvePointer(target, dict, depth + 1, error);
    }
    setError(error, QStringLiteral("Not a file pointer: ") + name);
    return std::nullopt;
}

bool Account::createFile(const QString& name, QString* error) const
{
    const QString dictName = name + kDictSuffix;
    if (!isValidFileName(name, error) || !isValidFileName(dictName, error)
        || !DirectoryFile::isValidId(name, error))
        return false;
    // A name starting with a dot would make a hidden folder, which pathInside answers as missing,
    // so the file could never be opened.
    if (name.startsWith(QLatin1Char('.'))) {
        setError(error, QStringLiteral("A file name cannot start with a dot: ") + name);
        return false;
    }
    // The VOC is checked first and then the disk, so neither an existing pointer nor folders
    // already there are taken over.
    if (voc().contains(name)) {
        setError(error, QStringLiteral("File already exists: ") + name);
        return false;
    }
    QDir dir(m_path);
    if (dir.exists(name) || dir.exists(dictName) || !dir.mkdir(name) || !dir.mkdir(dictName)) {
        setError(error, QStringLiteral("Cannot create the folders of file ") + name);
        return false;
    }
    // Both paths are relative to the account folder, as resolvePointer expects.
    const QString pointer = QStringLiteral("F") + kFieldMark + name + kFieldMark + dictName;
    return voc().write(name, pointer, error) == ItemStatus::Ok;
}

bool Account::deleteFile(const QString& name, QString* error) const
{
    // Every check is made in foldersOfFile before anything is removed. After that, only a failing
    // removal leaves the file part deleted, and the messages say so.
    const auto folders = foldersOfFile(name, error);
    if (!folders)
        return false;
    for (const QString& folder : *folders) {
        if (!QDir(folder).removeRecursively()) {
            setError(error,
                QStringLiteral("Cannot remove the folder %1 of file %2; the file is partly deleted")
                    .arg(QDir(m_path).relativeFilePath(folder), name));
            return false;
        }
    }
    QString why;
    // The VOC entry is removed last, so after a failed folder removal the pointer remains and
    // deleteFile can be called again.
    if (voc().remove(name, &why) != ItemStatus::Ok) {
        setError(
            error, QStringLiteral("Deleted the folders of file %1 but not its VOC entry: %2").arg(name, why));
        return false;
    }
    return true;
}

std::optional<QStringList> Account::foldersOfFile(const QString& name, QString* error) const
{
    if (!isValidFileName(name, error))
        return std::nullopt;
    // VOC is refused by name; its folders are also always among those that foldersInUse reports.
    if (name == kVocName) {
        setError(error, QStringLiteral("Refused to delete file VOC: it is the account's VOC"));
        return std::nullopt;
    }
    QString record;
    if (voc().read(name, record) != ItemStatus::Ok
        || field(record, 1).left(1).toUpper() != QLatin1String("F")) {
        setError(error, QStringLiteral("Not a file: ") + name);
        return std::nullopt;
    }
    QStringList folders;
    // Fields 2 and 3 are gathered. A pointer whose data and dictionary share one folder lists it
    // once, and a folder that no longer exists is left out rather than refused.
    for (int n : {2, 3}) {
        const QString relative = field(record, n);
        if (relative.isEmpty())
            continue;
        QString why;
        const auto path = pathInside(relative, &why);
        if (!path) {
            setError(error, QStringLiteral("Refused to delete file %1: %2").arg(name, why));
            return std::nullopt;
        }
        if (QFileInfo(*path).isDir() && !folders.contains(*path))
            folders << *path;
    }
    // A folder is refused when another user's folder is that folder or lies below it; for example,
    // ITEMS is refused while BP points at ITEMS/SUB.
    const auto others = foldersInUse(name);
    for (const QString& folder : std::as_const(folders)) {
        for (const auto& [path, user] : others) {
            if (path == folder || isInside(path, folder)) {
                setError(error,
                    QStringLiteral("Refused to delete file %1: its folder %2 is also used by %3; "
                                   "nothing was deleted")
                        .arg(name, QDir(m_path).relativeFilePath(folder), user));
                return std::nullopt;
            }
        }
    }
    return folders;
}

std::vector<std::pair<QString, QString>> Account::foldersInUse(const QString& except) const
{
    const QString vocUser = QStringLiteral("the account's VOC");
    // The VOC folder and its dictionary are always listed, whatever the VOC records say.
    std::vector<std::pair<QString, QString>> used {
        { m_path + QLatin1Char('/') + kVocName, vocUser },
        { canonical(m_path + QLatin1Char('/') + kVocName + kDictSuffix), vocUser },
    };
    const DirectoryFile file = voc();
    for (const QString& id : file.ids()) {
        QString record;
        if (id == except || file.read(id, record) != ItemStatus::Ok
            || field(record, 1).left(1).toUpper() != QLatin1String("F"))
            continue;
        // The VOC's own record is reported as the account's VOC, not as "file VOC".
        const QString user = id == kVocName ? vocUser : QStringLiteral("file ") + id;
        for (int n : { 2, 3 }) {
            const QString relative = field(record, n);
            if (relative.isEmpty())
                continue;
            // Paths that fail pathInside (outside the account, hidden or unresolvable) are skipped
            // rather than reported.
            if (const auto path = pathInside(relative, nullptr))
                used.emplace_back(*path, user);
        }
    }
    return used;
}

QStringList Account::fileNames() const
{
    QStringList names;
    const DirectoryFile file = voc();
    for (const QString& id : file.ids()) {
        QString record;
        if (file.read(id, record) != ItemStatus::Ok)
            continue;
        const QString type = field(record, 1).left(1).toUpper();
        // Only F and Q records count; verb records and items that cannot be read are left out.
        if (type == QLatin1String("F") || type == QLatin1String("Q"))
            names << id;
    }
    return names;
}

} // namespace devserver
