/*
 * Opens a database session from a dialog of connection details plus a table of earlier
 * connections. ShowConnect first calls prepare, which loads the history table and fills the fields
 * from the last connection, or else picks the first database type whose client component loads.
 * The Connect button calls connectToServer, which builds the session through the replaceable
 * fMaker and keeps the dialog open on failure. Only after acceptance is the session moved to the
 * caller and the entry written to history. History rows are picked by double-click and removed
 * with Shift+Delete, which rewrites the stored list.
 */
#include "connectdialog.h"

#include "connectionhistory.h"
#include "customsession.h"
#include "interaction.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// OpenQM is not in this list; setHasQM appends it to the combo box on request.
const QStringList kTypes = { "Rocket UniVerse", "Rocket UniData", "Rocket D3" };
const char* const kOpenQM = "Ladybridge OpenQM";

QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

TfConnect::TfConnect(IInteraction& interaction, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , fInteraction(interaction)
    , fMaker(MakeSession)
{
    setWindowTitle("Connect to Server");
    pages = new QTabWidget(this);
    pages->addTab(detailsPage(), "Connection Details");
    pages->addTab(historyPage(), "Previous Connections");
    auto* buttons = new QDialogButtonBox(this);
    auto* connectButton = buttons->addButton("&Connect", QDialogButtonBox::AcceptRole);
    connectButton->setDefault(true);
    buttons->addButton("Close", QDialogButtonBox::RejectRole);
    // Accepting is gated: a failed connectToServer shows its error and leaves the dialog open for
    // another try.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (connectToServer())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);
}

TfConnect::~TfConnect() = default;

// Moves the session out, leaving fSess empty, so a second call returns null.
std::unique_ptr<TCustomSession> TfConnect::takeSession() { return std::move(fSess); }

QWidget* TfConnect::detailsPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    txtHost = new QLineEdit(page);
    txtPort = new QLineEdit(page);
    txtPort->setPlaceholderText("the database's own");
    // Five digits cover the highest port, 65535; portIsValid still checks the range.
    txtPort->setMaxLength(5);
    txtAccount = new QLineEdit(page);
    txtUser = new QLineEdit(page);
    txtPassword = new QLineEdit(page);
    txtPassword->setEchoMode(QLineEdit::Password);
    cbDBType = new QComboBox(page);
    cbDBType->addItems(kTypes);
    for (QWidget* input :
        std::initializer_list<QWidget*> { txtHost, txtPort, txtAccount, txtUser, txtPassword, cbDBType })
        input->setMinimumWidth(240);
    form->addRow("Host Name or IP Address:", txtHost);
    form->addRow("Port:", txtPort);
    form->addRow("Account Name or Path:", txtAccount);
    form->addRow("Login User Name :", txtUser);
    form->addRow("Login Password:", txtPassword);
    form->addRow("Database Type:", cbDBType);
    return page;
}

QWidget* TfConnect::historyPage()
{
    auto* page = new QWidget(this);
    gHistory = new QTableWidget(0, 5, page);
    gHistory->setHorizontalHeaderLabels({ "Host Name", "Account Path", "User Name", "Database Type", "Port" });
    for (int c = 0; c < 5; ++c)
        gHistory->setColumnWidth(c, 100);
    gHistory->verticalHeader()->hide();
    gHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    gHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    gHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Because sorting can reorder rows, deleteHistoryRow reads the rows back from the table rather
    // than from the stored list.
    gHistory->setSortingEnabled(true);
    gHistory->installEventFilter(this);
    connect(gHistory, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { pickHistoryRow(row); });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(gHistory);
    return page;
}

void TfConnect::setProductName(const QString& value) { fProductName = value; }

void TfConnect::setHasQM(bool value)
{
    // The choice is appended at most once, and later calls with false leave it in place because
    // fHasQM only ever turns true.
    if (value && !fHasQM)
        cbDBType->addItem(kOpenQM);
    fHasQM = fHasQM || value;
}

