/*
 * Checks the setup without showing anything. A main window is built with an interaction that
 * collects its messages, each setting's file or folder is printed on stdout, and problems are
 * gathered: the settings load error, a default language that does not load or colour a line, a
 * missing template set, a snippet load problem and every message the window raised. The problems
 * go to stderr, and any of them gives exit code 1.
 */
#include "setupcheck.h"

#include "customlanguage.h"
#include "devmanager.h"
#include "fmain.h"
#include "interaction.h"
#include "languagefactory.h"
#include "parser.h"
#include "programplaces.h"
#include "settings.h"
#include "snippets.h"
#include "templatecatalog.h"

#include <QFileInfo>

#include <cstdio>

namespace {

// Keeps what the window would have shown in message boxes, and answers
// every question with "no".
class TCollectingInteraction : public IInteraction {
public:
    // Every collected message is later reported as a problem.
    void showMessage(const QString& text) override { messages << text; }
    Answer askQuestion(const QString& text, Buttons) override
    {
        messages << text;
        // Every question is answered No, so nothing waits for a user.
        return Answer::No;
    }
    bool inputQuery(const QString&, const QString&, QString&) override { return false; }
    bool showPrompts(const QList<TPromptEntry*>&, QStringList&) override { return false; }

    QStringList messages;
};

void say(const QString& line) { std::printf("%s\n", qPrintable(line)); }

QString presence(const QString& path)
{
    // A missing path is printed as, for example, "/x/y (not there)".
    return QFileInfo::exists(path) ? path : path + QStringLiteral(" (not there)");
}

// True when the language's lexer colours the whole line in more than one style.
bool colours(const TCustomLanguage& language, const QString& line)
{
    // The line is lexed token by token and each distinct style is collected.
    TLexState state;
    state.setText(line);
    int type = 0;
    QString value;
    const TParserStyle* style = nullptr;
    QList<const TParserStyle*> styles;
    while (language.Parser()->NextToken(type, value, style, state)) {
        if (style && !styles.contains(style))
            styles << style;
    }
    // True only when the lexer consumed the whole line and used at least two styles; the sample
    // line holds a keyword, a string and a comment.
    return state.Ptr == state.Size && styles.size() > 1;
}

void checkLanguages(const TFMain& window, QStringList& problems)
{
    const TSettings& settings = window.manager().Settings();
    QStringList names;
    window.languages().languageNames(names);
    say(QStringLiteral("Syntax folder: %1, %2 languages")
            .arg(presence(settings.SyntaxFolder()))
            .arg(names.size()));
    // A language that loaded without a parser counts as not loaded.
    const TCustomLanguage* language = window.languages().languageByName(settings.DefaultLanguage);
    if (!language || !language->Parser())
        problems
            << QStringLiteral("The default language \"%1\" is not loaded.").arg(settings.DefaultLanguage);
    else if (!colours(*language, QStringLiteral("PRINT \"Hello\" ; * greeting")))
        problems << QStringLiteral("The default language \"%1\" does not colour a line.")
                        .arg(settings.DefaultLanguage);
    else
        say(QStringLiteral("Default language: %1, colours a line").arg(settings.DefaultLanguage));
}

void checkTemplates(const TSettings& settings, QStringList& problems)
{
    const QList<TTemplateCategory> categories = listTemplateCategories(settings.TemplateFolder());
    say(QStringLiteral("Template folder: %1, %2 categories")
            .arg(presence(settings.TemplateFolder()))
            .arg(categories.size()));
    if (categories.isEmpty())
        problems << QStringLiteral("No templates in ") + settings.TemplateFolder();
}

void checkSnippets(const TSettings& settings, QStringList& problems)
{
    // No snippet file is not a problem.
    if (settings.SnippetFile.isEmpty()) {
        say(QStringLiteral("Snippet file: none"));
        return;
    }
    TSnippets snippets;
    QString problem;
    // Snippets are read from one path and saved to another, and both are printed.
    snippets.load(settings.SnippetFileToRead(), &problem);
    if (!problem.isEmpty())
        problems << problem;
    say(QStringLiteral("Snippet file: %1, %2 folders, saved to %3")
            .arg(presence(settings.SnippetFileToRead()))
            .arg(snippets.Snippets().size())
            .arg(settings.SnippetFileToWrite()));
}

} // namespace

namespace TSetupCheck {

int run(const TProgramPlaces& places)
{
    TCollectingInteraction interaction;
    QStringList problems;
    {
        // The window lives in this scope, so messages raised while it is destroyed are collected
        // too before the problems are printed.
        const TFMain window(&interaction, nullptr, places);
        const TSettings& settings = window.manager().Settings();
        say(QStringLiteral("Settings file: ") + presence(settings.FileName()));
        if (!settings.LoadError.isEmpty())
            problems << settings.LoadError;
        checkLanguages(window, problems);
        checkTemplates(settings, problems);
        checkSnippets(settings, problems);
        say(QStringLiteral("Keyword reference: ") + presence(settings.HelpFolder()));
        say(QStringLiteral("Autosave folder: ") + settings.AutoSaveFolder());
    }
    // The window's messages are listed after the checks' own problems.
    problems << interaction.messages;
    for (const QString& problem : problems)
        std::fprintf(stderr, "%s\n", qPrintable(problem));
    return problems.isEmpty() ? 0 : 1;
}

} // namespace TSetupCheck
