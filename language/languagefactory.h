#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class IInteraction;
class TCustomLanguage;
class TParser;

// The registry of languages: loads every definition file ("*.txt") of the
// syntax folder and hands out the languages by name. It owns them all.
//
// A file that cannot be read (also one that is no regular file or is too
// large), lacks a FAMILY key or has a style colour that is no colour name is
// skipped: the user is told once which file and why, and the other files
// load. Duplicate keys are reported and loading goes on.
class TLanguageFactory {
public:
    explicit TLanguageFactory(IInteraction& interaction);
    ~TLanguageFactory();
    TLanguageFactory(const TLanguageFactory&) = delete;
    TLanguageFactory& operator=(const TLanguageFactory&) = delete;

    // False when the folder cannot be read or a file was skipped.
    bool load(const QString& path);
    // Loads one definition file (also one built in as a resource); false
    // when it was skipped.
    bool loadFile(const QString& fileName);
    // The language registered under exactly that name, or null.
    TCustomLanguage* languageByName(const QString& languageName) const;
    void languageNames(QStringList& list) const;

private:
    std::map<QString, std::unique_ptr<TCustomLanguage>> FLanguages;
    IInteraction& fInteraction;

    // False with the message for the user in `problem`.
    bool loadLanguageFile(const QString& fileName, QString& problem);
    // Turns a read definition into a language and registers it; throws the
    // definition's errors.
    void registerLanguage(const QString& fullPath, std::unique_ptr<TParser> parser);
};
