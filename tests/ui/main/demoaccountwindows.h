#pragma once

// The main window connected to the demo account of the development server
// running in this process, with or without the server development
// interface, and what a test needs around it: the items as stored, a second
// session (another user), and Reconnect.
#include "account.h"
#include "demoserver.h"
#include "devmanager.h"
#include "commandtable.h"
#include "directoryfile.h"
#include "editwindow.h"
#include "fmain.h"
#include "qmsession.h"
#include "recordinginteraction.h"
#include "workfolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

#include <memory>

// Which way the account's items are read and saved.
enum class TRoute { Interface, Plain };

inline std::string RouteName(TRoute route) { return route == TRoute::Interface ? "Interface" : "Plain"; }

class DemoAccountWindows : public ::testing::TestWithParam<TRoute> {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(server.start(error)) << error.toStdString();
        // Without its catalogue entry the account has no development interface.
        if (GetParam() == TRoute::Plain) {
            ASSERT_TRUE(QFile::remove(server.root() + "/accounts/DEMO/VOC/larkspan_interface"));
        }
        main = std::make_unique<TFMain>(&ui);
        main->manager().setSessionMaker([](int, std::unique_ptr<TCustomSession>& session) {
            session = std::make_unique<TQMSession>(QStringList { TORVANE_QMCLIENT_LIBRARY });
            return true;
        });
        ASSERT_TRUE(main->connectWith(connected())) << ui.messages.join("|").toStdString();
        ASSERT_EQ(main->manager().HasInterface(), GetParam() == TRoute::Interface);
    }

    // The client library has a few connections per process: each test
    // gives its own back.
    void TearDown() override
    {
        if (main && main->manager().Session())
            main->manager().Session()->CloseConnection();
        main.reset();
        if (other)
            other->CloseConnection();
        server.stop();
    }

    bool withInterface() const { return GetParam() == TRoute::Interface; }

    std::unique_ptr<TCustomSession> connected()
    {
        auto session = std::make_unique<TQMSession>(QStringList { TORVANE_QMCLIENT_LIBRARY });
        EXPECT_TRUE(session->CreateSession()) << session->GetLastError().toStdString();
        EXPECT_TRUE(session->OpenConnection("127.0.0.1:" + QString::number(server.port()), "DEMO",
            DemoServer::kUser, DemoServer::kPassword, QString()))
            << session->GetLastError().toStdString();
        return session;
    }

    QString stored(const QString& file, const QString& item)
    {
        QString record;
        devserver::Account::open(server.root(), "DEMO")->openFile(file)->read(item, record);
        return record;
    }

    // Another editor, or a checkout, changes the item file in the account folder.
    void changeInTheFolder(const QString& file, const QString& item, const QString& record)
    {
        devserver::Account::open(server.root(), "DEMO")->openFile(file)->write(item, record);
    }

    // A second session: another user of the account.
    TCustomSession& otherSession()
    {
        if (!other)
            other = connected();
        return *other;
    }

    int otherFile(const QString& file)
    {
        int fileNo = -1;
        if (file.startsWith("DICT "))
            EXPECT_TRUE(otherSession().OpenDict(file.mid(5), fileNo));
        else
            EXPECT_TRUE(otherSession().OpenFile(file, fileNo));
        return fileNo;
    }

    // Another session writes the item without taking its lock.
    void writeByAnotherSession(const QString& file, const QString& item, const QString& record)
    {
        ASSERT_TRUE(otherSession().Write(otherFile(file), item, record));
    }

    // Whether another session is refused the item's lock (someone holds it).
    bool lockedForOthers(const QString& file, const QString& item)
    {
        TSessionLock lock;
        lock.Lock = true;
        QString record;
        const int fileNo = otherFile(file);
        otherSession().Read(fileNo, item, record, lock);
        if (!lock.Locked)
            otherSession().Release(fileNo, item);
        return lock.Locked;
    }

    bool reconnect()
    {
        ui.inputAnswers = { QString(DemoServer::kPassword) };
        return main->reconnect();
    }

    // Takes the item's lock for another session. The old session of a
    // reconnect lets go of its locks only when the server has handled its
    // end, which the client does not wait for: the lock is asked for again
    // until the server has.
    bool lockAsAnotherUser(const QString& file, const QString& item)
    {
        const int fileNo = otherFile(file);
        for (int attempt = 0; attempt < 500; ++attempt) {
            TSessionLock lock;
            lock.Lock = true;
            QString record;
            otherSession().Read(fileNo, item, record, lock);
            if (!lock.Locked)
                return true;
            QThread::msleep(10);
        }
        return false;
    }

    // Reconnects as the main window does (a new session, then every window
    // told), once the old session's locks on `held` are gone.
    void reconnectWhenFree(const QList<QPair<QString, QString>>& held)
    {
        ASSERT_TRUE(main->manager().Reconnect(DemoServer::kPassword))
            << main->manager().LastError().toStdString();
        for (const auto& [file, item] : held) {
            ASSERT_TRUE(lockAsAnotherUser(file, item)) << file.toStdString() << " " << item.toStdString();
            otherSession().Release(otherFile(file), item);
        }
        for (IEditWindow* window : main->editors().items())
            window->doAction(acReconnected);
    }

    // A save through the main window; the interface asks for a description.
    void save()
    {
        if (withInterface())
            ui.promptAnswers = { QStringList { "a change" } };
        main->save();
        ui.promptAnswers.clear();
    }

    TestWorkFolder dir;
    RecordingInteraction ui;
    DemoServer server;
    std::unique_ptr<TFMain> main;
    std::unique_ptr<TCustomSession> other;
};
