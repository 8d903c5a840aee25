#pragma once

#include "languagefactory.h"
#include "recordinginteraction.h"
#include "syntaxfolder.h"

#include <gtest/gtest.h>

// A parameterised suite over the languages of the shipped syntax folder,
// loaded once for the whole suite.
template <typename Param>
class ShippedLanguages : public ::testing::TestWithParam<Param> {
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
