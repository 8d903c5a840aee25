/*
 * A group box of editor look controls that copies a TEditorLook plus a separate indent size into
 * its controls with load, and back with store. An empty font name stands for the editors' standard
 * font. The checkbox shows that state and disables the font box, and store turns a checked box
 * back into an empty name.
 */
#include "editorlookpage.h"

#include "basicmemo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QSpinBox>

TEditorLookPage::TEditorLookPage(QWidget* parent)
    : QGroupBox(QStringLiteral("Editor"), parent)
{
    chkDefaultFont = new QCheckBox(QStringLiteral("The editors' standard font"), this);
    cbFont = new QFontComboBox(this);
    // Only monospaced fonts are offered.
    cbFont->setFontFilters(QFontComboBox::MonospacedFonts);
    spFontSize = new QSpinBox(this);
    // Zero is shown as the special text and means the font's own size. QSpinBox clamps loaded
    // values to these ranges, so a stored tab width of 0 would come back as 1.
    spFontSize->setRange(0, 72);
    spFontSize->setSpecialValueText(QStringLiteral("Font's own"));
    spTabWidth = new QSpinBox(this);
    spTabWidth->setRange(1, 16);
    spIndent = new QSpinBox(this);
    spIndent->setRange(1, 16);
    chkWhitespace = new QCheckBox(QStringLiteral("Show blanks and tabs"), this);
    chkLineNumbers = new QCheckBox(QStringLiteral("Show line numbers"), this);
    chkWrap = new QCheckBox(QStringLiteral("Wrap long lines"), this);
    cbTheme = new QComboBox(this);
    cbTheme->addItems({ QStringLiteral("Follow the desktop"), QStringLiteral("Light"), QStringLiteral("Dark") });
    // Checking the box disables the font list, and unchecking enables it again.
    connect(chkDefaultFont, &QCheckBox::toggled, cbFont, &QWidget::setDisabled);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Font:"), chkDefaultFont);
    form->addRow(QString(), cbFont);
    form->addRow(QStringLiteral("Font Size:"), spFontSize);
    form->addRow(QStringLiteral("Tab Width:"), spTabWidth);
    form->addRow(QStringLiteral("Indent Size:"), spIndent);
    form->addRow(QString(), chkWhitespace);
    form->addRow(QString(), chkLineNumbers);
    form->addRow(QString(), chkWrap);
    form->addRow(QStringLiteral("Colours:"), cbTheme);
}

// The combo box order is the theme's order: desktop, light, dark.
void TEditorLookPage::load(const TEditorLook& look, int indent)
{
    chkDefaultFont->setChecked(look.fontName.isEmpty());
    // Set directly as well, since toggled fires only when the check state actually changes.
    cbFont->setEnabled(!look.fontName.isEmpty());
    // With no font name, the list still shows the standard memo font, so unchecking the box starts
    // from it.
    cbFont->setCurrentFont(look.fontName.isEmpty() ? TBasicMemo::defaultMemoFont() : QFont(look.fontName));
    spFontSize->setValue(look.fontSize);
    spTabWidth->setValue(look.tabWidth);
    spIndent->setValue(indent);
    chkWhitespace->setChecked(look.showWhitespace);
    chkLineNumbers->setChecked(look.lineNumbers);
    chkWrap->setChecked(look.wordWrap);
    cbTheme->setCurrentIndex(int(look.theme));
}

void TEditorLookPage::store(TEditorLook& look, int& indent) const
{
    // Only the family name is kept; the style and size of the chosen font are not.
    look.fontName = chkDefaultFont->isChecked() ? QString() : cbFont->currentFont().family();
    look.fontSize = spFontSize->value();
    look.tabWidth = spTabWidth->value();
    indent = spIndent->value();
    look.showWhitespace = chkWhitespace->isChecked();
    look.lineNumbers = chkLineNumbers->isChecked();
    look.wordWrap = chkWrap->isChecked();
    look.theme = TEditorLook::Theme(cbTheme->currentIndex());
}
