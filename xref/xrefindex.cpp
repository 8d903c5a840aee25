/*
 * Holds every item of an account keyed by file and item name, along with a name-to-keys table, the
 * server catalog and the covered files, and answers cross-reference questions from them. Every
 * change to items or catalog goes through changed(), which drops the reverse tables. reverse()
 * makes them again at the next question by walking every use of every item and filing it by target
 * through resolveCall, the include rule and openedFile. hitsOf turns table entries into value hits
 * sorted by item and line.
 */
#include "xrefindex.h"

#include <algorithm>

namespace {

// Includes inside includes are followed this deep when an EQU is looked up.
constexpr int MaxIncludeDepth = 8;

// Orders by calling item, then line; stable_sort keeps the table's order for uses on the same
// line.
bool hitBefore(const TXrefHit& a, const TXrefHit& b)
{
    if (!(a.from == b.from))
        return a.from < b.from;
    return a.use.line < b.use.line;
}

void sortHits(QList<TXrefHit>& hits) { std::stable_sort(hits.begin(), hits.end(), hitBefore); }

// The bytes of a string's text, counted once however many strings share it
// (the header of the string itself is in the size of what holds it).
class StringBytes {
public:
    // Keyed on the data pointer, so shared copies of one string count once, while equal strings
    // with separate buffers each count. capacity() is doubled for two-byte UTF-16 units: a
    // 10-character string with capacity 10 counts 36.
    qsizetype operator()(const QString& s)
    {
        if (s.isEmpty() || fSeen.contains(s.constData()))
            return 0;
        fSeen.insert(s.constData());
        return s.capacity() * 2 + 16; // the shared block's header
    }

private:
    QSet<const void*> fSeen;
};

} // namespace

// One use, pointing into the items (the tables are made again after any
// change, so the pointers stay good while they live).
struct TXrefIndex::Ref {
    // from points at the key stored in fItems and use at an element of that item's uses; target is
    // the name called, "FILE ITEM" for an include, or the opened file.
    const TXrefKey* from;
    const TXrefUse* use;
    QString target;
};

struct TXrefIndex::Reverse {
    QHash<TXrefKey, QList<Ref>> callers; // resolved CALLs, by the item reached
    QHash<QString, QList<Ref>> callsByName; // every direct CALL, by the name called
    QHash<TXrefKey, QList<Ref>> includers; // includes, by the item included
    QHash<QString, QList<Ref>> includesByName; // includes, by the item name
    QHash<QString, QList<Ref>> openers; // OPENs, by the file opened
    QSet<TXrefKey> catalogued; // items a catalog entry names as its source
    QList<Ref> unresolved;
    // Counts every use walked, indirect calls included; memoryBytes uses it.
    qsizetype refs = 0;
};

TXrefIndex::TXrefIndex() = default;
TXrefIndex::~TXrefIndex() = default;
TXrefIndex::TXrefIndex(TXrefIndex&&) noexcept = default;
TXrefIndex& TXrefIndex::operator=(TXrefIndex&&) noexcept = default;

// The reverse tables are not copied because their pointers lead into other's items; the copy
// builds its own when first asked.
TXrefIndex::TXrefIndex(const TXrefIndex& other)
    : fItems(other.fItems)
    , fByName(other.fByName)
    , fCatalog(other.fCatalog)
    , fFiles(other.fFiles)
{
}

TXrefIndex& TXrefIndex::operator=(const TXrefIndex& other)
{
    if (this != &other) {
        fItems = other.fItems;
        fByName = other.fByName;
        fCatalog = other.fCatalog;
        fFiles = other.fFiles;
        changed();
    }
    return *this;
}

void TXrefIndex::changed() { fReverse.reset(); }

void TXrefIndex::setItem(TXrefItem item)
{
    const TXrefKey key { item.file, item.item };
    // fByName gets the key only for a new item, so replacing an item does not list it twice.
    if (!fItems.contains(key))
        fByName[key.item].append(key);
    fItems.insert(key, std::move(item));
    changed();
}

