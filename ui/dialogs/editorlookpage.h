#pragma once

#include "editorlook.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QSpinBox;

// The "Editor" part of the Settings dialog: font and size, tab width and
// indent size, whitespace, line numbers, wrapping and the colour theme.
class TEditorLookPage : public QGroupBox {
    Q_OBJECT
public:
    explicit TEditorLookPage(QWidget* parent = nullptr);

    void load(const TEditorLook& look, int indent);
    void store(TEditorLook& look, int& indent) const;

    QCheckBox* chkDefaultFont = nullptr;
    QFontComboBox* cbFont = nullptr;
    QSpinBox* spFontSize = nullptr; // 0: the font's own size
    QSpinBox* spTabWidth = nullptr;
    QSpinBox* spIndent = nullptr;
    QCheckBox* chkWhitespace = nullptr;
    QCheckBox* chkLineNumbers = nullptr;
    QCheckBox* chkWrap = nullptr;
    QComboBox* cbTheme = nullptr;
};
