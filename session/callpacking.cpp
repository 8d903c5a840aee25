/*
 * Builds the positional argument lists of the three standard call shapes and records which
 * positions write back into which caller strings; StoreReadBack copies them after the call. The
 * targets are pointers to the caller's strings, which must outlive the packed call.
 */
#include "callpacking.h"

void TPackedCall::StoreReadBack() const
{
    for (const ReadBack& r : fReadBack)
        *r.Target = Values.value(r.Position);
}

QList<int> TPackedCall::ReadBackPositions() const
{
    QList<int> positions;
    for (const ReadBack& r : fReadBack)
        positions.append(r.Position);
    return positions;
}

TPackedCall TPackedCall::Std(const QString& InData, QString& OutData, QString& ErrText)
{
    TPackedCall call;
    call.Values = { InData, OutData, ErrText };
    call.fReadBack = { { 1, &OutData }, { 2, &ErrText } };
    return call;
}

TPackedCall TPackedCall::StdEx(int Action, const QString& InData, QString& OutData, QString& ErrText)
{
    TPackedCall call;
    call.Values = { QString::number(Action), InData, OutData, ErrText };
    call.fReadBack = { { 2, &OutData }, { 3, &ErrText } };
    return call;
}

TPackedCall TPackedCall::StdEx2(TCallStdEx2Order Order, int Action, const QString& InData, QString& Params,
    QString& OutData, QString& ErrText)
{
    TPackedCall call;
    const bool inputFirst = Order == TCallStdEx2Order::InputBeforeParams;
    const int paramsPos = inputFirst ? 2 : 1;
    call.Values = { QString::number(Action), inputFirst ? InData : Params, inputFirst ? Params : InData,
        OutData, ErrText };
    // Example: ParamsBeforeInput gives Action, Params, InData, OutData, ErrText, so Params reads
    // back from 1; InputBeforeParams moves it to 2.
    call.fReadBack = { { paramsPos, &Params }, { 3, &OutData }, { 4, &ErrText } };
    return call;
}