bool TXrefIndex::removeItem(const TXrefKey& key)
{
    if (!fItems.remove(key))
        return false;
    QList<TXrefKey>& named = fByName[key.item];
    named.removeAll(key);
    // An emptied list is removed, so fByName holds only names that still have items.
    if (named.isEmpty())
        fByName.remove(key.item);
    changed();
    return true;
}

bool TXrefIndex::copyItem(const TXrefKey& from, const TXrefKey& to)
{
    const TXrefItem* source = item(from);
    if (!source)
        return false;
    // Copied into a local before setItem, since inserting into fItems may rehash and leave source
    // pointing at moved storage.
    TXrefItem copy = *source;
    copy.file = to.file;
    copy.item = to.item;
    setItem(std::move(copy));
    return true;
}

const TXrefItem* TXrefIndex::item(const TXrefKey& key) const
{
    const auto found = fItems.constFind(key);
    return found == fItems.constEnd() ? nullptr : &*found;
}

void TXrefIndex::setCatalog(TXrefCatalog catalog)
{
    fCatalog = std::move(catalog);
    changed();
}

void TXrefIndex::clear()
{
    fItems.clear();
    fByName.clear();
    fCatalog = {};
    fFiles.clear();
    changed();
}

// Example for caller {BP, MAIN} and name SUB: a catalog entry SUB -> {LIB, SUB} gives Catalog
// {LIB, SUB} even when BP has SUB; an entry without a source item gives Catalog {BP, SUB} if that
// exists, else Catalog with an empty key, which still counts as resolved; with no entry, SameFile
// {BP, SUB} or the default Unresolved.
TXrefCallTarget TXrefIndex::resolveCall(const TXrefKey& caller, const QString& name) const
{
    const auto entry = fCatalog.entries.constFind(name);
    const TXrefKey sameFile { caller.file, name };
    const bool inSameFile = fItems.contains(sameFile);
    if (entry != fCatalog.entries.constEnd()) {
        // An entry that does not say where its source is: the item of that
        // name beside the caller, when there is one.
        if (entry->item.isEmpty())
            return { TXrefResolution::Catalog, inSameFile ? sameFile : TXrefKey {} };
        return { TXrefResolution::Catalog, *entry };
    }
    if (inSameFile)
        return { TXrefResolution::SameFile, sameFile };
    return {};
}

TXrefKey TXrefIndex::resolveInclude(const TXrefKey& includer, const TXrefUse& use) const
{
    const TXrefKey key { use.file.isEmpty() ? includer.file : use.file, use.name };
    return fItems.contains(key) ? key : TXrefKey {};
}

QString TXrefIndex::openedFile(const TXrefKey& opener, const TXrefUse& use) const
{
    // A literal OPEN names the file itself; otherwise use.name is an EQU name to look up.
    if (!use.viaName)
        return use.name;
    QList<TXrefKey> seen;
    // Breadth first: the item itself, then what it includes, and so on.
    QList<TXrefKey> level { opener };
    // depth runs from 0 to MaxIncludeDepth, so the opener and up to 8 levels of includes are
    // searched; seen skips items reached twice, so include cycles end. The nearest level that
    // defines the name wins, and within an item its first matching EQU.
    for (int depth = 0; depth <= MaxIncludeDepth && !level.isEmpty(); ++depth) {
        QList<TXrefKey> next;
        for (const TXrefKey& key : level) {
            const TXrefItem* it = item(key);
            if (!it || seen.contains(key))
                continue;
            seen << key;
            for (const TXrefEquate& equate : it->equates)
                if (equate.name == use.name)
                    return equate.value;
            for (const TXrefUse& inner : it->uses)
                if (inner.kind == TXrefUseKind::Include)
                    next << resolveInclude(key, inner);
        }
        level = next;
    }
    return QString();
}

TXrefItemKind TXrefIndex::kindOf(const TXrefKey& key) const
{
    const TXrefItem* it = item(key);
    switch (it ? it->header : TXrefHeader::None) {
    case TXrefHeader::Subroutine:
        return TXrefItemKind::Subroutine;
    case TXrefHeader::Function:
        return TXrefItemKind::Function;
    case TXrefHeader::Program:
        return TXrefItemKind::Program;
    case TXrefHeader::None:
        break;
    }
    // With no header, or no such item, being included by something makes it include-only;
    // otherwise it counts as a program.
    return reverse().includers.contains(key) ? TXrefItemKind::IncludeOnly : TXrefItemKind::Program;
}

