#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

// The add-snippet frame of the snippets panel: the section to add to (an
// editable list of the sections), the snippet text and "Add".
class TfrAddSnippet : public QWidget {
    Q_OBJECT
public:
    explicit TfrAddSnippet(QWidget* parent = nullptr);

    // Raised by "Add" with the text (line breaks as CR LF) and the section,
    // only when both are non-empty. The frame keeps its text.
    std::function<void(const QString& text, const QString& section)> OnAdd;

    // Replaces the section list; the typed section stays.
    void setSections(const QStringList& sections);
    QStringList sections() const;

    QComboBox* sectionBox() const { return cbSection; }
    QPlainTextEdit* snippetBox() const { return txtSnippet; }
    QPushButton* addButton() const { return cmdAdd; }

private:
    void add();

    QComboBox* cbSection = nullptr;
    QPlainTextEdit* txtSnippet = nullptr;
    QPushButton* cmdAdd = nullptr;
};
