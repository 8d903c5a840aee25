/*
 * Builds the About dialog as a column of centred labels with a Close button, and widens the dialog
 * until its title fits in a subwindow title bar.
 */
#include "aboutbox.h"

#include "productversion.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What a title bar needs beside its text: the icon and the window buttons.
const int kTitleBarAllowance = 160;

// Every line of the dialog is a centred label owned by parent.
QLabel* line(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TfAbout::TfAbout(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Torvane"));
    auto* layout = new QVBoxLayout(this);
    // The caption is rich text, made bold by the surrounding tags.
    auto* caption = line(QStringLiteral("<b>") + ProductCaption() + QStringLiteral("</b>"), this);
    layout->addWidget(caption);
    // The application-name line appears only when a name has been set.
    if (!QApplication::applicationName().isEmpty())
        layout->addWidget(line(QApplication::applicationName(), this));
    lblVersion = line(QStringLiteral("Version ") + ProductVersion(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    layout->addWidget(lblVersion);
    layout->addWidget(line(QStringLiteral("Copyright Ostrel"), this));
    auto* link
        = line(QStringLiteral("<a href=\"https://ostrel.example/torvane\">ostrel.example/torvane</a>"), this);
    link->setOpenExternalLinks(true);
    layout->addWidget(link);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // The minimum width is the larger of the layout's natural width and widthForTitle, so neither
    // the contents nor the title is cut off.
    setMinimumWidth(qMax(sizeHint().width(), widthForTitle()));
}

int TfAbout::widthForTitle() const
{
    // The font Qt registers for the QMdiSubWindowTitleBar class measures the title;
    // kTitleBarAllowance adds room for the icon and buttons.
    const QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    return QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarAllowance;
}
