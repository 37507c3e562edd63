/*
 * Test fixture for the electronic filing writers: it prepares a fresh data folder and database
 * file, then opens the data module on them. It fills in the single transmitter row and appends the
 * active client row that tests then extend. A recording shell stands in for the main window, so
 * tests can check messages and balloons. Helpers write a transmitter or client field through an
 * edit and post, and read transmitter fields back after a refresh.
 */
#pragma once

#include "core/AppContext.h"
#include "datastore/DataModule.h"
#include "db/Database.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QStringList>
#include <QVariant>

#include <memory>

// The main window's services as the dialogs and writers call them, recorded.
class RecordingShell : public ShellServices
{
public:
    // message holds the current status text, cleared by clearMessage. messages keeps every text
    // ever set, in order.
    QString message;
    QStringList messages;
    QStringList balloons;
    void setMessage(const QString& text) override
    {
        message = text;
        messages << text;
    }
    void clearMessage() override { message.clear(); }
    void showBalloon(const QString& title, const QString& text) override
    {
        // Each balloon is stored as title and text joined by "|".
        balloons << title + "|" + text;
    }
};

// A fresh data folder with a connected data module, a filled-in transmitter row and the active
// client "ACME".
class EfileTest : public QyTest
{
protected:
    // The shell, folder and context values are set before the data module exists. The database
    // file is created and closed in an inner scope before TQYDM is constructed on it.
    EfileTest()
    {
        ctx().setShell(&shell);
        QDir().mkpath(ctx().folders.DataFolder);
        ctx().CurrentDatabaseFile = ctx().folders.DataFolder + "/QY2010.abs";
        ctx().SessionGuid = "{00000000-0000-0000-0000-0000000004A9}";
        ctx().CurrentClientId = "ACME";
        {
            Database create;
            DatabaseOptions options;
            options.createIfMissing = true;
            create.open(ctx().CurrentDatabaseFile, options);
        }
        dm = std::make_unique<TQYDM>();
        Table& t = dm->Transmitter;
        // The transmitter row is edited in place as the first record, not appended.
        t.first();
        t.edit();
        const char* values[][2] = {
            {"TIN", "123456789"},
            {"TCC", "12A34"},
            {"Name1", "Acme Filing Services"},
            {"Address", "1 Main St"},
            {"City", "Dayton"},
            {"State", "OH"},
            {"Zip", "454021234"},
            {"CompanyName1", "Acme Filing Services"},
            {"CompanyAddress", "1 Main St"},
            {"CompanyCity", "Dayton"},
            {"CompanyState", "OH"},
            {"CompanyZip", "45402"},
            {"ContactName", "Pat Doe"},
            {"ContactTelephone", "9375550100"},
            {"ContactEmail", "Pat@Acme.example"},
        };
        for (const auto& value : values)
            t.fieldByName(QLatin1String(value[0])).setAsString(QLatin1String(value[1]));
        t.post();

        Table& c = dm->Client;
        // The client row is appended with the Id that CurrentClientId names, so the data module's
        // client matches the active client.
        c.append();
        c.fieldByName("Id").setAsString("ACME");
        c.fieldByName("TaxYear").setAsString("2010");
        c.fieldByName("Name1").setAsString("Bright Widgets Inc");
        c.fieldByName("TIN").setAsString("987654321");
        c.post();
    }
    ~EfileTest() override
    {
        // The data module is released while the recording shell is still installed.
        dm.reset();
        ctx().setShell(nullptr);
    }

    void setTransmitter(const char* field, const QVariant& value)
    {
        Table& t = dm->Transmitter;
        t.first();
        t.edit();
        t.fieldByName(QLatin1String(field)).setValue(value);
        t.post();
    }
    // refresh() comes first so the value read back is the stored one, including what
    // setTransmitter posted.
    QString transmitter(const char* field)
    {
        Table& t = dm->Transmitter;
        t.refresh();
        t.first();
        return t.fieldByName(QLatin1String(field)).asString();
    }
    // This edits whichever Client row is current, which is the one the constructor appended.
    void setClient(const char* field, const QVariant& value)
    {
        dm->Client.edit();
        dm->Client.fieldByName(QLatin1String(field)).setValue(value);
        dm->Client.post();
    }

    RecordingShell shell;
    std::unique_ptr<TQYDM> dm;
};
