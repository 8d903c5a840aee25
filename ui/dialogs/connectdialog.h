#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;
class QTableWidget;
class QTabWidget;
class IInteraction;
class TConnectionHistory;
struct TConnectionEntry;
class TCustomSession;

// The connection dialog: host, account, user, password and database type,
// plus the history of earlier connections. On "&Connect" it creates and opens
// the session of the chosen family and hands it back; every successful
// connection is remembered (never the password).
class TfConnect : public QDialog {
    Q_OBJECT
public:
    // Makes a session object for a family code (the factory by default).
    using SessionMaker = std::function<bool(int, std::unique_ptr<TCustomSession>&)>;

    TfConnect(IInteraction& interaction, QWidget* parent = nullptr);
    ~TfConnect() override;

    void setProductName(const QString& value);
    QString ProductName() const { return fProductName; }
    // Setting true appends the OpenQM choice; false does nothing.
    void setHasQM(bool value);
    void setSessionMaker(SessionMaker maker) { fMaker = std::move(maker); }

    QString LastError() const { return fLastError; }
    bool Connected() const { return fConnected; }
    QString Description() const { return FDescription; }
    int DBType() const { return FDBType; }

    // Runs the dialog; on success `session` receives the open session.
    bool ShowConnect(std::unique_ptr<TCustomSession>& session);

    // The family code of a database type text.
    static int FamilyOf(const QString& typeText);

    // The steps of ShowConnect, also used on their own. Without a last
    // connection the database type is the first one whose client component
    // works on this machine.
    void prepare();
    bool connectToServer();
    void recordConnection();
    void pickHistoryRow(int row);
    void deleteHistoryRow(int row);
    void loadHistory();
    // The session opened by connectToServer (ownership passes to the caller).
    std::unique_ptr<TCustomSession> takeSession();

    QLineEdit* txtHost = nullptr;
    QLineEdit* txtPort = nullptr; // empty: the family's own port
    QLineEdit* txtAccount = nullptr;
    QLineEdit* txtUser = nullptr;
    QLineEdit* txtPassword = nullptr;
    QComboBox* cbDBType = nullptr;
    QTableWidget* gHistory = nullptr;
    QTabWidget* pages = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* detailsPage();
    QWidget* historyPage();
    bool restoreLast();
    void selectType(const QString& typeText);
    void selectFirstUsableType();
    bool canConnectWith(int family) const;
    // The host as the sessions take it: "host:port" when a port is given.
    QString hostWithPort() const;
    bool portIsValid() const;
    void fillFrom(const TConnectionEntry& entry);

    IInteraction& fInteraction;
    std::unique_ptr<TCustomSession> fSess;
    SessionMaker fMaker;
    QString fLastError;
    bool fConnected = false;
    QString FDescription;
    int FDBType = -1;
    QString fProductName = "Torvane";
    bool fHasQM = false;
};
