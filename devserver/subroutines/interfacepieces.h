#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace devserver {

// Texts longer than a client's call buffer (32,768 bytes in the OpenQM
// client library) cross the development interface in pieces, so that an
// item of any size opens, saves, builds and shows its history.
//
// Sending: the client hands each piece in with action 40 (Params: the role
// of the argument, "P" Params, "I" InData or "O" OutData; InData: the
// piece), then makes the real call with that argument set to the marker
// TM "PIECES " length. Answering: a reply argument longer than a piece
// goes back as its marker; the client takes it piece by piece with action
// 41 (Params: the role, "P", "O" or "E" ErrText; InData: the offset), each
// piece coming back in OutData. What is held lives with the connection only
// and is dropped by the next operation.
class InterfacePieces {
public:
    static constexpr int kPieceLength = 32000;
    static constexpr int kPutPiece = 40;
    static constexpr int kGetPiece = 41;

    // The texts kept for this connection (by the server session).
    explicit InterfacePieces(QHash<QString, QString>* kept)
        : m_kept(kept)
    {
    }

    static bool isPieceAction(int action) { return action == kPutPiece || action == kGetPiece; }

    // Actions 40 and 41 on the interface's arguments (Action, Params,
    // InData, OutData, ErrText); ErrText is message FM status.
    void run(int action, QStringList& args);
    // Before an operation: every argument that came as a marker becomes the
    // text sent in pieces. False, with the reason, when a text is missing
    // or incomplete.
    bool assemble(QStringList& args, QString* error);
    // After an operation: every reply argument too long for a buffer is held
    // and replaced by its marker.
    void holdBack(QStringList& args);

private:
    void put(QStringList& args);
    void get(QStringList& args);

    QHash<QString, QString>* m_kept;
};

} // namespace devserver
