#pragma once

#include "core/AppContext.h"
#include "core/TextLetters.h"
#include "db/Database.h"
#include "db/EngineError.h"
#include "db/Query.h"
#include "db/Table.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

// One filer address block: up to five lines.
struct TClientAddressRecord
{
    QString Line1, Line2, Line3, Line4, Line5;
};

// The data module: the connections to the current-year, prior-year and form-image databases,
// the global tables, the session row of this station, and the services every window calls.
class TQYDM : public QObject, public DataModuleServices
{
    Q_OBJECT
    // The connections come first: the tables and queries below are made on them.
    Database m_current;
    Database m_prior;
    Database m_forms;

public:
    explicit TQYDM(QObject* parent = nullptr);
    ~TQYDM() override;
    // The single instance while it exists.
    static TQYDM* instance();

    // What ends the program at once (read-only database, missing form images); tests replace it.
    static std::function<void(int code)> terminateProgram;

    // Databases and session.
    bool OpenCurrentYearDatabase();
    void CloseYearDatabases();
    void EndSession(bool keepRow);
    int CountLoggedUsers() const;
    // Moves ActiveUsers, read afresh, onto the row of this station's user with the session GUID;
    // false when there is none.
    bool LocateSessionRow(const QString& sessionGuid);
    bool ConnectionFailed = false;
    bool SessionRowWritten = false;

    // DataModuleServices
    bool isConnected() const override;
    int countLoggedUsers() override { return CountLoggedUsers(); }
    void endSession() override { EndSession(false); }
    void closeYearDatabases() override { CloseYearDatabases(); }

    Database& CurrentYear() { return m_current; }
    // Connects the prior-year database read-only (again, when it was connected); false when it
    // is missing or cannot be opened.
    bool OpenPriorYear();
    Database& PriorYear() { return m_prior; }
    // Opens the named table of the prior-year database through RollForwardTable; false when the
    // prior-year database or the table cannot be opened.
    bool OpenRollForwardTable(const QString& tableName);
    void ClosePriorYear();

    // Transactions of the current-year database.
    void StartTransaction();
    void Commit();
    void Rollback();

    // True when table code + client id exists or could be created; ShowError otherwise.
    bool EnsureFormTable(const QString& tableCode, const QString& clientId);

    // The edit, post and delete error handler of the global tables.
    DbErrorAction DataSetErrorHandler(Table& table, const EDBEngineError& error);
    void SuspendErrorHandler(const QString& tableName);
    void RestoreErrorHandler(const QString& tableName);

    void SetCsidClientFilter(const QString& clientId);
    QString CsidClientId() const { return m_csidClientId; }
    // The client's state identification number for a state; empty when none is recorded.
    QString PayerStateId(const QString& clientId, const QString& state);
    bool IsCFSPState(const QString& stateCode) const;
    QString CountryNameOfCode(const QString& code);
    // The form image of one printed form copy; false when it is not there and the user chose to
    // go on without it.
    bool LoadFormImage(const QString& formId, QByteArray& metafile);
    void LoadIndicia();

    // Filer fields: the corporate identity when the client reports it.
    bool FilerForeign();
    QString FilerName1();
    QString FilerName2();
    bool FilerTransferAgent();
    QString FilerStreet1();
    QString FilerStreet3();
    QString FilerCity();
    QString FilerState();
    QString FilerZip();
    QString FilerZipExt();
    // The client's address blocks, their lines cut to 32 or 40 characters. A raw printer job
    // takes them in its own letters (TextLetters::Printer), each field converted before any
    // line is cut, so that a line keeps its width in the letters printed; a form image takes
    // them as held.
    void FilerAddressBlock(TClientAddressRecord& record, bool keepFiveLines,
                           TextLetters letters = TextLetters::Held);
    void FilerAddressBlock40(TClientAddressRecord& record, bool keepFiveLines,
                             TextLetters letters = TextLetters::Held);
    void FilerShortAddress(TClientAddressRecord& record, TextLetters letters = TextLetters::Held);
    void FilerShortAddress32(TClientAddressRecord& record, TextLetters letters = TextLetters::Held);
    QString FilerTelephoneLine(bool enabled, TextLetters letters = TextLetters::Held);
    TClientAddressRecord FilerAddress;

    // Address books.
    void SaveRecipient(Table& returns, qint64 counter);
    void SaveEmployee(Table& w2, qint64 counter);
    bool FillFromRecipient(Table& returns);
    bool FillFromEmployee(Table& w2);
    // The look-up of an address book; tests replace it. Returns true with the book's cursor on
    // the chosen entry, false when cancelled.
    std::function<bool(Table& book, const QString& title)> lookupEntry;
    static const QStringList& RecipientColumns();
    static const QStringList& EmployeeColumns();

    // The global tables (open while the current-year database is connected).
    Table Country;
    Table States;
    Table CFSPPS;
    Table Client;
    Table Csid;
    Table ActiveUsers;
    Table Indicia;
    Table Transmitter;
    Table Recipient;
    Table Employee;
    Table RollForwardTable;
    Table GDIFORMS;
    Database WorkDatabase;
    Query ABSWorkQuery;

private:
    void openGlobalTables();
    void writeSessionRow();
    void seedCountry();
    void seedStates(Table& table, bool cfspOnly);
    void rebuildCfspStates();
    void seedIndicia();
    void seedTransmitter();
    void copyAddressBook(Table& book, const QString& notice);
    void refillWhenBlank(Table& table);
    void copyFirstPriorRow(Table& table);
    void installErrorHandlers();
    void removeSessionRow();
    static void copyRow(Table& from, Table& to);
    QString clientCityLine(int width, TextLetters letters);
    void addressBlock(TClientAddressRecord& record, bool keepFiveLines, int width,
                      TextLetters letters);
    void shortAddress(TClientAddressRecord& record, int width, TextLetters letters);
    void saveToBook(Table& returns, Table& book, const QString& indexName,
                    const QStringList& columns, const QStringList& required);
    bool fillFromBook(Table& returns, Table& book, const QString& title, const QString& warning,
                      const QStringList& columns);

    QStringList m_cfspStates;
    QString m_csidClientId;
};

// The calculated transmitter ZIP parts: "123456789" gives extension "6789" and code
// "12345-6789"; anything else gives no extension and the trimmed ZIP as the code.
void SplitTransmitterZip(const QString& zip, QString& extension, QString& code);
