/*
 * Tests the cross-reference index by building small sets of items with the Account helper. Account
 * scans each item's text with the shipped scanner into the index and edits the catalog by reading
 * it, changing it and setting it back. Query results become "file item:line: word target" strings
 * (described) or "file item" strings (keys), so each expectation checks content and order
 * together. The later tests walk the call tree over the same index, both whole and one level at a
 * time, and check its node limit. Each test builds its own Account, so no index state is shared
 * between tests.
 */
#include "xrefcalltree.h"
#include "xrefindex.h"
#include "xreftestlanguage.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// A small account: the index of the items given as (file, item, text).
struct Account {
    // The index under test; every builder call changes it in place, and tests query it directly.
    TXrefIndex index;
    Account& item(const char* file, const char* name, const char* text)
    {
        // Scanning a key that is already present replaces that item's earlier uses, which the
        // XrefChanges test relies on when it rescans MAIN.
        index.setItem(shippedScanner().scan(file, name, QString::fromUtf8(text)));
        return *this;
    }
    Account& catalog(const char* name, const char* file, const char* item)
    {
        // The catalog is taken by value, so the edit reaches the index only through setCatalog.
        // The name is also added to vocNames, and an empty file and item (as for SUB.VOCONLY) give
        // an entry that names no item.
        TXrefCatalog c = index.catalog();
        c.vocNames.insert(name);
        c.entries.insert(name, { file, item });
        index.setCatalog(c);
        return *this;
    }
    Account& voc(const char* name)
    {
        // Adds a VOC name with no catalog entry; in XrefUnused this alone keeps MAIN, which
        // nothing calls, out of unused().
        TXrefCatalog c = index.catalog();
        c.vocNames.insert(name);
        index.setCatalog(c);
        return *this;
    }
};

QStringList described(const QList<TXrefHit>& hits)
{
    QStringList out;
    for (const TXrefHit& hit : hits)
        out << QStringLiteral("%1 %2:%3: %4 %5")
                   .arg(hit.from.file, hit.from.item)
                   .arg(hit.use.line)
                   .arg(xrefUseWord(hit.use.kind), hit.target);
    return out;
}

QStringList keys(const QList<TXrefKey>& list)
{
    QStringList out;
    for (const TXrefKey& key : list)
        out << key.file + u' ' + key.item;
    return out;
}

// SUB.CAT exists both as BP SUB.CAT and through the catalog, and the catalog wins. SUB.HERE is
// found in the caller's own file, BP. SUB.NOWHERE matches nothing and gets an empty key.
// SUB.VOCONLY counts as catalogued even though its entry names no item.
TEST(XrefResolution, CatalogThenCallersFileThenUnresolved)
{
    Account a;
    a.item("BP", "MAIN", "CALL SUB.CAT\nCALL SUB.HERE\nCALL SUB.NOWHERE\nCALL SUB.VOCONLY")
        .item("BP", "SUB.HERE", "SUBROUTINE SUB.HERE\nRETURN")
        .item("LIB", "SUB.CAT.SRC", "SUBROUTINE SUB.CAT\nRETURN")
        .item("BP", "SUB.CAT", "SUBROUTINE SUB.CAT\n* an old copy the catalog does not use\nRETURN")
        .catalog("SUB.CAT", "LIB", "SUB.CAT.SRC")
        .catalog("SUB.VOCONLY", "", "");
    const TXrefKey main { "BP", "MAIN" };
    struct Case {
        const char* name;
        TXrefResolution how;
        TXrefKey key;
    } cases[] = {
        { "SUB.CAT", TXrefResolution::Catalog, { "LIB", "SUB.CAT.SRC" } },
        { "SUB.HERE", TXrefResolution::SameFile, { "BP", "SUB.HERE" } },
        { "SUB.NOWHERE", TXrefResolution::Unresolved, {} },
        { "SUB.VOCONLY", TXrefResolution::Catalog, {} },
    };
    for (const Case& c : cases) {
        const TXrefCallTarget target = a.index.resolveCall(main, c.name);
        EXPECT_EQ(target.how, c.how) << c.name;
        EXPECT_EQ(target.key, c.key) << c.name;
    }
    EXPECT_EQ(described(a.index.unresolved()), QStringList({ "BP MAIN:3: call SUB.NOWHERE" }));
    EXPECT_EQ(
        described(a.index.callersOf({ "LIB", "SUB.CAT.SRC" })), QStringList({ "BP MAIN:1: call SUB.CAT" }));
    // The old copy BP SUB.CAT has no callers, because the catalog sent MAIN's call to LIB
    // SUB.CAT.SRC.
    EXPECT_TRUE(a.index.callersOf({ "BP", "SUB.CAT" }).isEmpty());
}

