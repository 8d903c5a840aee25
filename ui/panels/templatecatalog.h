#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The template folder: each sub-folder is a category, each "*.txt" file in
// it a template named by its file name without the extension. Files directly
// in the template folder are not templates.
struct TTemplateCategory {
    QString name;          // the sub-folder's own name
    QStringList templates; // in listing order
};

// The categories that hold templates, in listing order. A folder that cannot
// be listed gives none.
QList<TTemplateCategory> listTemplateCategories(const QString& templateFolder);

// Where a template's file is: folder / category / name ".txt".
QString templateFilePath(const QString& templateFolder, const QString& category, const QString& name);

// The template's text, converted from the 8-bit code page; false when the
// file cannot be read.
bool readTemplateText(const QString& path, QString& text);

// A category or template name that can stand as one file or folder name:
// not empty, no path separators, not hidden (a leading dot), no control
// characters.
bool isTemplateName(const QString& name);

// Writes `text` as the template `name` of `category`, making the category's
// folder when it is new. The text is stored in the 8-bit code page, so a
// character that the code page cannot hold is refused. False with the
// reason in `error` when nothing could be written.
bool saveTemplateText(const QString& templateFolder, const QString& category, const QString& name,
    const QString& text, QString& error);

// The text a new item starts with: the template's text without the line
// ends after its last line, so that no empty line is added at the end.
QString newItemText(const QString& templateText);

// The name on the first PROGRAM, SUBROUTINE or FUNCTION statement of a
// BASIC text ("SUBROUTINE CUST.READ(ID)" gives CUST.READ), or empty.
QString programNameOf(const QString& text);

// The placeholder a template names its program with: "PROGRAM NAME".
inline constexpr char16_t kTemplateNamePlaceholder[] = u"NAME";

// Every whole word NAME of a template whose program is named NAME becomes
// `name`; any other text comes back unchanged.
QString fillTemplateName(const QString& text, const QString& name);
