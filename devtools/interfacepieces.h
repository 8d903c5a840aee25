#pragma once

#include <QString>

class TCustomSession;

// The client side of texts longer than a call buffer on the development
// interface: a text the subroutine's arguments could not hold (the OpenQM
// client library's buffers are 32,768 bytes) is handed in piece by piece
// before the call, and a reply argument that the server held back (it
// answers a marker in its place) is taken piece by piece after it. The same
// arguments are used, so no library, vendor's or ours, meets a text longer
// than a piece.
class TInterfacePieces {
public:
    static constexpr int kPieceLength = 32000;

    TInterfacePieces(TCustomSession& session, const QString& subroutine)
        : fSession(session)
        , fSubroutine(subroutine)
    {
    }

    // Sends every argument too long for a buffer in pieces and puts its
    // marker in its place. False with the reason when the server did not
    // take a piece.
    bool send(QString& params, QString& inData, QString& outData);
    // Takes every reply argument that came back as a marker. False with the
    // reason when a text could not be taken whole.
    bool fetch(QString& params, QString& outData, QString& errText);

    QString Failure() const { return fFailure; }

private:
    bool sendOne(const QString& role, QString& text);
    bool fetchOne(const QString& role, QString& text);
    bool pieceCall(int action, const QString& role, const QString& inData, QString& outData);

    TCustomSession& fSession;
    QString fSubroutine;
    QString fFailure;
};