TEST(XrefWhereUsed, CallsIncludesAndOpensOfAName)
{
    Account a;
    a.item("BP", "REPORT",
         "PROGRAM REPORT\n$INCLUDE INCLUDES FILES.EQU\nOPEN CUST.FILE TO F ELSE STOP\nCALL SUB.ONE(X)\n"
         "OPEN \"CUSTOMERS\" TO G ELSE STOP")
        .item("BP", "UPDATE",
            "$INCLUDE INCLUDES OUTER.EQU\nOPEN CUST.FILE TO F ELSE STOP\nCALL @VIA\ncall SUB.ONE")
        .item("BP", "SUB.ONE", "SUBROUTINE SUB.ONE\nRETURN")
        .item("BP", "LOCAL", "EQU CUST.FILE TO \"LOCAL.CUSTOMERS\"\nOPEN CUST.FILE TO F ELSE STOP")
        .item("INCLUDES", "FILES.EQU", "EQU CUST.FILE TO \"CUSTOMERS\"")
        .item("INCLUDES", "OUTER.EQU", "$INCLUDE INCLUDES FILES.EQU")
        .catalog("SUB.ALIAS", "BP", "SUB.ONE")
        .item("BP", "ALIASED", "CALL SUB.ALIAS");

    // An EQU in the item wins; one in an include, or an include of an include, serves too.
    EXPECT_EQ(described(a.index.whereUsed("CUSTOMERS")),
        QStringList(
            { "BP REPORT:3: open CUSTOMERS", "BP REPORT:5: open CUSTOMERS", "BP UPDATE:2: open CUSTOMERS" }));
    // LOCAL's own EQU maps CUST.FILE to LOCAL.CUSTOMERS, so its open is listed here and not under
    // CUSTOMERS.
    EXPECT_EQ(
        described(a.index.whereUsed("LOCAL.CUSTOMERS")), QStringList({ "BP LOCAL:2: open LOCAL.CUSTOMERS" }));
    // By its name (a keyword in any case) and through a catalogued alias.
    EXPECT_EQ(described(a.index.whereUsed("SUB.ONE")),
        QStringList(
            { "BP ALIASED:1: call SUB.ALIAS", "BP REPORT:4: call SUB.ONE", "BP UPDATE:4: call SUB.ONE" }));
    // An include is found by the included item's name, whether it comes from a program or from
    // inside another include item.
    EXPECT_EQ(described(a.index.whereUsed("FILES.EQU")),
        QStringList({ "BP REPORT:2: include INCLUDES FILES.EQU",
            "INCLUDES OUTER.EQU:1: include INCLUDES FILES.EQU" }));
    // Asking by key gives the same three hits as asking by name, including the call made through
    // the catalogued alias.
    EXPECT_EQ(described(a.index.usesOf({ "BP", "SUB.ONE" })),
        QStringList(
            { "BP ALIASED:1: call SUB.ALIAS", "BP REPORT:4: call SUB.ONE", "BP UPDATE:4: call SUB.ONE" }));
    // Indirect calls reach nothing and are not unresolved either.
    EXPECT_TRUE(a.index.unresolved().isEmpty());
}

