#pragma once

#include "ReportForm.h"
#include "db/Table.h"

#include <QString>
#include <array>

class TQYDM;

// The page header both client reports share: page number and run time, the title line, the
// transmitter's name and the subtitle of the client order.
QString ClientSortSubtitle(const QString& indexName, bool activityReport);

// The client master list: every client of the data module's client table in its current order,
// one block per client (address, TIN, year, telephones, e-mail, contacts, flags and up to four
// state ids), each block kept on one page, then the number of clients.
class TrptClientMaster : public TReportForm
{
public:
    explicit TrptClientMaster(TQYDM& dataModule);
    static constexpr const char* FormName = "rptClientMaster";

private:
    void buildAddress();
    QString client(const char* field) const;
    bool clientFlag(const char* field) const;
    // The current state id as "State/StateID", moving on; empty past the client's last.
    QString nextStateId();
    bool stateIdRemains();

    TQYDM& m_dm;
    // The state ids of the client being listed, on a cursor of the report's own, so the data
    // module's filter stays as it was.
    Table m_csid;
    std::array<QString, 6> m_address; // the country line, then lines 1 to 5
    double m_pageOverhead = 0;
    double m_blockHeight = 0;
    double m_printedHeight = 0;
};

// The client activity report: the rows of the activity result table in the order they were
// added, each client's current-year and prior-year return counts per return type and their
// total.
class TrptActiveForms : public TReportForm
{
public:
    // result: the activity result table; clientIndex: the order the clients were counted in.
    TrptActiveForms(TQYDM& dataModule, Table& result, const QString& clientIndex);
    static constexpr const char* FormName = "rptActiveForms";

private:
    Table& m_result;
};
