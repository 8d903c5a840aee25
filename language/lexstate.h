#pragma once

#include <QString>

// The cursor over one text being tokenised. Whoever tokenises owns one and
// restarts it with setText for every line.
//
// Positions count characters from 1: Ptr is the last character consumed (0
// right after setText), so the next character to read is Ftext[Ptr].
class TLexState {
public:
    void setText(const QString& value)
    {
        Ftext = value;
        Size = int(Ftext.size());
        EOText = Size;
        Ptr = 0;
        SOL = true;
    }

    QString Ftext;
    bool SOL = true;
    int Ptr = 0;
    int EOText = 0;
    int Size = 0;
};
