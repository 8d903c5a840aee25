/*
 * A Qt::Popup frame that lists the actions for one item and previews its record. The constructor
 * builds one column: header, section label, entry buttons and preview. addEntry keeps the entry
 * buttons together above the preview and records each with its request in fEntries, which
 * entryButton and offerHistory search. Choosing an entry closes the popup and then raises
 * OnRequest. showItem fills the header and preview and places the popup beside a widget.
 */
#include "itempopup.h"

#include "devmanager.h"
#include "listnames.h"
#include "screenfit.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const int kPopupWidth = 320;
const int kPopupHeight = 380;
// The preview box leaves this much of the popup's width free.
const int kPreviewMargin = 15;

} // namespace

TItemPopup::TItemPopup(QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    setFrameShape(QFrame::StyledPanel);
    resize(kPopupWidth, kPopupHeight);
    auto* header = new QWidget(this);
    lblHeader = new QLabel(header);
    QFont bold = lblHeader->font();
    bold.setBold(true);
    lblHeader->setFont(bold);
    btnClose = new QToolButton(header);
    btnClose->setText("Close");
    btnClose->setAutoRaise(true);
    connect(btnClose, &QToolButton::clicked, this, &QWidget::close);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(4, 2, 2, 2);
    headerLayout->addWidget(lblHeader, 1);
    headerLayout->addWidget(btnClose);

    lblSection = new QLabel("Actions", this);
    lblSection->setContentsMargins(4, 0, 0, 0);
    // The column layout must exist before the addEntry calls below, which reach it through
    // layout().
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(2);
    layout->addWidget(header);
    layout->addWidget(lblSection);
    // lblPreview is still null here, so addEntry appends these entries in this order after the
    // section label.
    for (auto [request, caption] : { std::pair { TItemRequest::Edit, "Edit" },
             std::pair { TItemRequest::View, "View" }, std::pair { TItemRequest::Grid, "Edit in Value Grid" },
             std::pair { TItemRequest::History, "Version History ..." } }) {
        addEntry(request, caption);
    }
    lblPreview = new QLabel("Preview:", this);
    lblPreview->setContentsMargins(4, 0, 0, 0);
    layout->addWidget(lblPreview);
    txtPreview = new QPlainTextEdit(this);
    txtPreview->setReadOnly(true);
    txtPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtPreview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // AlignLeft together with the fixed width set in resizeEvent stops the box from spanning the
    // full width.
    layout->addWidget(txtPreview, 1, Qt::AlignLeft);
}

void TItemPopup::offerHistory(TDevManager* manager)
{
    QAbstractButton* entry = entryButton(TItemRequest::History);
    if (!entry)
        return;
    // A null manager counts as one without the interface, so the entry is disabled and explained.
    const bool offered = manager && manager->HasInterface();
    entry->setEnabled(offered);
    entry->setToolTip(offered ? QString() : TDevManager::NoInterfaceReason());
    entry->setStatusTip(offered ? QString() : TDevManager::NoInterfaceReason());
}

void TItemPopup::addEntry(TItemRequest request, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setFlat(true);
    button->setStyleSheet("text-align: left; padding: 3px 12px;");
    // The popup closes before the handler runs, so OnRequest is raised with the popup already
    // closed.
    connect(button, &QPushButton::clicked, this, [this, request] {
        close();
        if (OnRequest)
            OnRequest(request);
    });
    fEntries.append({ request, button });
    // Entries stand between the section label and the preview.
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Once lblPreview exists, each new entry goes directly above it and therefore below every
    // earlier entry.
    column->insertWidget(lblPreview ? column->indexOf(lblPreview) : column->count(), button);
}

void TItemPopup::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // At the default 320 wide the preview is 305 wide; qMax stops a popup narrower than 15 from
    // giving a negative width.
    txtPreview->setFixedWidth(qMax(0, width() - kPreviewMargin));
}

void TItemPopup::showItem(
    const QString& fileName, const QString& itemName, const QString& record, QWidget* beside)
{
    lblHeader->setText(fileName + QLatin1Char(' ') + itemName);
    txtPreview->setPlainText(recordPreviewText(record));
    show();
    // The left edge goes to beside's right edge and the centres line up: with beside 400 high and
    // the popup 380, the top sits 10 below beside's top.
    if (beside) {
        const QPoint topRight = beside->mapToGlobal(QPoint(beside->width(), 0));
        ScreenFit::moveInside(this, QPoint(topRight.x(), topRight.y() + (beside->height() - height()) / 2));
    }
    raise();
}

QString TItemPopup::headerText() const { return lblHeader->text(); }

QString TItemPopup::sectionText() const { return lblSection->text(); }

QAbstractButton* TItemPopup::entryButton(TItemRequest request) const
{
    // The first entry with the request wins, so a second entry added for a standard request is not
    // returned here.
    for (const auto& [entry, button] : fEntries)
        if (entry == request)
            return button;
    return nullptr;
}

QAbstractButton* TItemPopup::closeButton() const { return btnClose; }