int TfConnect::FamilyOf(const QString& typeText)
{
    // Each test overrides the ones before it, so the last match wins, and text with no match stays
    // UniVerse. For example, "Rocket UniData" gives dbUniData, "Ladybridge OpenQM" gives dbOpenQM,
    // "Rocket D3" gives dbD3 and "Rocket UniVerse" falls through to dbUniVerse.
    const QString upper = typeText.toUpper();
    int code = dbUniVerse;
    if (upper.contains("UNIDATA"))
        code = dbUniData;
    if (upper.contains("JBASE"))
        code = dbJBase;
    if (upper.contains("QM"))
        code = dbOpenQM;
    if (upper.contains("D3"))
        code = dbD3;
    return code;
}

void TfConnect::loadHistory()
{
    const QList<TConnectionEntry> entries = TConnectionHistory(fProductName).entries();
    // Sorting is off while filling: with sorting on, a newly set item can move its row, and later
    // setItem calls would land in the wrong rows.
    gHistory->setSortingEnabled(false);
    gHistory->setRowCount(entries.size());
    for (int row = 0; row < entries.size(); ++row) {
        const TConnectionEntry& e = entries[row];
        gHistory->setItem(row, 0, cell(e.Host));
        gHistory->setItem(row, 1, cell(e.Account));
        gHistory->setItem(row, 2, cell(e.User));
        gHistory->setItem(row, 3, cell(e.DBType));
        gHistory->setItem(row, 4, cell(e.Port));
    }
    gHistory->setSortingEnabled(true);
    // With no history, the table is hidden rather than shown empty.
    gHistory->setVisible(!entries.isEmpty());
}

