// Arbitrary lines (any character, surrogates and marks included) never crash
// the label and include readers, the shipped lexers or the caret lookups,
// and the lexer never reads past the end of a line.
#include "basiclanguage.h"
#include "languagefactory.h"
#include "languagehost.h"
#include "memoryview.h"
#include "paralanguage.h"
#include "parser.h"
#include "proclanguage.h"
#include "promptentry.h"
#include "recordinginteraction.h"
#include "syntaxfolder.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

QString randomLine(QRandomGenerator& random)
{
    // Characters the readers and lexers give meaning to, plus a few chosen code points, so random
    // lines hit those paths far more often than uniform values would.
    static const char16_t interesting[] = {u' ', u'\t', u'"', u'\'', u'\\', u':', u'=', u';', u'*', u'!', u'$',
        u'(', u')', u'[', u']', u'.', u'0', u'9', u'A', u'Z', u'a', u'z', u'_', 0x00FE, 0x00FD, 0x00FF, 0x0100,
        0x20AC, 0xD800, 0xDC00, 0xFFFF, 0, 27, u'\r', u'\n'};
    QString line;
    // Length 0 to 39, so empty lines occur too.
    const int n = random.bounded(40);
    for (int i = 0; i < n; ++i) {
        // One character in four is any 16-bit value; the rest come from the table.
        if (random.bounded(4) == 0)
            line += QChar(char16_t(random.bounded(0x10000)));
        else
            line += QChar(interesting[random.bounded(int(std::size(interesting)))]);
    }
    return line;
}

// Setting TORVANE_LONG to a non-zero number runs 50000 rounds instead of 3000.
int rounds() { return qEnvironmentVariableIntValue("TORVANE_LONG") ? 50000 : 3000; }

TEST(Robustness, LabelAndIncludeReaders)
{
    // A fixed seed makes every run see the same lines, so a failure can be reproduced.
    QRandomGenerator random(7);
    const TBasicLanguage basic;
    const TPROCLanguage proc;
    const TParaLanguage para;
    for (int i = 0; i < rounds(); ++i) {
        const QString line = randomLine(random);
        QString fn;
        QString id;
        for (const TCustomLanguage* language : {static_cast<const TCustomLanguage*>(&basic),
                 static_cast<const TCustomLanguage*>(&proc), static_cast<const TCustomLanguage*>(&para)}) {
            const QString label = language->GetLabel(line);
            // A label must be text taken from the line, or empty.
            ASSERT_TRUE(line.contains(label) || label.isEmpty());
            // Only surviving the call is checked; fn and id are not looked at.
            language->extractInclude(line, fn, id);
        }
    }
}

TEST(Robustness, ShippedLexersAndCaretLookups)
{
    RecordingInteraction interaction;
    TLanguageFactory factory(interaction);
    ASSERT_TRUE(factory.load(shippedSyntaxFolder()));
    QStringList names;
    factory.languageNames(names);
    QRandomGenerator random(11);
    for (const QString& name : names) {
        TCustomLanguage* language = factory.languageByName(name);
        MemoryView view;
        TLanguageHost host;
        host.setLanguage(language);
        host.setMemo(&view);
        for (int i = 0; i < rounds() / 4; ++i) {
            const QString line = randomLine(random);
            QString rest;
            qsizetype painted = 0;
            for (const auto& piece : view.paintLine(line, &rest)) {
                ASSERT_FALSE(piece.text.isEmpty());
                painted += piece.text.size();
            }
            // The pieces plus the unpainted rest must add up to the line exactly, so no token
            // reached past the end.
            ASSERT_EQ(painted + rest.size(), line.size()) << name.toStdString();
            view.lines = {line};
            // The caret column may lie up to two past the end of the line.
            view.placeCaret(0, random.bounded(int(line.size()) + 3));
            host.GetTokenAtCursor();
            host.GetWordAtCursor();
            language->GetJumpAtCursor(host);
            language->GetItemAtCursor(host);
        }
    }
}

}  // namespace
