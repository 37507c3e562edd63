#pragma once

#include "TestEnvironment.h"
#include "core/AppContext.h"
#include "db/Database.h"

#include <QDir>
#include <QStringList>

// The main window's services as the data layer calls them, recorded.
class RecordingShell : public ShellServices
{
public:
    int timerStarts = 0;
    QStringList savedGroups;
    QStringList balloons;
    QString message;
    unsigned colour = 0;
    void startTimer() override { ++timerStarts; }
    void saveSettings(const QString& group) override { savedGroups << group; }
    void showBalloon(const QString& title, const QString& text) override
    {
        balloons << title + "|" + text;
    }
    void setMessage(const QString& text) override { message = text; }
    void clearMessage() override
    {
        message.clear();
        colour = 0;
    }
    void setMessageColor(unsigned rgb) override { colour = rgb; }
};

// A fresh program folder with an empty current-year database, as the main window leaves it for
// the data module, and this station's session GUID.
class DataFolderTest : public QyTest
{
protected:
    DataFolderTest()
    {
        ctx().setShell(&shell);
        QDir().mkpath(ctx().folders.DataFolder);
        ctx().CurrentDatabaseFile = ctx().folders.DataFolder + "/QY2010.abs";
        ctx().SessionGuid = "{00000000-0000-0000-0000-00000000000A}";
        Database create;
        DatabaseOptions options;
        options.createIfMissing = true;
        create.open(ctx().CurrentDatabaseFile, options);
    }
    ~DataFolderTest() override { ctx().setShell(nullptr); }

    RecordingShell shell;
};
