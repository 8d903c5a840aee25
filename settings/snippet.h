#pragma once

#include <QString>

// A named piece of source text. Line breaks in a snippet loaded from the file
// are lone CR characters. The hint lives in memory only.
class TSnippet {
public:
    TSnippet() = default;
    TSnippet(const QString& title, const QString& content, const QString& hint = QString())
        : fTitle(title)
        , fContent(content)
        , fHint(hint)
    {
    }

    const QString& title() const { return fTitle; }
    void setTitle(const QString& title) { fTitle = title; }
    const QString& content() const { return fContent; }
    void setContent(const QString& content) { fContent = content; }
    const QString& hint() const { return fHint; }
    void setHint(const QString& hint) { fHint = hint; }

private:
    QString fTitle;
    QString fContent;
    QString fHint;
};
