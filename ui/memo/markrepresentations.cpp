#include "markrepresentations.h"

#include "dynarray.h"

#include <Qsci/qsciscintillabase.h>

#include <QByteArray>
#include <QString>

namespace {

struct MarkLabel {
    QChar mark;
    const char* label;
};

constexpr MarkLabel MarkLabels[] = {
    { ValueMark, "VM" },
    { SubValueMark, "SM" },
    { TextMark, "TM" },
};

} // namespace

void showMarksAsBlobs(QsciScintillaBase& editor)
{
    for (const MarkLabel& each : MarkLabels) {
        // The control keeps its text in UTF-8 and knows a character by its bytes.
        const QByteArray encoded = QString(each.mark).toUtf8();
        editor.SendScintilla(QsciScintillaBase::SCI_SETREPRESENTATION, encoded.constData(), each.label);
    }
}
