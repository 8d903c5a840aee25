#include "featureverbs.h"

#include "account.h"
#include "commandline.h"
#include "marks.h"
#include "query/accountsource.h"
#include "query/expression.h"
#include "query/expressionevaluator.h"
#include "query/itemnesting.h"
#include "query/querydictionary.h"

#include <QCryptographicHash>
#include <QSet>

namespace devserver {

namespace {

    // The record line (from 1) that holds an I-type's expression.
    constexpr int ExpressionLine = 2;

    // The functions an expression calls, in order, each once. Walks the tree
    // (its height is bounded by the parser).
    void collectCalls(const ExprNode& node, QStringList& calls, QSet<QString>& seen)
    {
        if (node.kind == ExprNode::Kind::Call && !seen.contains(node.text)) {
            seen.insert(node.text);
            calls.append(node.text);
        }
        for (const ExprPtr& arg : node.args)
            collectCalls(*arg, calls, seen);
    }

    // The first fault of one item's expression, or empty when it is sound.
    QString expressionFault(const QString& name, const QString& text, const QueryDictionary& dictionary)
    {
        QString error;
        const auto parsed = parseExpression(text, &error);
        if (!parsed)
            return error;
        for (const QString& used : referencedNames(**parsed)) {
            if (used.compare(name, Qt::CaseInsensitive) == 0)
                return QStringLiteral("the expression refers to the item itself");
            if (!isBuiltinName(used) && !dictionary.record(used))
                return QStringLiteral("Unknown name %1").arg(used);
        }
        QStringList calls;
        QSet<QString> seen;
        collectCalls(**parsed, calls, seen);
        for (const QString& function : calls)
            if (!isKnownFunction(function))
                return QStringLiteral("Unknown function %1").arg(function);
        return itemNestingFault(name, dictionary);
    }

    bool isCalculated(const QString& record)
    {
        const QString type = record.section(kFieldMark, 0, 0).trimmed().left(1).toUpper();
        return type == u"I" || type == u"V";
    }

    // The fields of a calculated item that define it; the compiler's object
    // code follows them.
    constexpr int DefinitionFields = 7;

    // A sound item gets its object code written into the item, as a real
    // server's compiler does: fields 8 on, after the definition (padded to
    // its seven fields). Here the code is a stamp of the expression. An item
    // whose code is current is not written again.
    void storeObjectCode(
        const CommandContext& context, const QString& dictFile, const QString& id, const QString& record)
    {
        QStringList fields = record.split(kFieldMark);
        const QString expression = fields.value(ExpressionLine - 1);
        fields.resize(qMax(fields.size(), qsizetype(DefinitionFields)));
        fields.resize(DefinitionFields);
        fields << QStringLiteral("OBJ1")
               << QString::fromLatin1(
                      QCryptographicHash::hash(expression.toUtf8(), QCryptographicHash::Sha1).toHex());
        const QString compiled = fields.join(kFieldMark);
        if (compiled == record)
            return;
        if (const auto file = context.account->openFile(dictFile))
            file->write(id, compiled);
    }

} // namespace

CommandResult compileDictVerb(CommandContext& context, const QString& line)
{
    QList<CommandWord> given = commandWords(line);
    given.removeFirst();
    if (given.isEmpty() || !context.account)
        return CommandResult::ok(QStringLiteral("Usage: CD file [item...]"), -1);
    const QString file = given.takeFirst().text;
    const AccountRecordSource source(*context.account);
    const QString dictFile = QStringLiteral("DICT ") + file;
    const auto ids = source.ids(dictFile);
    if (!ids)
        return CommandResult::ok(QStringLiteral("Cannot open file %1").arg(dictFile), -1);
    const bool every = given.isEmpty() || namesEveryItem(given);
    QStringList words = wordTexts(given);
    if (every)
        words = *ids;

    // Listed like a compiler's run: a line naming each item, then its fault
    // on the line of the record that holds the expression.
    const QueryDictionary dictionary(source, file);
    QStringList lines;
    int faults = 0;
    for (const QString& id : words) {
        const auto record = source.read(dictFile, id);
        if (record && !isCalculated(*record) && every)
            continue;
        lines.append(QStringLiteral("Compiling %1 %2").arg(dictFile, id));
        if (!record) {
            lines.append(QStringLiteral("Not found in %1").arg(dictFile));
            ++faults;
            continue;
        }
        if (!isCalculated(*record)) {
            lines.append(QStringLiteral("Not an I-type item, nothing to check"));
            continue;
        }
        const QString fault = expressionFault(id, record->section(kFieldMark, 1, 1), dictionary);
        if (fault.isEmpty()) {
            lines.append(QStringLiteral("Expression checked, no errors"));
            storeObjectCode(context, dictFile, id, *record);
        } else {
            lines.append(QStringLiteral("%1: %2").arg(ExpressionLine).arg(fault));
            ++faults;
        }
    }
    if (lines.isEmpty())
        lines.append(QStringLiteral("No I-type items in %1").arg(dictFile));
    return CommandResult::ok(lines.join(kFieldMark), faults);
}

} // namespace devserver
