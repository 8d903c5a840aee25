/*
 * Carries texts too long for one call buffer across the interface in pieces. They are kept in a
 * per-connection hash under "sent:N" for pieces arriving and "held:N" for replies waiting to be
 * fetched, where N is the argument index. Action 40 appends a piece to a sent text, and action 41
 * returns a slice of a held text. Before any other operation, assemble replaces each marker
 * argument with its sent text. After it, holdBack stores each over-long reply and leaves a marker
 * in its place.
 */
#include "interfacepieces.h"

#include "marks.h"

#include <iterator>
#include <optional>

namespace devserver {

namespace {

    enum Argument { kAction, kParams, kInData, kOutData, kErrText };

    const QString kMarkerPrefix = QString(QChar(0xFB)) + QStringLiteral("PIECES ");

    // The argument a role letter names, among those that may travel in pieces.
    std::optional<int> argumentOf(const QString& role, bool sending)
    {
        if (role == u"P")
            return kParams;
        if (role == u"I" && sending)
            return kInData;
        if (role == u"O")
            return kOutData;
        if (role == u"E" && !sending)
            return kErrText;
        return std::nullopt;
    }

    QString sentKey(int argument) { return QStringLiteral("sent:%1").arg(argument); }
    QString heldKey(int argument) { return QStringLiteral("held:%1").arg(argument); }

    // The length a marker announces, or -1 when `text` is no marker.
    qsizetype announcedLength(const QString& text)
    {
        // A marker is the prefix followed by a decimal length; a bad or negative number such as
        // "PIECES 12x" makes the argument count as ordinary text.
        if (!text.startsWith(kMarkerPrefix))
            return -1;
        bool numeric = false;
        const qsizetype length = text.mid(kMarkerPrefix.size()).toLongLong(&numeric);
        return numeric && length >= 0 ? length : -1;
    }

    void answer(QStringList& args, int status, const QString& message)
    {
        args[kErrText] = message + kFieldMark + QString::number(status);
    }

    void dropKeys(QHash<QString, QString>& kept, const QString& prefix)
    {
        for (auto it = kept.begin(); it != kept.end();)
            it = it.key().startsWith(prefix) ? kept.erase(it) : std::next(it);
    }

} // namespace

void InterfacePieces::run(int action, QStringList& args)
{
    if (action == kPutPiece)
        put(args);
    else
        get(args);
}

void InterfacePieces::put(QStringList& args)
{
    const auto argument = argumentOf(args[kParams].trimmed(), true);
    if (!argument) {
        answer(args, 3, QStringLiteral("No argument %1 to send in pieces").arg(args[kParams]));
        return;
    }
    (*m_kept)[sentKey(*argument)] += args[kInData];
    answer(args, 0, QString());
}

void InterfacePieces::get(QStringList& args)
{
    const auto argument = argumentOf(args[kParams].trimmed(), false);
    bool numeric = false;
    const qsizetype offset = args[kInData].trimmed().toLongLong(&numeric);
    const auto held = argument ? m_kept->constFind(heldKey(*argument)) : m_kept->constEnd();
    if (held == m_kept->constEnd() || !numeric || offset < 0 || offset > held->size()) {
        answer(args, 3,
            QStringLiteral("No text is held for argument %1 at %2").arg(args[kParams], args[kInData]));
        return;
    }
    args[kOutData] = held->mid(offset, kPieceLength);
    // Once a slice reaches the end, the held text is dropped: a 70,000-character reply is fetched
    // at offsets 0, 32000 and 64000, and 64000 + 32000 >= 70000 removes it.
    if (offset + kPieceLength >= held->size())
        m_kept->remove(heldKey(*argument));
    answer(args, 0, QString());
}

bool InterfacePieces::assemble(QStringList& args, QString* error)
{
    // Any reply not yet fetched is discarded as soon as the next operation starts.
    dropKeys(*m_kept, QStringLiteral("held:"));
    bool complete = true;
    for (int argument : { kParams, kInData, kOutData }) {
        const qsizetype length = announcedLength(args[argument]);
        if (length < 0)
            continue;
        const QString text = m_kept->value(sentKey(argument));
        // A length mismatch stops the loop, so later marker arguments keep their marker text.
        if (text.size() != length) {
            *error = QStringLiteral("The text sent in pieces is incomplete: %1 of %2 characters arrived")
                         .arg(text.size())
                         .arg(length);
            complete = false;
            break;
        }
        args[argument] = text;
    }
    // Sent pieces are discarded whether or not assembly succeeded, so after a failure the client
    // must send every piece again.
    dropKeys(*m_kept, QStringLiteral("sent:"));
    return complete;
}

void InterfacePieces::holdBack(QStringList& args)
{
    for (int argument : { kParams, kOutData, kErrText }) {
        // A reply of exactly kPieceLength characters still goes back whole.
        if (args[argument].size() <= kPieceLength)
            continue;
        (*m_kept)[heldKey(argument)] = args[argument];
        args[argument] = kMarkerPrefix + QString::number(args[argument].size());
    }
}

} // namespace devserver
