/*
 * Builds a modal dialog that shows two line lists side by side, paints each line the line diff
 * marks as changed, and keeps both views scrolled alike. It reports which of the caller's buttons
 * closed it. The chosen index is held in fChoice, which stays -1 when the dialog is closed through
 * Close or the title bar.
 */
#include "compareview.h"

#include "linediff.h"
#include "screenfit.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

namespace {

const QColor ChangedLineColour(0xFF, 0xE0, 0xA0);

QPlainTextEdit* makeSide(const QStringList& lines, const QList<bool>& changed, QWidget* parent)
{
    auto* view = new QPlainTextEdit(parent);
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setPlainText(lines.join(QLatin1Char('\n')));
    QList<QTextEdit::ExtraSelection> marks;
    for (int line = 0; line < changed.size(); ++line) {
        if (!changed[line])
            continue;
        QTextEdit::ExtraSelection mark;
        // Line i of the list is block i of the document, since the lines were joined by newlines.
        mark.cursor = QTextCursor(view->document()->findBlockByNumber(line));
        mark.format.setBackground(ChangedLineColour);
        // Paints the whole width of the line, not just its characters.
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks << mark;
    }
    view->setExtraSelections(marks);
    return view;
}

void scrollTogether(QPlainTextEdit* a, QPlainTextEdit* b)
{
    for (Qt::Orientation orientation : { Qt::Vertical, Qt::Horizontal }) {
        QScrollBar* first = orientation == Qt::Vertical ? a->verticalScrollBar() : a->horizontalScrollBar();
        QScrollBar* second = orientation == Qt::Vertical ? b->verticalScrollBar() : b->horizontalScrollBar();
        // Both directions are connected; setValue emits valueChanged only when the value changes,
        // so the pair does not loop.
        QObject::connect(first, &QScrollBar::valueChanged, second, &QScrollBar::setValue);
        QObject::connect(second, &QScrollBar::valueChanged, first, &QScrollBar::setValue);
    }
}

} // namespace

TfCompareView::TfCompareView(const TCompareRequest& request, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(request.title);
    setObjectName(QStringLiteral("CompareView"));
    const TLineDiff diff = DiffLines(request.leftLines, request.rightLines);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(request.leftCaption, this), 0, 0);
    grid->addWidget(new QLabel(request.rightCaption, this), 0, 1);
    fLeft = makeSide(request.leftLines, diff.leftChanged, this);
    fRight = makeSide(request.rightLines, diff.rightChanged, this);
    scrollTogether(fLeft, fRight);
    grid->addWidget(fLeft, 1, 0);
    grid->addWidget(fRight, 1, 1);
    auto* buttons = new QDialogButtonBox(this);
    for (int i = 0; i < request.choices.size(); ++i) {
        QPushButton* button = buttons->addButton(request.choices[i], QDialogButtonBox::ActionRole);
        // Each button captures its own index, stored before accept so that ask can read it after
        // exec returns.
        connect(button, &QPushButton::clicked, this, [this, i] {
            fChoice = i;
            accept();
        });
    }
    // Close rejects without touching fChoice, so the answer stays -1.
    connect(buttons->addButton(QDialogButtonBox::Close), &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(buttons, 2, 0, 1, 2);
    ScreenFit::resizeInside(this, QSize(1000, 600));
}

int TfCompareView::ask(const TCompareRequest& request, QWidget* parent)
{
    TfCompareView view(request, parent);
    view.exec();
    // The dialog lives on the stack, so it is destroyed once its choice has been read.
    return view.choice();
}
