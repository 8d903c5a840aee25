/*
 * Lays out the add-snippet frame's widgets in one column and turns a click on "Add" into the OnAdd
 * callback. setSections refills the section choices without losing what was typed. add reads the
 * three boxes, checks them, empties them and hands the values on.
 */
#include "addsnippetframe.h"

#include "snippettext.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrAddSnippet::TfrAddSnippet(QWidget* parent)
    : QWidget(parent)
{
    cbSection = new QComboBox(this);
    cbSection->setEditable(true);
    // With NoInsert, pressing Enter does not add a typed section to the list; the list changes
    // only through setSections.
    cbSection->setInsertPolicy(QComboBox::NoInsert);
    txtTitle = new QLineEdit(this);
    txtTitle->setPlaceholderText("shown in the list; the first line when empty");
    txtSnippet = new QPlainTextEdit(this);
    txtSnippet->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdAdd = new QPushButton("Add", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Add to Section : ", this));
    layout->addWidget(cbSection);
    layout->addWidget(new QLabel("Title : ", this));
    layout->addWidget(txtTitle);
    layout->addWidget(new QLabel("Snippet Text : ", this));
    layout->addWidget(txtSnippet, 1);
    layout->addWidget(cmdAdd, 0, Qt::AlignRight);
    connect(cmdAdd, &QPushButton::clicked, this, &TfrAddSnippet::add);
}

void TfrAddSnippet::setSections(const QStringList& sections)
{
    // clear() also wipes the edit text, so the typed section is kept first and put back after the
    // new items.
    const QString typed = cbSection->currentText();
    cbSection->clear();
    cbSection->addItems(sections);
    cbSection->setEditText(typed);
}

QStringList TfrAddSnippet::sections() const
{
    QStringList names;
    for (int i = 0; i < cbSection->count(); ++i)
        names.append(cbSection->itemText(i));
    return names;
}

void TfrAddSnippet::add()
{
    const QString text = txtSnippet->toPlainText();
    const QString section = cbSection->currentText();
    if (text.isEmpty() || section.isEmpty() || !OnAdd)
        return;
    const QString title = txtTitle->text().trimmed();
    // The values are already copied into locals, so the boxes are emptied before OnAdd runs; a
    // handler that reads them finds an empty frame.
    txtSnippet->clear();
    txtTitle->clear();
    OnAdd(snippetWithCrLf(text), section, title);
}
