#pragma once

#include "xrefitem.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

// What the reported kind of an item is.
enum class TXrefItemKind : quint8 { Program, Subroutine, Function, IncludeOnly };

// How a CALL found its subroutine.
enum class TXrefResolution : quint8 {
    Catalog, // the server's catalog (a VOC entry) names it
    SameFile, // an item of that name in the caller's file
    Unresolved,
};

// One use of something by an item: the line that calls, includes or opens.
struct TXrefHit {
    TXrefKey from;
    TXrefUse use;
    QString target; // what is used: the subroutine, "FILE ITEM" of an include, the file opened
};

// A CALL's target.
struct TXrefCallTarget {
    TXrefResolution how = TXrefResolution::Unresolved;
    TXrefKey key; // the item the CALL reaches; empty when catalogued without a known source
};

// The catalog the server keeps: every VOC name (so that a program run from
// the VOC counts as used), and for the catalogued subroutines the source
// item the entry names.
struct TXrefCatalog {
    QSet<QString> vocNames;
    QHash<QString, TXrefKey> entries; // catalogued name -> source (file or item may be empty)
    bool operator==(const TXrefCatalog&) const = default;
};

// The account's cross-reference: every item read, the server's catalog, and
// the answers built from them. The reverse tables (who calls, includes or
// opens what) are made again at the first question after a change.
class TXrefIndex {
public:
    TXrefIndex();
    ~TXrefIndex();
    TXrefIndex(const TXrefIndex& other);
    TXrefIndex& operator=(const TXrefIndex& other);
    TXrefIndex(TXrefIndex&&) noexcept;
    TXrefIndex& operator=(TXrefIndex&&) noexcept;

    // ---- Contents ----
    void setItem(TXrefItem item); // adds it, or replaces the item of that file and name
    bool removeItem(const TXrefKey& key);
    // Copies an item under a new name: its uses stay as they were.
    bool copyItem(const TXrefKey& from, const TXrefKey& to);
    const TXrefItem* item(const TXrefKey& key) const;
    const QHash<TXrefKey, TXrefItem>& items() const { return fItems; }
    void setCatalog(TXrefCatalog catalog);
    const TXrefCatalog& catalog() const { return fCatalog; }
    // The files the index covers (read whole when it was built).
    void setFiles(QSet<QString> files) { fFiles = std::move(files); }
    const QSet<QString>& files() const { return fFiles; }
    void clear();

    // ---- Rules ----
    // Catalog first, then an item of that name in the caller's file.
    TXrefCallTarget resolveCall(const TXrefKey& caller, const QString& name) const;
    // The item an include line reaches (a bare item name: in the includer's
    // file); empty `item` when the index has no such item.
    TXrefKey resolveInclude(const TXrefKey& includer, const TXrefUse& use) const;
    // The file an OPEN opens: the literal, or the EQU of that name in the item
    // or in the items it includes (includes of includes too). Empty when not known.
    QString openedFile(const TXrefKey& opener, const TXrefUse& use) const;
    TXrefItemKind kindOf(const TXrefKey& key) const;

    // ---- Questions ----
    // Every use of a name: the CALLs of it (by name or reaching an item of
    // that name), the includes of an item of that name, the OPENs of a file
    // of that name. In file, item and line order.
    QList<TXrefHit> whereUsed(const QString& name) const;
    // The CALLs and includes that reach this item.
    QList<TXrefHit> usesOf(const TXrefKey& key) const;
    // The items whose CALLs reach this item, and the CALLs this item makes
    // (the target is left empty for an unresolved or indirect call).
    QList<TXrefHit> callersOf(const TXrefKey& key) const;
    QList<QPair<TXrefUse, TXrefCallTarget>> callsOf(const TXrefKey& key) const;
    // Whether callersOf / callsOf would list anything, without listing it.
    bool hasCallers(const TXrefKey& key) const;
    bool makesCalls(const TXrefKey& key) const;
    // Items nothing calls or includes and that neither the VOC nor the
    // catalog names.
    QList<TXrefKey> unused() const;
    // CALLs and includes that reach nothing (indirect calls are not counted).
    QList<TXrefHit> unresolved() const;

    // How many bytes the index holds, roughly (strings counted once however
    // often they are shared, lists, and the reverse tables).
    qsizetype memoryBytes() const;

private:
    struct Ref;
    struct Reverse;
    const Reverse& reverse() const;
    static QList<TXrefHit> hitsOf(const QList<Ref>& refs);
    void changed();

    QHash<TXrefKey, TXrefItem> fItems;
    QHash<QString, QList<TXrefKey>> fByName; // item name -> the items of that name
    TXrefCatalog fCatalog;
    QSet<QString> fFiles;
    mutable std::unique_ptr<Reverse> fReverse;
};

// "call", "indirect", "include" or "open": the words the lists print.
QString xrefUseWord(TXrefUseKind kind);
QString xrefKindWord(TXrefItemKind kind);
