#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class IInteraction;
class TCustomLanguage;

// The registry of languages: loads every definition file ("*.txt") of the
// syntax folder and hands out the languages by name. It owns them all.
//
// A file without a FAMILY key or with a style colour that is no colour name
// stops the loading: the user is told which file and why, the languages read
// before it stay registered and the files after it are not read. Duplicate
// keys are reported and loading goes on.
class TLanguageFactory {
public:
    explicit TLanguageFactory(IInteraction& interaction);
    ~TLanguageFactory();
    TLanguageFactory(const TLanguageFactory&) = delete;
    TLanguageFactory& operator=(const TLanguageFactory&) = delete;

    // False when the folder cannot be read or a file stopped the loading.
    bool load(const QString& path);
    // The language registered under exactly that name, or null.
    TCustomLanguage* languageByName(const QString& languageName) const;
    void languageNames(QStringList& list) const;

private:
    std::map<QString, std::unique_ptr<TCustomLanguage>> FLanguages;
    IInteraction& fInteraction;

    bool loadLanguageFile(const QString& fileName);
};
