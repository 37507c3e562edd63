#pragma once

#include <QString>
#include <QStringList>

class TQYDM;
class TqyLocateClient;

// The register's commands that work on many clients at once.
class TClientCommands
{
public:
    TClientCommands(TqyLocateClient& locate, TQYDM& dataModule);

    void ActionImportTextFileExecute();
    void ActionClientExportExecute();
    void ActionActivityReportExecute();
    void ActionRollForwardExecute();
    void ActionReportClientMasterExecute();
    // The export's own routine, behind the field chooser's "&Begin".
    void ExportClients(const QString& fileName, const QStringList& fields, bool withHeader);

    bool ReportRunning() const { return m_reportRunning; }
    void SetReportTerminate() { m_reportTerminate = true; }

private:
    TqyLocateClient& m_locate;
    TQYDM& m_dm;
    bool m_reportRunning = false;
    bool m_reportTerminate = false;
};

// Gives the register its import, export, roll forward and report commands.
void InstallClientCommands(TqyLocateClient& locate, TQYDM& dataModule);
