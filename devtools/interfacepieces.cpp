/*
 * Moves texts longer than one piece between client and server around a subroutine call on the
 * development interface. send runs before the call: each argument longer than kPieceLength is
 * handed over in pieces through action 40 and then replaced by a marker, the 0xFB character,
 * "PIECES " and the text's length. fetch runs after the call: each reply argument that reads as
 * such a marker is rebuilt through action 41, one piece at a time. Both stop at the first failure
 * and leave its reason in fFailure, which pieceCall clears at each call.
 */
#include "interfacepieces.h"

#include "conversions.h"
#include "customsession.h"
#include "dynarray.h"

namespace {

const int kPutPiece = 40;
const int kGetPiece = 41;
const QString kMarkerPrefix = QString(QChar(0xFB)) + QStringLiteral("PIECES ");

// The length a marker announces, or -1 when `text` is no marker.
qsizetype announcedLength(const QString& text)
{
    if (!text.startsWith(kMarkerPrefix))
        return -1;
    bool numeric = false;
    // The length is read from the text after the prefix, so "PIECES 70000" gives 70000; a text
    // that is not a number, or is a negative one, leaves the argument as it came.
    const qsizetype length = text.mid(kMarkerPrefix.size()).toLongLong(&numeric);
    return numeric && length >= 0 ? length : -1;
}

} // namespace

bool TInterfacePieces::send(QString& params, QString& inData, QString& outData)
{
    // && stops at the first argument that fails, so the arguments sent before it already hold
    // markers while the later ones keep their text.
    return sendOne(QStringLiteral("P"), params) && sendOne(QStringLiteral("I"), inData)
        && sendOne(QStringLiteral("O"), outData);
}

bool TInterfacePieces::fetch(QString& params, QString& outData, QString& errText)
{
    return fetchOne(QStringLiteral("P"), params) && fetchOne(QStringLiteral("O"), outData)
        && fetchOne(QStringLiteral("E"), errText);
}

bool TInterfacePieces::sendOne(const QString& role, QString& text)
{
    // A text that fits one piece is left as is. Example: 70,000 characters go as pieces at offsets
    // 0, 32000 and 64000, the last one 6,000 long, and the argument becomes the marker for 70000.
    if (text.size() <= kPieceLength)
        return true;
    for (qsizetype offset = 0; offset < text.size(); offset += kPieceLength) {
        QString ignored;
        if (!pieceCall(kPutPiece, role, text.mid(offset, kPieceLength), ignored)) {
            fFailure = QStringLiteral("A text of %1 characters could not be sent to the server: %2")
                           .arg(text.size())
                           .arg(fFailure);
            return false;
        }
    }
    text = kMarkerPrefix + QString::number(text.size());
    return true;
}

bool TInterfacePieces::fetchOne(const QString& role, QString& text)
{
    const qsizetype length = announcedLength(text);
    if (length < 0)
        return true;
    QString whole;
    while (whole.size() < length) {
        QString piece;
        // Each request names the offset gathered so far. An empty piece counts as a failure, since
        // the text would otherwise never reach its length.
        if (!pieceCall(kGetPiece, role, QString::number(whole.size()), piece) || piece.isEmpty()) {
            fFailure = QStringLiteral("A text of %1 characters could not be taken from the server%2")
                           .arg(length)
                           .arg(fFailure.isEmpty() ? QString() : QStringLiteral(": ") + fFailure);
            return false;
        }
        whole += piece;
    }
    if (whole.size() != length) {
        fFailure = QStringLiteral("The server sent %1 characters where it announced %2")
                       .arg(whole.size())
                       .arg(length);
        return false;
    }
    text = whole;
    return true;
}

// One call of action 40 or 41: true when the server took it with status 0.
bool TInterfacePieces::pieceCall(int action, const QString& role, const QString& inData, QString& outData)
{
    fFailure.clear();
    QString params = role;
    QString errText;
    if (!fSession.CallStdEx2(fSubroutine, action, inData, params, outData, errText)) {
        fFailure = fSession.GetLastError();
        return false;
    }
    // The status is value 2 of errText, and the server's reason is value 1.
    const int status = IntOf(ExtractDyn(errText, 2));
    if (status == 0)
        return true;
    fFailure = ExtractDyn(errText, 1);
    if (fFailure.isEmpty())
        fFailure = QStringLiteral("the server answered status %1").arg(status);
    return false;
}
