/*
 * Popup panels that drop down under ribbon buttons. TDropPanel supplies the popup frame, a
 * vertical layout and flat buttons that hide the panel before running their callback. The
 * subclasses add one editor above their buttons and re-emit the clicks as signals. The "using"
 * signals carry the text of the editor at click time.
 */
#include "droppanels.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TDropPanel::TDropPanel(QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    setFrameShape(QFrame::StyledPanel);
    // The layout is owned by the panel. addItem and the subclasses reach it through layout(), so
    // it has to exist before they add anything.
    new QVBoxLayout(this);
}

void TDropPanel::addItem(const QString& caption, const std::function<void()>& onClick)
{
    auto* button = new QPushButton(caption, this);
    button->setFlat(true);
    button->setStyleSheet("text-align: left; padding: 3px 8px;");
    connect(button, &QPushButton::clicked, this, [this, onClick] {
        // The panel hides before the callback runs, so anything the callback opens is not covered
        // by the popup.
        hide();
        onClick();
    });
    layout()->addWidget(button);
}

TPastePanel::TPastePanel(QWidget* parent)
    : TDropPanel(parent)
{
    fPreview = new QPlainTextEdit(this);
    fPreview->setReadOnly(true);
    fPreview->setFixedSize(300, 120);
    layout()->addWidget(fPreview);
    addItem("Paste", [this] { emit paste(); });
    addItem("Paste New", [this] { emit pasteNew(); });
}

void TPastePanel::setPreview(const QString& text) { fPreview->setPlainText(text); }

TBuildPanel::TBuildPanel(QWidget* parent)
    : TDropPanel(parent)
{
    fList = new QComboBox(this);
    fList->setEditable(true);
    fList->setMinimumWidth(280);
    layout()->addWidget(fList);
    addItem("Build", [this] { emit build(); });
    // commandText is read at the moment of the click, so text edited in the box is what gets sent.
    addItem("Build using : ", [this] { emit buildUsing(commandText()); });
}

void TBuildPanel::setCommands(const QString& windowCommand, const QString& accountCommand)
{
    fList->clear();
    fList->addItem(windowCommand);
    // With an empty account command the list holds only the window's command.
    if (!accountCommand.isEmpty())
        fList->addItem(accountCommand);
    // The edit field shows the window's command even though the list may hold a second entry.
    fList->setEditText(windowCommand);
}

QString TBuildPanel::commandText() const { return fList->currentText(); }

TPublishPanel::TPublishPanel(QWidget* parent)
    : TDropPanel(parent)
{
    fBox = new QLineEdit(this);
    fBox->setMinimumWidth(280);
    layout()->addWidget(fBox);
    addItem("Publish / Catalog", [this] { emit publish(); });
    addItem("Publish using : ", [this] { emit publishUsing(commandText()); });
}

void TPublishPanel::setCommand(const QString& command) { fBox->setText(command); }

QString TPublishPanel::commandText() const { return fBox->text(); }

TLanguagePanel::TLanguagePanel(QWidget* parent)
    : TDropPanel(parent)
{
    fTree = new QTreeWidget(this);
    fTree->setHeaderHidden(true);
    fTree->setFixedWidth(250);
    fTree->setMinimumHeight(300);
    layout()->addWidget(fTree);
    connect(fTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Only language rows have a parent; clicking a group header neither hides the panel nor
        // emits anything.
        if (item->parent()) {
            hide();
            emit languageChosen(item->text(0));
        }
    });
}

void TLanguagePanel::setGroups(const QList<QPair<QString, QStringList>>& groups)
{
    fTree->clear();
    QFont sectionFont = fTree->font();
    sectionFont.setPointSize(12);
    for (const auto& [group, languages] : groups) {
        auto* section = new QTreeWidgetItem(fTree, { group });
        section->setFont(0, sectionFont);
        // Group headers are enabled but not selectable.
        section->setFlags(Qt::ItemIsEnabled);
        for (const QString& name : languages)
            new QTreeWidgetItem(section, { name });
    }
    // Every group starts collapsed, so the user expands a family to see its languages.
    fTree->collapseAll();
}
