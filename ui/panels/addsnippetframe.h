#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The add-snippet frame of the snippets panel: the section to add to (an
// editable list of the sections), the snippet's title, its text and "Add".
class TfrAddSnippet : public QWidget {
    Q_OBJECT
public:
    explicit TfrAddSnippet(QWidget* parent = nullptr);

    // Raised by "Add" with the text (line breaks as CR LF), the section and
    // the title (which may be empty), only when text and section are not
    // empty; the frame is then emptied for the next one.
    std::function<void(const QString& text, const QString& section, const QString& title)> OnAdd;

    // Replaces the section list; the typed section stays.
    void setSections(const QStringList& sections);
    QStringList sections() const;

    QComboBox* sectionBox() const { return cbSection; }
    QPlainTextEdit* snippetBox() const { return txtSnippet; }
    QLineEdit* titleBox() const { return txtTitle; }
    QPushButton* addButton() const { return cmdAdd; }

private:
    void add();

    QComboBox* cbSection = nullptr;
    QLineEdit* txtTitle = nullptr;
    QPlainTextEdit* txtSnippet = nullptr;
    QPushButton* cmdAdd = nullptr;
};
