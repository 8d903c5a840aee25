#pragma once

#include <QObject>

#include <functional>

class TBasicMemo;
class TCustomLanguage;

// Auto-indent while typing in one editor control: Enter starts the new line
// at the indent the language's rules give after the line above, and a line
// that starts with a closing word (END, NEXT, REPEAT ...) moves back as soon
// as that word is complete. Does nothing while `language` answers null.
class TAutoIndenter : public QObject {
    Q_OBJECT
public:
    using LanguageSource = std::function<const TCustomLanguage*()>;

    TAutoIndenter(TBasicMemo& memo, LanguageSource language, QObject* parent);

private:
    void charAdded(int character);
    // Moves a line that starts with a closer back, never to the right.
    void stepBackCloser(const TCustomLanguage& language, int line);
    QString previousNonBlank(int line) const;
    void setIndent(int line, int width);

    TBasicMemo& fMemo;
    LanguageSource fLanguage;
};