const TXrefIndex::Reverse& TXrefIndex::reverse() const
{
    if (fReverse)
        return *fReverse;
    auto r = std::make_unique<Reverse>();
    // Every entry's source key, so unused() can exempt it.
    for (const TXrefKey& source : fCatalog.entries)
        r->catalogued.insert(source);
    for (auto it = fItems.constBegin(); it != fItems.constEnd(); ++it) {
        const TXrefKey& from = it.key();
        for (const TXrefUse& use : it->uses) {
            Ref ref { &from, &use, use.name };
            ++r->refs;
            switch (use.kind) {
            case TXrefUseKind::Call: {
                // A catalogued call with no known source is neither unresolved nor a caller; it is
                // only in callsByName.
                const TXrefCallTarget target = resolveCall(from, use.name);
                r->callsByName[use.name].append(ref);
                if (target.how == TXrefResolution::Unresolved)
                    r->unresolved.append(ref);
                else if (!target.key.item.isEmpty())
                    r->callers[target.key].append(ref);
                break;
            }
            case TXrefUseKind::IndirectCall:
                break;
            case TXrefUseKind::Include: {
                // Same rule as resolveInclude, but the key is kept even when the item is missing,
                // so includers also lists includes of absent items, which are then unresolved too.
                const TXrefKey key { use.file.isEmpty() ? from.file : use.file, use.name };
                ref.target = key.file + u' ' + key.item;
                r->includers[key].append(ref);
                r->includesByName[use.name].append(ref);
                if (!fItems.contains(key))
                    r->unresolved.append(ref);
                break;
            }
            case TXrefUseKind::Open: {
                ref.target = openedFile(from, use);
                // An OPEN whose file cannot be worked out is left out of every table.
                if (!ref.target.isEmpty())
                    r->openers[ref.target].append(ref);
                break;
            }
            }
        }
    }
    fReverse = std::move(r);
    return *fReverse;
}

QList<TXrefHit> TXrefIndex::hitsOf(const QList<Ref>& refs)
{
    QList<TXrefHit> hits;
    hits.reserve(refs.size());
    for (const Ref& ref : refs)
        hits.append({ *ref.from, *ref.use, ref.target });
    sortHits(hits);
    return hits;
}

QList<TXrefHit> TXrefIndex::whereUsed(const QString& name) const
{
    const Reverse& r = reverse();
    // Direct calls by this name come first; the loop then adds calls under other names that
    // resolve to an item of this name, skipping those already in the list. Example: a catalog
    // entry X whose source is {LIB, SUB} makes a CALL X show under whereUsed("SUB").
    QList<Ref> refs = r.callsByName.value(name);
    // Calls under another catalogued name that reach an item of this name.
    for (const TXrefKey& key : fByName.value(name))
        for (const Ref& ref : r.callers.value(key))
            if (ref.use->name != name)
                refs << ref;
    // An include counts when its item name matches, whatever file it names, and an OPEN when the
    // opened file has this name; all of them are then sorted together.
    refs << r.includesByName.value(name) << r.openers.value(name);
    return hitsOf(refs);
}

QList<TXrefHit> TXrefIndex::usesOf(const TXrefKey& key) const
{
    const Reverse& r = reverse();
    // A key that is both called and included shows both kinds of use in one sorted list.
    return hitsOf(r.callers.value(key) + r.includers.value(key));
}

QList<TXrefHit> TXrefIndex::callersOf(const TXrefKey& key) const
{
    return hitsOf(reverse().callers.value(key));
}

QList<QPair<TXrefUse, TXrefCallTarget>> TXrefIndex::callsOf(const TXrefKey& key) const
{
    QList<QPair<TXrefUse, TXrefCallTarget>> calls;
    const TXrefItem* it = item(key);
    if (!it)
        return calls;
    // Only CALL and indirect uses are listed; an indirect one gets a default target, which is
    // Unresolved with an empty key.
    for (const TXrefUse& use : it->uses) {
        if (use.kind == TXrefUseKind::Call)
            calls.append({ use, resolveCall(key, use.name) });
        else if (use.kind == TXrefUseKind::IndirectCall)
            calls.append({ use, {} });
    }
    return calls;
}

