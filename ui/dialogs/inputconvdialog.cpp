/*
 * Converts a value between its internal and external forms under a conversion code, showing the
 * result live in a label. Either edit's editingFinished and any change of direction rerun convert.
 * Ok closes the dialog only when checkResult finds a result, and showConv then hands that result
 * text to the caller.
 */
#include "inputconvdialog.h"

#include "conversioncodes.h"
#include "customsession.h"
#include "interaction.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfInputConv::TfInputConv(IInteraction& interaction, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , fInteraction(interaction)
{
    setWindowTitle("Convert Data");
    cbDirection = new QComboBox(this);
    cbDirection->addItems({ "To internal", "To external" });
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    lblResult = new QLabel(this);
    auto* form = new QFormLayout;
    form->addRow("Direction : ", cbDirection);
    lblValue = new QLabel("External Value : ", this);
    form->addRow(lblValue, Edit1);
    form->addRow("Conversion Code : ", Edit2);
    form->addRow("", lblResult);
    connect(Edit1, &QLineEdit::editingFinished, this, &TfInputConv::convert);
    connect(Edit2, &QLineEdit::editingFinished, this, &TfInputConv::convert);
    connect(cbDirection, &QComboBox::currentIndexChanged, this,
        [this](int index) { setDirection(TDirection(index)); });
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("&Ok", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (checkResult())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void TfInputConv::setDirection(TDirection direction)
{
    // When the index differs, setCurrentIndex emits the signal and re-enters this method once with
    // the same direction, where this check stops further recursion.
    if (cbDirection->currentIndex() != direction)
        cbDirection->setCurrentIndex(direction);
    lblValue->setText(direction == ToInternal ? "External Value : " : "Internal Value : ");
    // The old result is cleared so that a result of the other direction is never shown or
    // accepted.
    lblResult->clear();
    convert();
}

void TfInputConv::convert()
{
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty())
        return;
    const bool toInternal = cbDirection->currentIndex() == ToInternal;
    lblResult->setText(toInternal ? inputConversion(Edit1->text(), Edit2->text())
                                  : outputConversion(Edit1->text(), Edit2->text()));
}

QString TfInputConv::outputConversion(const QString& value, const QString& code)
{
    return IsKnownConversion(code) ? OutputConversion(value, code) : QString();
}

QString TfInputConv::inputConversion(const QString& value, const QString& code) const
{
    // The server's answer wins when there is a session and it returns text. An empty answer falls
    // back to the program's own conversion.
    if (fSession) {
        const QString converted = fSession->IConv(value, code);
        if (!converted.isEmpty())
            return converted;
    }
    if (!IsKnownConversion(code))
        return QString();
    // An empty optional, for a value that is not valid under the code, becomes an empty string,
    // which checkResult then rejects.
    return InputConversion(value, code).value_or(QString());
}

bool TfInputConv::checkResult()
{
    if (lblResult->text().isEmpty()) {
        fInteraction.showError("Please supply a valid conversion");
        return false;
    }
    return true;
}

bool TfInputConv::showConv(QString& text)
{
    if (exec() != QDialog::Accepted)
        return false;
    text = lblResult->text();
    return true;
}
