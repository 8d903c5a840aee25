/*
 * Holds the item panel: buildLayout makes the form and wires its signals, loadItem fills the
 * fields from an item, and Update turns the fields back into one. The Field Type letter decides
 * both the layout (applyTypeLayout) and, in Update, which kind of item is built. fLoading stays
 * set while loadItem writes the fields, so the signals this sets off do not count as edits.
 * fModified records edits made since the last load or Update. The window is reached through
 * OnSave, OnNew and OnNextNumber, and each call is skipped when its callback is empty.
 */
#include "dictframe.h"

#include "basicmemo.h"
#include "interaction.h"
#include "languagehost.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Paired by index with RepeatCodes: the Repeat box shows RepeatChoices, so index 1 ("MV") stands
// for the code "M".
const QStringList RepeatChoices = { QStringLiteral("Single"), QStringLiteral("MV"), QStringLiteral("MS") };
const QStringList RepeatCodes = { QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("MS") };

} // namespace

TFrDict::TFrDict(QWidget* parent)
    : QWidget(parent)
    , fHost(std::make_unique<TLanguageHost>())
{
    setObjectName(QStringLiteral("DictPanel"));
    buildLayout();
    // The memo exists only after buildLayout, so the host gets it here. The destructor detaches it
    // again before fHost, a member, is destroyed, which happens ahead of the child widgets.
    fHost->setMemo(fMemo);
    applyTypeLayout();
}

TFrDict::~TFrDict() { fHost->setMemo(nullptr); }

void TFrDict::buildLayout()
{
    auto* form = new QFormLayout(this);
    txtName = new QLineEdit(this);
    txtType = new QLineEdit(this);
    txtType->setMaxLength(1);
    txtType->setMaximumWidth(30);
    txtFieldNo = new QLineEdit(this);
    txtFieldNo->setPlaceholderText(QStringLiteral("(none)"));
    auto* next = new QPushButton(QStringLiteral("Next"), this);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->addWidget(txtFieldNo);
    fieldRow->addWidget(next);
    txtCaption = new QLineEdit(this);
    cbConversion = new QComboBox(this);
    cbConversion->setEditable(true);
    // These are only offers: the box is editable, and Update takes whatever text it holds.
    cbConversion->addItems({ QString(), "D2/", "D4/", "D4-", "MD2", "MCU", "MCL", "MCT", "MT", "MTS" });
    fMemo = new TBasicMemo(this);
    fMemo->setGutterVisible(false);
    fMemo->setMinimumHeight(60);
    fMemo->setMaximumHeight(90);
    txtFormat = new QLineEdit(this);
    txtJust = new QLineEdit(this);
    txtLength = new QLineEdit(this);
    cbRepeat = new QComboBox(this);
    cbRepeat->addItems(RepeatChoices);
    txtAssoc = new QLineEdit(this);
    lblFormat = new QLabel(QStringLiteral("Format : "), this);
    lblJust = new QLabel(QStringLiteral("Justification :"), this);
    lblLength = new QLabel(QStringLiteral("Length : "), this);

    form->addRow(QStringLiteral("Item name : "), txtName);
    form->addRow(QStringLiteral("Field Type :"), txtType);
    form->addRow(QStringLiteral("Field Number : "), fieldRow);
    form->addRow(QStringLiteral("Column Head:"), txtCaption);
    form->addRow(QStringLiteral("Conversion :"), cbConversion);
    form->addRow(QStringLiteral("Expression : "), fMemo);
    form->addRow(lblFormat, txtFormat);
    form->addRow(lblJust, txtJust);
    form->addRow(lblLength, txtLength);
    form->addRow(QStringLiteral("Repeat :"), cbRepeat);
    form->addRow(QStringLiteral("Association : "), txtAssoc);
    auto* buttons = new QHBoxLayout;
    auto* update = new QPushButton(QStringLiteral("Update"), this);
    auto* fresh = new QPushButton(QStringLiteral("New"), this);
    buttons->addWidget(update);
    buttons->addWidget(fresh);
    form->addRow(buttons);

    // textEdited fires only on typing, not on setText. The combo boxes and the memo also signal on
    // changes made in code, which changed() ignores while fLoading is set.
    for (QLineEdit* box : { txtFieldNo, txtCaption, txtFormat, txtJust, txtLength, txtAssoc })
        connect(box, &QLineEdit::textEdited, this, [this] { changed(); });
    connect(cbConversion, &QComboBox::editTextChanged, this, [this] { changed(); });
    connect(cbRepeat, &QComboBox::currentIndexChanged, this, [this] { changed(); });
    connect(fMemo, &QsciScintilla::textChanged, this, [this] { changed(); });
    connect(txtType, &QLineEdit::editingFinished, this, [this] { applyTypeLayout(); });
    connect(txtName, &QLineEdit::editingFinished, this, [this] {
        if (txtCaption->text().isEmpty())
            txtCaption->setText(txtName->text());
    });
    connect(next, &QPushButton::clicked, this, [this] { Next(); });
    connect(update, &QPushButton::clicked, this, [this] { Update(); });
    connect(fresh, &QPushButton::clicked, this, [this] { New(); });
}

void TFrDict::setLanguage(TCustomLanguage* language)
{
    fLanguage = language;
    fHost->setLanguage(language);
}

void TFrDict::changed()
{
    if (!fLoading)
        fModified = true;
}

// The first character, upper-cased, so "s" counts as "S". An empty box gives an empty letter,
// which the layout and Update both treat as a data item.
QString TFrDict::typeLetter() const { return txtType->text().left(1).toUpper(); }

