// Reads keyword help files as the program does and prints what it made of
// them, for the memory figures of scripts/keywordhelp-figures.sh (measured
// with /usr/bin/time -v; no Google Benchmark):
//   keywordhelp_probe FILE...
// prints the entries read, the problem lines reported and the first few of
// them.
#include "keywordreference.h"

#include <cstdio>

int main(int argc, char** argv)
{
    TKeywordReference reference;
    for (int i = 1; i < argc; ++i)
        reference.loadFile(QString::fromLocal8Bit(argv[i]));
    std::printf("entries: %d\nproblem lines: %lld\n", reference.count(),
        static_cast<long long>(reference.problems().size()));
    for (const QString& problem : reference.problems().mid(0, 6))
        std::printf("  %s\n", qPrintable(problem.left(160)));
    return 0;
}