void TfConnect::selectType(const QString& typeText)
{
    const int index = cbDBType->findText(typeText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        cbDBType->setCurrentIndex(index);
}

bool TfConnect::restoreLast()
{
    const std::optional<TConnectionEntry> last = TConnectionHistory(fProductName).last();
    if (!last)
        return false;
    fillFrom(*last);
    return true;
}

void TfConnect::fillFrom(const TConnectionEntry& entry)
{
    txtHost->setText(entry.Host);
    txtPort->setText(entry.Port);
    txtAccount->setText(entry.Account);
    txtUser->setText(entry.User);
    selectType(entry.DBType);
}

QString TfConnect::hostWithPort() const
{
    const QString port = txtPort->text().trimmed();
    // The host is used as typed; only the port is trimmed. For example, host "db1" and port "
    // 31438 " give "db1:31438", while an empty port gives "db1".
    return port.isEmpty() ? txtHost->text() : txtHost->text() + ':' + port;
}

bool TfConnect::portIsValid() const
{
    const QString port = txtPort->text().trimmed();
    bool number = false;
    const int value = port.toInt(&number);
    // Empty is accepted and means the database's own port. Otherwise the text must be a whole
    // number from 1 to 65535, so "0", "65536" and "80a" all fail.
    return port.isEmpty() || (number && value >= 1 && value <= 65535);
}

// Whether a session of the family can be made here: its client component
// (a library or an automation object) can be loaded. Nothing is connected.
bool TfConnect::canConnectWith(int family) const
{
    try {
        // The probe object is discarded on return whether or not it worked, and any exception
        // counts as unusable.
        std::unique_ptr<TCustomSession> probe;
        return fMaker(family, probe) && probe && probe->CreateSession();
    } catch (...) {
        return false;
    }
}

void TfConnect::selectFirstUsableType()
{
    // Tries the types in combo order and stops at the first that works. When none works, the
    // selection made before this call stays.
    for (int i = 0; i < cbDBType->count(); ++i) {
        if (canConnectWith(FamilyOf(cbDBType->itemText(i)))) {
            cbDBType->setCurrentIndex(i);
            return;
        }
    }
}

void TfConnect::prepare()
{
    loadHistory();
    // The type is reset first, so a remembered type text that is not in the list still leaves a
    // defined choice.
    cbDBType->setCurrentIndex(0);
    if (!restoreLast())
        selectFirstUsableType();
    pages->setCurrentIndex(0);
    // With a host already filled in, only the password is left to type, since the password is
    // never stored in history.
    if (!txtHost->text().isEmpty())
        txtPassword->setFocus();
}

bool TfConnect::ShowConnect(std::unique_ptr<TCustomSession>& session)
{
    prepare();
    if (exec() != QDialog::Accepted)
        return false;
    // Recording happens only after acceptance, so failed attempts never enter the history.
    session = takeSession();
    recordConnection();
    return true;
}

bool TfConnect::connectToServer()
{
    fLastError.clear();
    if (!portIsValid()) {
        fInteraction.showError("Please enter a port number from 1 to 65535, or leave the port empty");
        txtPort->setFocus();
        txtPort->selectAll();
        return false;
    }
    const int code = FamilyOf(cbDBType->currentText());
    try {
        // Every failure path ends with fSess empty: a factory that answers false or gives no
        // object, a failed CreateSession or OpenConnection, or an exception. The check below
        // relies on that.
        if (!fMaker(code, fSess) || !fSess) {
            fLastError = "Cannot create session object";
        } else if (!fSess->CreateSession()
            || !fSess->OpenConnection(
                hostWithPort(), txtAccount->text(), txtUser->text(), txtPassword->text(), QString())) {
            // The error text is read from the session before reset destroys it.
            fLastError = fSess->GetLastError();
            fSess.reset();
        }
    } catch (const std::exception& e) {
        fLastError = "Connection Error  " + QString::fromLocal8Bit(e.what());
        fSess.reset();
    } catch (...) {
        fLastError = "Connection Error  ";
        fSess.reset();
    }
    if (!fSess) {
        if (!fLastError.isEmpty())
            fInteraction.showError(fLastError);
        // The password is ready to be typed over.
        txtPassword->setFocus();
        txtPassword->selectAll();
        return false;
    }
    // For example, host "db1", port "31438" and account "SALES" give the description "db1:31438 -
    // SALES".
    FDescription = hostWithPort() + " - " + txtAccount->text();
    FDBType = code;
    fConnected = true;
    return true;
}

void TfConnect::recordConnection()
{
    // The entry holds host, account, user, type text and the trimmed port; the password is left
    // out.
    TConnectionHistory(fProductName)
        .recordConnection({ txtHost->text(), txtAccount->text(), txtUser->text(), cbDBType->currentText(),
            txtPort->text().trimmed() });
}

void TfConnect::pickHistoryRow(int row)
{
    if (row < 0 || row >= gHistory->rowCount())
        return;
    txtHost->setText(gHistory->item(row, 0)->text());
    txtAccount->setText(gHistory->item(row, 1)->text());
    txtUser->setText(gHistory->item(row, 2)->text());
    const int index
        = cbDBType->findText(gHistory->item(row, 3)->text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    cbDBType->setCurrentIndex(index);
    txtPort->setText(gHistory->item(row, 4)->text());
    // Switching back to the details tab puts the focus where only the password is missing.
    pages->setCurrentIndex(0);
    txtPassword->setFocus();
}

void TfConnect::deleteHistoryRow(int row)
{
    // currentRow is -1 when no row is current, and this check turns that into a no-op.
    if (row < 0 || row >= gHistory->rowCount())
        return;
    // The remaining rows are written back in the order the grid shows them.
    QList<TConnectionEntry> rows;
    for (int r = 0; r < gHistory->rowCount(); ++r) {
        if (r != row)
            rows << TConnectionEntry { gHistory->item(r, 0)->text(), gHistory->item(r, 1)->text(),
                gHistory->item(r, 2)->text(), gHistory->item(r, 3)->text(), gHistory->item(r, 4)->text() };
    }
    // Rewrites the whole stored list, then reloads the table so both agree.
    TConnectionHistory(fProductName).replaceAll(rows);
    loadHistory();
}

bool TfConnect::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == gHistory && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Plain Delete passes through. Only Shift+Delete removes the current row, and the key is
        // consumed.
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ShiftModifier)) {
            deleteHistoryRow(gHistory->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