// This builds the reverse tables when they are absent, while makesCalls reads only the item's own
// uses.
bool TXrefIndex::hasCallers(const TXrefKey& key) const { return reverse().callers.contains(key); }

bool TXrefIndex::makesCalls(const TXrefKey& key) const
{
    const TXrefItem* it = item(key);
    return it && std::any_of(it->uses.begin(), it->uses.end(), [](const TXrefUse& use) {
        return use.kind == TXrefUseKind::Call || use.kind == TXrefUseKind::IndirectCall;
    });
}

QList<TXrefKey> TXrefIndex::unused() const
{
    const Reverse& r = reverse();
    QList<TXrefKey> keys;
    for (auto it = fItems.constBegin(); it != fItems.constEnd(); ++it) {
        const TXrefKey& key = it.key();
        // An item is in use when a call reaches it, an include names it, a catalog entry names it
        // as source, or its name is a VOC name or a catalog entry name, in whatever file.
        if (r.callers.contains(key) || r.includers.contains(key) || r.catalogued.contains(key)
            || fCatalog.vocNames.contains(key.item) || fCatalog.entries.contains(key.item))
            continue;
        keys << key;
    }
    // Sorted so the list comes in key order rather than hash order.
    std::sort(keys.begin(), keys.end());
    return keys;
}

QList<TXrefHit> TXrefIndex::unresolved() const { return hitsOf(reverse().unresolved); }

qsizetype TXrefIndex::memoryBytes() const
{
    StringBytes stringBytes;
    qsizetype bytes = sizeof(*this);
    for (auto it = fItems.constBegin(); it != fItems.constEnd(); ++it) {
        // Estimates from sizeof and capacity rather than the allocator's real figures.
        bytes += sizeof(TXrefKey) + 2 * sizeof(void*) + sizeof(TXrefItem); // hash node and value
        bytes += stringBytes(it.key().file) + stringBytes(it.key().item) + stringBytes(it->file)
            + stringBytes(it->item);
        bytes += it->hash.capacity() + stringBytes(it->declaredName);
        for (const TXrefUse& use : it->uses)
            bytes += sizeof(TXrefUse) + stringBytes(use.name) + stringBytes(use.file) + stringBytes(use.text);
        bytes += stringBytes(it->labels);
        for (const TXrefEquate& equate : it->equates)
            bytes += sizeof(TXrefEquate) + stringBytes(equate.name) + stringBytes(equate.value);
    }
    // The reverse tables, when made: a reference per use and a bucket per name.
    const Reverse& r = reverse();
    // reverse() builds the tables if they are absent, so this call may cost as much as a first
    // question.
    bytes += r.refs * qsizetype(sizeof(Ref))
        + (r.callers.size() + r.callsByName.size() + r.includers.size() + r.includesByName.size()
              + r.openers.size())
            * qsizetype(sizeof(TXrefKey) + sizeof(QList<Ref>) + 2 * sizeof(void*));
    return bytes;
}

QString xrefUseWord(TXrefUseKind kind)
{
    switch (kind) {
    case TXrefUseKind::Call:
        return QStringLiteral("call");
    case TXrefUseKind::IndirectCall:
        return QStringLiteral("indirect");
    case TXrefUseKind::Include:
        return QStringLiteral("include");
    case TXrefUseKind::Open:
        return QStringLiteral("open");
    }
    // Reached only by a value outside the enum, for which nothing is printed.
    return QString();
}

QString xrefKindWord(TXrefItemKind kind)
{
    switch (kind) {
    case TXrefItemKind::Program:
        return QStringLiteral("PROGRAM");
    case TXrefItemKind::Subroutine:
        return QStringLiteral("SUBROUTINE");
    case TXrefItemKind::Function:
        return QStringLiteral("FUNCTION");
    case TXrefItemKind::IncludeOnly:
        return QStringLiteral("include-only");
    }
    return QString();
}
