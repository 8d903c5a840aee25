#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Where the parameters of CallStdEx2 go: the Rocket databases send the input
// second and the parameters third; OpenQM, jBASE and D3 the other way round.
enum class TCallStdEx2Order { InputBeforeParams, ParamsBeforeInput };

// The arguments of one subroutine call by position (0-based here), and which
// positions go back into which of the caller's in/out arguments.
class TPackedCall {
public:
    QStringList Values;

    // Copies the read-back positions of Values into the caller's arguments.
    void StoreReadBack() const;
    QList<int> ReadBackPositions() const;

    static TPackedCall Std(const QString& InData, QString& OutData, QString& ErrText);
    static TPackedCall StdEx(int Action, const QString& InData, QString& OutData, QString& ErrText);
    static TPackedCall StdEx2(TCallStdEx2Order Order, int Action, const QString& InData, QString& Params,
        QString& OutData, QString& ErrText);

private:
    struct ReadBack {
        int Position;
        QString* Target;
    };
    QList<ReadBack> fReadBack;
};