void TFrDict::applyTypeLayout()
{
    const QString letter = typeLetter();
    const bool pick = letter == u"A" || letter == u"S";
    const bool calc = letter == u"I" || letter == u"V";
    lblFormat->setVisible(!pick);
    txtFormat->setVisible(!pick);
    lblJust->setVisible(pick);
    txtJust->setVisible(pick);
    lblLength->setVisible(pick);
    txtLength->setVisible(pick);
    txtFieldNo->setEnabled(!calc);
}

void TFrDict::loadItem(const TDictionaryItem& item)
{
    fLoading = true;
    fDict = item;
    txtType->setText(item.OrigType);
    // The type stays fixed for an item that came with one; only an item without OrigType, such as
    // a new one, lets it be typed.
    txtType->setEnabled(item.OrigType.isEmpty());
    txtName->setText(item.Id);
    txtCaption->setText(item.Caption);
    const bool numbered = item.DictType == dtData || item.DictType == dtPICK;
    txtFieldNo->setText(numbered ? QString::number(item.FNo) : QString());
    cbConversion->setEditText(item.Conversion);
    fMemo->setAllText(item.Expression);
    if (item.DictType == dtPICK) {
        txtJust->setText(item.Fmt);
        txtLength->setText(QString::number(item.Len));
        txtFormat->clear();
    } else {
        txtFormat->setText(item.Fmt);
        txtJust->clear();
        txtLength->clear();
    }
    txtAssoc->setText(item.Association);
    // A code not in RepeatCodes, such as an empty one or "C;2", gives -1 and so shows "Single".
    // fLoadedRepeat remembers the shown choice for Update.
    const int repeat = RepeatCodes.indexOf(item.MV);
    fLoadedRepeat = repeat < 0 ? 0 : repeat;
    cbRepeat->setCurrentIndex(fLoadedRepeat);
    // setText does not emit editingFinished, so the layout for the loaded type is applied here.
    applyTypeLayout();
    fModified = false;
    fLoading = false;
}

void TFrDict::New()
{
    loadItem(TDictionaryItem());
    // A new item is a data item until the user types another kind.
    txtType->setText(QStringLiteral("D"));
    txtType->setEnabled(true);
    applyTypeLayout();
    txtName->setFocus();
    if (OnNew)
        OnNew();
}

void TFrDict::Next()
{
    if (!OnNextNumber)
        return;
    txtFieldNo->setText(QString::number(OnNextNumber()));
    // setText does not emit textEdited, so the panel is marked modified by hand.
    fModified = true;
}

bool TFrDict::fail(const QString& message)
{
    // With no interaction set, the message is dropped. The result is false either way, so a check
    // can simply return fail(...).
    if (fInteraction)
        fInteraction->showError(message);
    return false;
}

bool TFrDict::wholeNumber(const QLineEdit* box, int& value)
{
    bool ok = false;
    // toInt yields 0 when the text is not a number, e.g. "12a"; " 12 " gives 12 after trimming.
    value = box->text().trimmed().toInt(&ok);
    if (ok)
        return true;
    return fail(QLatin1Char('\'') + box->text() + QStringLiteral("' is not a valid whole number"));
}

bool TFrDict::Update()
{
    // isHidden reads the explicit hide set by applyTypeLayout, so these checks follow the type's
    // layout even while the panel itself is not on screen.
    const bool formatShown = !txtFormat->isHidden();
    const bool pickShown = !txtJust->isHidden();
    if (txtName->text().isEmpty())
        return fail(QStringLiteral("Please enter a name for this item"));
    if (formatShown && txtFormat->text().isEmpty())
        return fail(QStringLiteral("Please enter a format for this item"));
    // Line breaks are dropped, so "A\r\nB" is stored as "AB", and a memo holding only line breaks
    // counts as empty.
    const QString expression = fMemo->allText().remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (txtFieldNo->text().isEmpty() && expression.isEmpty())
        return fail(QStringLiteral("Please specify a field number or expression"));
    if (pickShown && txtLength->text().isEmpty())
        return fail(QStringLiteral("Please enter a length for this item"));
    if (pickShown && txtJust->text().isEmpty())
        return fail(QStringLiteral("Please enter a justification for this item"));

    // Built on a copy of the loaded item, so fields the panel does not show, such as Orig, carry
    // over.
    TDictionaryItem item = fDict;
    const QString letter = typeLetter();
    int fieldNo = 0;
    int length = 0;
    if (letter == u"A" || letter == u"S") {
        if (!wholeNumber(txtFieldNo, fieldNo) || !wholeNumber(txtLength, length))
            return false;
        item.DictType = dtPICK;
        item.FNo = fieldNo;
        item.Len = length;
        item.Expression = expression;
        item.Fmt = txtJust->text();
    } else if (letter == u"I" || letter == u"V") {
        item.DictType = dtCalc;
        item.Expression = expression;
        item.Fmt = txtFormat->text();
    } else {
        if (!wholeNumber(txtFieldNo, fieldNo))
            return false;
        item.DictType = dtData;
        item.FNo = fieldNo;
        item.Fmt = txtFormat->text();
    }
    item.Id = txtName->text();
    item.OrigType = txtType->text();
    item.Conversion = cbConversion->currentText();
    item.Caption = txtCaption->text();
    item.Association = txtAssoc->text();
    // On an item read from the server, a Repeat choice left as loaded keeps
    // the code the item had (an empty one, or a Pick-style "C;2", too).
    if (fDict.Orig.isEmpty() || cbRepeat->currentIndex() != fLoadedRepeat)
        item.MV = RepeatCodes.value(cbRepeat->currentIndex());
    // fDict is replaced before OnSave runs, so DictItem() already returns the saved item inside
    // the callback.
    fDict = item;
    if (OnSave)
        OnSave(fDict);
    fModified = false;
    return true;
}