// The header decides the kind. An item with no header counts as a Program (BARE) unless another
// item includes it (COMMON), which makes it IncludeOnly.
TEST(XrefKinds, HeaderOrIncludedOrProgram)
{
    Account a;
    a.item("BP", "P", "PROGRAM P\n$INCLUDE INCLUDES COMMON")
        .item("BP", "S", "SUBROUTINE S\nRETURN")
        .item("BP", "F", "FUNCTION F(X)\nRETURN X")
        .item("BP", "BARE", "CRT 1")
        .item("INCLUDES", "COMMON", "EQU A TO 1");
    EXPECT_EQ(a.index.kindOf({ "BP", "P" }), TXrefItemKind::Program);
    EXPECT_EQ(a.index.kindOf({ "BP", "S" }), TXrefItemKind::Subroutine);
    EXPECT_EQ(a.index.kindOf({ "BP", "F" }), TXrefItemKind::Function);
    EXPECT_EQ(a.index.kindOf({ "BP", "BARE" }), TXrefItemKind::Program);
    EXPECT_EQ(a.index.kindOf({ "INCLUDES", "COMMON" }), TXrefItemKind::IncludeOnly);
}

TEST(XrefUnused, NothingCallsIncludesOrNamesThem)
{
    Account a;
    a.item("BP", "MAIN", "CALL USED\n$INCLUDE INCLUDES COMMON")
        .item("BP", "USED", "SUBROUTINE USED\nRETURN")
        .item("BP", "ORPHAN", "SUBROUTINE ORPHAN\nRETURN")
        .item("BP", "CATALOGUED", "SUBROUTINE C\nRETURN")
        .item("INCLUDES", "COMMON", "EQU A TO 1")
        .item("INCLUDES", "STALE", "EQU B TO 2")
        .catalog("C", "BP", "CATALOGUED")
        .voc("MAIN");
    // USED is called, COMMON is included, CATALOGUED is named by catalog entry C, and MAIN is a
    // VOC name, so only ORPHAN and STALE remain.
    EXPECT_EQ(keys(a.index.unused()), QStringList({ "BP ORPHAN", "INCLUDES STALE" }));
}

TEST(XrefChanges, ReplacingRemovingAndCopyingAnItemChangeTheAnswers)
{
    Account a;
    a.item("BP", "MAIN", "CALL SUB.ONE").item("BP", "SUB.ONE", "SUBROUTINE SUB.ONE\nRETURN");
    EXPECT_EQ(a.index.whereUsed("SUB.ONE").size(), 1);
    // The rescan drops MAIN's call to SUB.ONE, so SUB.ONE has no uses left and SUB.TWO is
    // unresolved.
    a.item("BP", "MAIN", "CALL SUB.TWO");
    EXPECT_TRUE(a.index.whereUsed("SUB.ONE").isEmpty());
    EXPECT_EQ(described(a.index.unresolved()), QStringList({ "BP MAIN:1: call SUB.TWO" }));
    // The copy creates BP SUB.TWO, so MAIN's call now resolves in its own file; removing the copy
    // makes it unresolved again.
    ASSERT_TRUE(a.index.copyItem({ "BP", "SUB.ONE" }, { "BP", "SUB.TWO" }));
    EXPECT_TRUE(a.index.unresolved().isEmpty());
    ASSERT_TRUE(a.index.removeItem({ "BP", "SUB.TWO" }));
    EXPECT_EQ(a.index.unresolved().size(), 1);
    // Removing a key that is no longer present returns false.
    EXPECT_FALSE(a.index.removeItem({ "BP", "SUB.TWO" }));
}

// The tree printed one node a line, two blanks a level.
void print(const TXrefTreeNode& node, int depth, QStringList& out)
{
    // The root itself is never printed, only its descendants. Depth 2, for example, indents by
    // four blanks: "    B:2 A (cycle)".
    for (const TXrefTreeNode& child : node.children) {
        QString line = QString(depth * 2, u' ') + child.from.item + u':' + QString::number(child.line) + u' '
            + child.name;
        if (child.cycle)
            line += " (cycle)";
        if (child.unresolved)
            line += " (unresolved)";
        out << line;
        print(child, depth + 1, out);
    }
}

