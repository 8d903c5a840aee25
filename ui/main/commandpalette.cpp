#include "commandpalette.h"

#include "commandtable.h"
#include "ribbon.h"
#include "screenfit.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const int kIdRole = Qt::UserRole + 1;
const int kRankRole = Qt::UserRole + 2;

// The closer a command's own name is to the typed text, the higher it
// stands: the name itself ("Settings" before "Account Settings"), then a name
// that starts with it, then one that holds every word, and last a command
// found only through where it sits ("Open Item" before "Open Data (File >
// Open Item)").
class TPaletteEntry : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override
    {
        const int rank = data(kRankRole).toInt();
        const int otherRank = other.data(kRankRole).toInt();
        if (rank != otherRank)
            return rank < otherRank;
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

QString entryText(const TCommandDef& def, const QString& place)
{
    QString text = QString(def.caption).remove(u'&');
    if (!place.isEmpty())
        text += QStringLiteral("  (") + place + u')';
    const QString keys = KeysText(def.shortcuts);
    if (!keys.isEmpty())
        text += u'\t' + keys;
    return text;
}

bool holdsEveryWord(const QString& text, const QString& typed)
{
    for (const QString& word : typed.split(u' ', Qt::SkipEmptyParts))
        if (!text.contains(word, Qt::CaseInsensitive))
            return false;
    return true;
}

int rankOf(const QString& name, const QString& typed)
{
    const QString wanted = typed.simplified();
    if (name.compare(wanted, Qt::CaseInsensitive) == 0)
        return 0;
    if (name.startsWith(wanted, Qt::CaseInsensitive))
        return 1;
    return holdsEveryWord(name, typed) ? 2 : 3;
}

} // namespace

TfCommandPalette::TfCommandPalette(const TCommandTable& commands, const TRibbon& ribbon, QWidget* parent)
    : QDialog(parent)
    , fCommands(commands)
{
    setWindowTitle(QStringLiteral("Command Palette"));
    txtFilter = new QLineEdit(this);
    txtFilter->setPlaceholderText(QStringLiteral("Type a command name"));
    lstCommands = new QListWidget(this);
    for (const TCommandDef& def : commands.commands()) {
        const QString place = ribbon.placeOf(def.id);
        // Commands that only exist behind other controls (drop-downs' own parts) have no name to offer.
        if (def.caption.isEmpty())
            continue;
        auto* entry = new TPaletteEntry(entryText(def, place), lstCommands);
        entry->setData(kIdRole, def.id);
        entry->setToolTip(def.hint);
        const QAction* action = commands.action(def.id);
        if (action && !action->isEnabled())
            entry->setFlags(entry->flags() & ~Qt::ItemIsEnabled);
    }
    lstCommands->sortItems();
    connect(txtFilter, &QLineEdit::textChanged, this, &TfCommandPalette::filter);
    connect(txtFilter, &QLineEdit::returnPressed, this, &TfCommandPalette::runChosen);
    connect(lstCommands, &QListWidget::itemActivated, this, [this] { runChosen(); });
    txtFilter->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtFilter);
    layout->addWidget(lstCommands, 1);
    ScreenFit::resizeInside(this, QSize(520, 420));
    chooseFirstVisible();
}

void TfCommandPalette::filter(const QString& text)
{
    for (int row = 0; row < lstCommands->count(); ++row) {
        QListWidgetItem* entry = lstCommands->item(row);
        const QString described = entry->text().section(u'\t', 0, 0);
        entry->setHidden(!holdsEveryWord(described, text));
        entry->setData(kRankRole, rankOf(described.section(QStringLiteral("  ("), 0, 0), text));
    }
    lstCommands->sortItems();
    chooseFirstVisible();
}

void TfCommandPalette::chooseFirstVisible()
{
    lstCommands->setCurrentItem(nullptr);
    for (int row = 0; row < lstCommands->count(); ++row) {
        QListWidgetItem* entry = lstCommands->item(row);
        if (!entry->isHidden() && (entry->flags() & Qt::ItemIsEnabled)) {
            lstCommands->setCurrentItem(entry);
            return;
        }
    }
}

QString TfCommandPalette::chosenId() const
{
    const QListWidgetItem* entry = lstCommands->currentItem();
    if (!entry || entry->isHidden() || !(entry->flags() & Qt::ItemIsEnabled))
        return QString();
    return entry->data(kIdRole).toString();
}

void TfCommandPalette::runChosen()
{
    const QString id = chosenId();
    if (id.isEmpty())
        return;
    accept();
    // The command runs once the palette is gone, so that it acts on the
    // window the user was working in and may open dialogs of its own.
    const TCommandTable* commands = &fCommands;
    QTimer::singleShot(0, commands->action(id), [commands, id] { commands->run(id); });
}

// Up and Down in the filter box move through the list, so that the hands stay on the keys.
bool TfCommandPalette::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtFilter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            QCoreApplication::sendEvent(lstCommands, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
