#pragma once

#include "languagefactory.h"
#include "recordinginteraction.h"
#include "syntaxfolder.h"

#include <gtest/gtest.h>

// A suite with the languages of the shipped syntax folder, loaded once for
// the whole suite.
template <typename TestBase>
class WithShippedLanguages : public TestBase {
protected:
    static void SetUpTestSuite()
    {
        interaction = new RecordingInteraction;
        factory = new TLanguageFactory(*interaction);
        loaded = factory->load(shippedSyntaxFolder());
    }
    static void TearDownTestSuite()
    {
        delete factory;
        delete interaction;
        factory = nullptr;
        interaction = nullptr;
    }
    static inline RecordingInteraction* interaction = nullptr;
    static inline TLanguageFactory* factory = nullptr;
    static inline bool loaded = false;
};

// A parameterised suite over the shipped languages.
template <typename Param>
using ShippedLanguages = WithShippedLanguages<::testing::TestWithParam<Param>>;