// A calls B twice, but only "A:2 B" appears. A callee already on the path from the root is flagged
// as a cycle and not expanded. The indirect @DYN shows as DYN with neither flag.
TEST(XrefCallTree, BothWaysWithCyclesShownOnce)
{
    Account a;
    a.item("BP", "MAIN", "CALL A\nCALL MISSING\nCALL @DYN")
        .item("BP", "A", "SUBROUTINE A\nCALL B\nCALL B")
        .item("BP", "B", "SUBROUTINE B\nCALL A\nCALL SELF")
        .item("BP", "SELF", "SUBROUTINE SELF\nCALL SELF");
    QStringList down;
    print(xrefCallTree(a.index, { "BP", "MAIN" }, TXrefDirection::Callees), 0, down);
    EXPECT_EQ(down,
        QStringList({ "MAIN:1 A", "  A:2 B", "    B:2 A (cycle)", "    B:3 SELF", "      SELF:2 SELF (cycle)",
            "MAIN:2 MISSING (unresolved)", "MAIN:3 DYN" }));
    QStringList up;
    print(xrefCallTree(a.index, { "BP", "B" }, TXrefDirection::Callers), 0, up);
    EXPECT_EQ(up, QStringList({ "A:2 B", "  B:2 A (cycle)", "  MAIN:1 A" }));
}

// One level as the panel asks for it: the path is the items from the root
// down; "+" marks a node with a level of its own below it.
TEST(XrefCallTree, ALevelAtATimeLooksForCyclesOnItsPath)
{
    Account a;
    a.item("BP", "MAIN", "CALL A\nCALL MISSING\nCALL @DYN")
        .item("BP", "A", "SUBROUTINE A\nCALL B")
        .item("BP", "B", "SUBROUTINE B\nCALL A\nCALL LEAF")
        .item("BP", "LEAF", "SUBROUTINE LEAF\nRETURN");
    // The path lists items from the root down to the node being expanded; only the direct callees
    // or callers of its last item are returned.
    const auto level = [&](QList<TXrefKey> path, TXrefDirection direction) {
        QStringList out;
        for (const TXrefTreeNode& node : xrefCallTreeLevel(a.index, path, direction))
            out << node.from.item + u':' + QString::number(node.line) + u' ' + node.name
                    + (node.cycle ? " (cycle)" : "") + (node.unresolved ? " (unresolved)" : "")
                    + (node.hasChildren ? " +" : "");
        return out;
    };
    const TXrefKey main { "BP", "MAIN" }, subA { "BP", "A" }, subB { "BP", "B" };
    // Only A gets "+", because MISSING resolves to nothing and DYN is an indirect call.
    EXPECT_EQ(level({ main }, TXrefDirection::Callees),
        QStringList({ "MAIN:1 A +", "MAIN:2 MISSING (unresolved)", "MAIN:3 DYN" }));
    // A is already on the path, so it is flagged as a cycle and gets no "+"; LEAF calls nothing,
    // so it gets no "+" either.
    EXPECT_EQ(
        level({ main, subA, subB }, TXrefDirection::Callees), QStringList({ "B:2 A (cycle)", "B:3 LEAF" }));
    EXPECT_EQ(level({ subB, subA }, TXrefDirection::Callers), QStringList({ "B:2 A (cycle)", "MAIN:1 A" }));
    // An empty path has no last item to expand, so the result is empty.
    EXPECT_TRUE(level({}, TXrefDirection::Callers).isEmpty());
}

TEST(XrefCallTree, StopsAtItsNodeLimit)
{
    Account a;
    a.item("BP", "ROOT", "CALL A\nCALL B\nCALL C\nCALL D");
    for (const char* name : { "A", "B", "C", "D" })
        a.item("BP", name, "SUBROUTINE X\nRETURN");
    // With the last argument set to 2, only two of ROOT's four callees are kept.
    const TXrefTreeNode tree = xrefCallTree(a.index, { "BP", "ROOT" }, TXrefDirection::Callees, 64, 2);
    EXPECT_EQ(tree.children.size(), 2);
}

} // namespace
