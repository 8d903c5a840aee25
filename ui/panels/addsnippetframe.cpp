#include "addsnippetframe.h"

#include "snippettext.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrAddSnippet::TfrAddSnippet(QWidget* parent)
    : QWidget(parent)
{
    cbSection = new QComboBox(this);
    cbSection->setEditable(true);
    cbSection->setInsertPolicy(QComboBox::NoInsert);
    txtSnippet = new QPlainTextEdit(this);
    txtSnippet->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdAdd = new QPushButton("Add", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Add to Section : ", this));
    layout->addWidget(cbSection);
    layout->addWidget(new QLabel("Snippet Text : ", this));
    layout->addWidget(txtSnippet, 1);
    layout->addWidget(cmdAdd, 0, Qt::AlignRight);
    connect(cmdAdd, &QPushButton::clicked, this, &TfrAddSnippet::add);
}

void TfrAddSnippet::setSections(const QStringList& sections)
{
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
    OnAdd(snippetWithCrLf(text), section);
}
