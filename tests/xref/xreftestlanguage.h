#pragma once

#include "customlanguage.h"
#include "languagefactory.h"
#include "recordinginteraction.h"
#include "syntaxfolder.h"
#include "xrefscanner.h"

#include <memory>

// The shipped BASIC language and a scanner over it, loaded once for a test
// program.
inline const TXrefScanner& shippedScanner()
{
    static RecordingInteraction interaction;
    static TLanguageFactory factory(interaction);
    static const bool loaded = factory.load(shippedSyntaxFolder());
    static const std::unique_ptr<TXrefScanner> scanner = [] {
        TCustomLanguage* basic = factory.languageByName(QStringLiteral("UniVerse Basic"));
        return basic ? std::make_unique<TXrefScanner>(*basic) : nullptr;
    }();
    Q_UNUSED(loaded);
    return *scanner;
}
