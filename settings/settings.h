#pragma once

#include "editorlook.h"

#include <QString>

// The global preferences: section "General" of the settings file.
class TSettings {
public:
    static const QString Section;  // "General"

    // Sets the defaults, then loads the file (by default "torvane.ini" in the
    // current directory). `shippedFolder` holds the data shipped with the
    // program (its sub-folders syntax, templates, help and the file
    // snippets.xml); empty when there is none.
    explicit TSettings(
        const QString& fileName = QStringLiteral("torvane.ini"), const QString& shippedFolder = QString());

    // Reads "General"; a missing or empty value keeps the current one. A file
    // that cannot be opened at all (unreadable, no regular file, too large)
    // leaves the defaults, HasIniFile false and the reason in LoadError; the
    // file is then never written.
    void Load();
    // Writes every key but "HelpPath" (which is only ever read). False when the file could not be written; the caller may ignore
    // it.
    bool Save() const;

    const QString& FileName() const { return fFileName; }
    const QString& ShippedFolder() const { return fShippedFolder; }

    // The folders and files below as the program uses them: a relative name
    // is taken from the settings file's folder. A syntax, template or
    // keyword-reference folder that is not there is the shipped one instead,
    // and snippets are read from the shipped file until the configured one
    // has been written. Empty snippet names when there is no snippet store.
    QString SyntaxFolder() const;
    QString TemplateFolder() const;
    QString HelpFolder() const;
    QString AutoSaveFolder() const;
    QString SnippetFileToRead() const;
    QString SnippetFileToWrite() const;

    int MaxSelection = 16384;
    QString DefaultLanguage;
    QString SyntaxPath;
    QString ProjectPath;
    QString TemplatePath;
    QString SnippetFile;     // empty: no snippet store
    QString AutoSavePath;
    QString HelpPath;        // the keyword reference shipped with the program
    int AutosaveInterval = 0;  // seconds; 0 or less turns autosave off
    int Indent = 3;          // spaces per indent step of the editors
    TEditorLook Editor;      // font, tabs, whitespace, line numbers, wrap, theme
    bool HasIniFile = false;   // false: the settings dialog runs before connecting
    QString LoadError;         // why the file could not be read, naming it; empty when it was

private:
    // The configured name taken from the settings file's folder.
    QString placed(const QString& name) const;
    // The placed name when it is there, else the shipped one when that is.
    QString placedOrShipped(const QString& name, const QString& shippedName) const;

    QString fFileName;
    QString fShippedFolder;
};
