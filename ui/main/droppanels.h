#pragma once

#include <QFrame>
#include <QList>
#include <QPair>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

// A panel that drops down under a ribbon button and closes when the user
// clicks elsewhere.
class TDropPanel : public QFrame {
    Q_OBJECT
public:
    explicit TDropPanel(QWidget* parent = nullptr);

protected:
    void addItem(const QString& caption, const std::function<void()>& onClick);
};

// Paste: a preview of the clipboard text, "Paste" and "Paste New".
class TPastePanel : public TDropPanel {
    Q_OBJECT
public:
    explicit TPastePanel(QWidget* parent = nullptr);
    void setPreview(const QString& text);
signals:
    void paste();
    void pasteNew();

private:
    QPlainTextEdit* fPreview = nullptr;
};

// Build: an editable list of build commands, "Build" and "Build using : ".
class TBuildPanel : public TDropPanel {
    Q_OBJECT
public:
    explicit TBuildPanel(QWidget* parent = nullptr);
    // The window's command first, the account's build command second when set.
    void setCommands(const QString& windowCommand, const QString& accountCommand);
    QString commandText() const;
    QComboBox* list() const { return fList; }
signals:
    void build();
    void buildUsing(const QString& command);

private:
    QComboBox* fList = nullptr;
};

// Publish: a catalog command box, "Publish / Catalog" and "Publish using : ".
class TPublishPanel : public TDropPanel {
    Q_OBJECT
public:
    explicit TPublishPanel(QWidget* parent = nullptr);
    void setCommand(const QString& command);
    QString commandText() const;
signals:
    void publish();
    void publishUsing(const QString& command);

private:
    QLineEdit* fBox = nullptr;
};

// Languages: an expandable section per family group, an entry per language.
class TLanguagePanel : public TDropPanel {
    Q_OBJECT
public:
    explicit TLanguagePanel(QWidget* parent = nullptr);
    // Groups in the given order, each with its language names; all collapsed.
    void setGroups(const QList<QPair<QString, QStringList>>& groups);
    QTreeWidget* tree() const { return fTree; }
signals:
    void languageChosen(const QString& name);

private:
    QTreeWidget* fTree = nullptr;
};
