/*
 * Owns the data layer. It holds the current year database with its global tables, the read-only
 * prior year database used to carry rows forward, and the forms database that holds form images.
 * The constructor wires per-table defaults, calculated fields and error handlers, and then opens
 * the current year. Opening first recovers an interrupted folder restore, then opens the file,
 * then creates, seeds or refills each global table in a fixed order, writing this station's
 * ActiveUsers row along the way. Prior year access goes through OpenRollForwardTable, and
 * ClosePriorYear runs after each copy, so one prior table is open at a time.
 */
#include "DataModule.h"

#include "SeedData.h"
#include "core/CommandGuard.h"
#include "core/FileHelpers.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "datastore/BackupArchive.h"
#include "datastore/tables/FormW3cTable.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Query.h"
#include "platform/FileInUseLock.h"
#include "platform/Sound.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <cstdlib>

namespace {

// Set by the constructor, and cleared by the destructor only while it still points to that
// instance.
TQYDM* g_dataModule = nullptr;

// The hourglass for the length of a step, restored on every path.

QString supportSentence()
{
    return QStringLiteral("\r\n\r\nContact ZORV technical support at ") +
           ctx().prefs.SupportTelephone + QStringLiteral(" for further assistance.");
}

bool textBlank(const Field& field)
{
    return TrimText(field.asString()).isEmpty();
}

// The text fields of more than one character, the ones the blank test of a settings row uses.
bool allLongTextsBlank(Table& table)
{
    // Only the current row is tested, and an empty table counts as blank. One-character text
    // fields are ignored, so a default code held in one of them does not make the row count as
    // filled.
    if (table.isEmpty())
        return true;
    for (int i = 0; i < table.fieldCount(); ++i) {
        Field& field = table.field(i);
        const bool text = field.type() == FieldType::Text || field.type() == FieldType::Memo;
        if (text && field.size() > 1 && !textBlank(field))
            return false;
    }
    return true;
}

} // namespace

// A replaceable hook. The default asks the Qt loop to exit and then calls std::exit, so with the
// default hook no code after the call runs.
std::function<void(int)> TQYDM::terminateProgram = [](int code) {
    QCoreApplication::exit(code);
    std::exit(code);
};

void SplitTransmitterZip(const QString& zip, QString& extension, QString& code)
{
    // A trimmed nine-character zip is split: "123456789" gives the extension "6789" and the code
    // "12345-6789". Any other length, such as a ten-character zip that already holds a dash,
    // leaves the extension empty and the code as trimmed.
    const QString trimmed = TrimText(zip);
    if (trimmed.size() == 9) {
        extension = trimmed.right(4);
        code = trimmed.left(5) + QLatin1Char('-') + trimmed.right(4);
    } else {
        extension.clear();
        code = trimmed;
    }
}

TQYDM::TQYDM(QObject* parent)
    : QObject(parent), Country(m_current, QStringLiteral("Country")),
      States(m_current, QStringLiteral("States")), CFSPPS(m_current, QStringLiteral("CFSPPS")),
      Client(m_current, QStringLiteral("Client")), Csid(m_current, QStringLiteral("CSID")),
      ActiveUsers(m_current, QStringLiteral("ActiveUsers")),
      Indicia(m_current, QStringLiteral("Indicia")),
      Transmitter(m_current, QStringLiteral("Transmitter")),
      Recipient(m_current, QStringLiteral("Recipient")),
      Employee(m_current, QStringLiteral("Employee")), RollForwardTable(m_prior),
      GDIFORMS(m_forms, QStringLiteral("Forms")), ABSWorkQuery(m_current)
{
    // Set before anything can fail, so instance() already works during the rest of construction.
    g_dataModule = this;
    WorkDatabase.openInMemory();

    // Each new client row starts with these flags false, its password fields blank, EIN as its TIN
    // type and the defaults below. Fields fetched with findField are set only if the table has
    // them, while fieldByName fields must exist.
    Client.afterInsert = [](Table& t) {
        t.fieldByName(QStringLiteral("TaxYear")).setAsString(AppContext::taxYear());
        for (const char* name : {"CorrectedReturns", "CFSP", "FinalReturn", "Foreign",
                                 "CorrectedAddress", "TransferAgent", "PrintContact",
                                 "W2SetControl", "W3ThirdPartySickPayPayer", "T98SuppressApartment",
                                 "T98PrintOwnership", "CorporateForeign", "CorporateTransferAgent",
                                 "CorporateApplies", "SuppressInstructionsA", "MMREFTermBusiness"})
            if (Field* f = t.findField(QLatin1String(name)))
                f->setAsBool(false);
        // Clears every field whose name begins with Password, in any case.
        for (int i = 0; i < t.fieldCount(); ++i)
            if (t.field(i).name().startsWith(QLatin1String("Password"), Qt::CaseInsensitive))
                t.field(i).setAsString(QString());
        t.fieldByName(QStringLiteral("TINType")).setAsString(QStringLiteral("EIN"));
        t.fieldByName(QStringLiteral("W2ComputeFICA")).setAsBool(true);
        t.fieldByName(QStringLiteral("W2TypeOfEmployer")).setAsString(QStringLiteral("R"));
        t.fieldByName(QStringLiteral("W2SuppressFullName")).setAsBool(true);
        t.fieldByName(QStringLiteral("PrintTelephone")).setAsBool(true);
        for (const char* name : {"MMREFTaxCode", "MMREFAgentIndicator"})
            if (Field* f = t.findField(QLatin1String(name)))
                f->setAsString(QStringLiteral("?"));
        for (const char* name : {"W3ThirdPartySickPayWH", "T98MortgageInterest",
                                 "T98RealEstateTaxes", "T98Amortization", "T98CapitalReserve"})
            if (Field* f = t.findField(QLatin1String(name)))
                f->setAsMoney(Money());
        if (Field* f = t.findField(QStringLiteral("T98TotalShares")))
            f->setAsFloat(0);
    };

    Transmitter.afterInsert = [](Table& t) {
        t.fieldByName(QStringLiteral("ForeignEntity")).setAsBool(false);
        t.fieldByName(QStringLiteral("PreferredMethod")).setAsString(QStringLiteral("2"));
        t.fieldByName(QStringLiteral("PreparerCode")).setAsString(QStringLiteral("S"));
    };
    Transmitter.addCalculatedField(QStringLiteral("SubmitterEIN"), FieldType::Text, 10);
    // Adds one ZipExt and one ZipCode per prefix, for example CompanyZipExt and CompanyZipCode.
    // They are sized 4 and 10 to fit SplitTransmitterZip's results.
    for (const char* prefix : {"", "Company", "Submitter"}) {
        Transmitter.addCalculatedField(QLatin1String(prefix) + QStringLiteral("ZipExt"),
                                       FieldType::Text, 4);
        Transmitter.addCalculatedField(QLatin1String(prefix) + QStringLiteral("ZipCode"),
                                       FieldType::Text, 10);
    }
    Transmitter.onCalcFields = [](Table& t) {
        // SubmitterEIN follows the SuppressDashes preference each time the fields are calculated.
        t.fieldByName(QStringLiteral("SubmitterEIN"))
            .setAsString(FormatTIN(QStringLiteral("EIN"),
                                   t.fieldByName(QStringLiteral("EIN")).asString(),
                                   ctx().prefs.SuppressDashes));
        for (const char* prefix : {"", "Company", "Submitter"}) {
            QString extension;
            QString code;
            SplitTransmitterZip(
                t.fieldByName(QLatin1String(prefix) + QStringLiteral("Zip")).asString(), extension,
                code);
            t.fieldByName(QLatin1String(prefix) + QStringLiteral("ZipExt")).setAsString(extension);
            t.fieldByName(QLatin1String(prefix) + QStringLiteral("ZipCode")).setAsString(code);
        }
    };

    Csid.addCalculatedField(QStringLiteral("Description"), FieldType::Text, 20);
    Csid.onCalcFields = [](Table& t) {
        t.fieldByName(QStringLiteral("Description"))
            .setAsString(StateNameOf(t.fieldByName(QStringLiteral("State")).asString()));
    };
    // Installed before any table opens, so the seeding below already has the handlers.
    installErrorHandlers();

    // Built from the seed table before opening, so IsCFSPState answers even if the open below
    // fails.
    rebuildCfspStates();
    ctx().dataModule = this;
    try {
        OpenCurrentYearDatabase();
    } catch (const std::exception&) {
        // A table that cannot be made or opened: the program stays up without the rest of
        // the tables, and the timer is not started.
        runCommand([] { throw; });
        return;
    }
    // Reached only when the current year opened without throwing.
    ctx().shell().startTimer();
}

TQYDM::~TQYDM()
{
    // Removed first, while ActiveUsers can still be used. Then each table is closed before its
    // database.
    removeSessionRow();
    if (ctx().dataModule == this)
        ctx().dataModule = nullptr;
    if (g_dataModule == this)
        g_dataModule = nullptr;
    RollForwardTable.close();
    m_prior.close();
    GDIFORMS.close();
    m_forms.close();
}

TQYDM* TQYDM::instance()
{
    return g_dataModule;
}

bool TQYDM::isConnected() const
{
    return m_current.isOpen();
}

bool TQYDM::OpenCurrentYearDatabase()
{
    ScopedCursor busy;
    // Reset on each call, so a retry starts from a clean state.
    ConnectionFailed = false;
    const QString file = ctx().CurrentDatabaseFile;
    if (m_current.isOpen())
        m_current.close();
    // The restore's check of the folder, shared with other stations' checks and held until this
    // station is logged in: a restore that starts meanwhile would not see it among the logged.
    std::unique_ptr<FileInUseLock> checking;
    // Each failure path releases the restore check and restores the cursor before the box appears.
    // It then returns false with ConnectionFailed set.
    const auto connectionFailed = [&](const QString& why) {
        checking.reset();
        ConnectionFailed = true;
        busy.restore();
        MessageBoxTopmost(QStringLiteral("Failed to connect to ") + file +
                              QStringLiteral("\r\n\r\n") + why + supportSentence(),
                          QStringLiteral("QY2010 Database Connection Error"), 1, 0, 0);
        return false;
    };
    // A restore of the data folder that this user's killed run left is undone before any of its
    // files is opened; what cannot be undone now (another user's, say) is said.
    const QString folder = QFileInfo(file).absolutePath();
    bool halfRestored = false;
    // With no file set, recovery is skipped and left stays empty.
    const QString left =
        file.isEmpty()
            ? QString()
            : TBackupFile::RecoverInterruptedRestore(folder, &halfRestored, {}, &checking);
    // A restore runs in the folder, or may have left old and new files mixed: work keyed into
    // them now would be replaced when the restore ends or its user puts the folder back.
    if (halfRestored)
        return connectionFailed(left);
    // The check is held across the box: what it names refuses restores meanwhile anyway.
    if (!left.isEmpty()) {
        busy.restore();
        MessageBoxTopmost(left, QStringLiteral("QY2010 Data Folder Restore"), 1, 0, 3);
    }
    try {
        DatabaseOptions options;
        options.sessionGuid = ctx().SessionGuid;
        // The session guid goes into the open options.
        m_current.open(file, options);
    } catch (const std::exception& error) {
        const auto* engine = dynamic_cast<const EDBEngineError*>(&error);
        return connectionFailed(engine ? engine->engineText()
                                       : QString::fromLocal8Bit(error.what()));
    }
    // A read-only open ends the program through terminateProgram; the false return is reached only
    // if the hook was replaced.
    if (m_current.isReadOnly()) {
        checking.reset();
        busy.restore();
        MessageBoxTopmost(
            QStringLiteral("You must have administrative rights to database\r\n\r\n") + file,
            QStringLiteral("DATABASE IS READ ONLY"), 1, 0, 0);
        m_current.close();
        terminateProgram(1);
        return false;
    }
    // The session row is written here: then a restore sees this station logged in.
    openGlobalTables();
    // checking is released here, after openGlobalTables has written the session row.
    return true;
}

void TQYDM::openGlobalTables()
{
    // The array is paired with GlobalTables() entry by entry, so both must list the same tables in
    // the same order. A table the database lacks is created from its definition before it opens.
    Table* tables[] = {&Country,     &States,  &CFSPPS,      &Client,    &Csid,
                       &ActiveUsers, &Indicia, &Transmitter, &Recipient, &Employee};
    const auto& globals = GlobalTables();
    for (std::size_t i = 0; i < globals.size(); ++i) {
        const QString name = QLatin1String(globals[i].name);
        if (!m_current.tableExists(name))
            m_current.createTable(globals[i].define());
        Table& table = *tables[i];
        table.close();
        // Client gets its key index before it opens.
        if (&table == &Client)
            table.setIndexName(QStringLiteral("CLIENT"));
        table.open();
        if (&table == &Country) {
            // Seeding runs only on an empty table, so rows already edited are kept.
            if (table.isEmpty())
                seedCountry();
            table.setIndexName(QStringLiteral("IX_COUNTRY"));
            table.first();
        } else if (&table == &States) {
            if (table.isEmpty())
                seedStates(table, false);
            table.first();
        } else if (&table == &CFSPPS) {
            if (table.isEmpty())
                seedStates(table, true);
            table.first();
            rebuildCfspStates();
        } else if (&table == &Csid) {
            table.setIndexName(QStringLiteral("CSID"));
            // Reapplies the last client id given to SetCsidClientFilter, so a reopen keeps the
            // selected client's state ids.
            SetCsidClientFilter(m_csidClientId);
        } else if (&table == &ActiveUsers) {
            table.setIndexName(QStringLiteral("IX_USERID"));
            // Written at most once while SessionRowWritten is set, so a reopen after
            // EndSession(true) does not add another row.
            if (!SessionRowWritten)
                writeSessionRow();
        } else if (&table == &Indicia) {
            // The Indicia and Transmitter seeders also refill a blank first row on every open.
            seedIndicia();
        } else if (&table == &Transmitter) {
            seedTransmitter();
        } else if (&table == &Recipient) {
            // The address books are copied from the prior year only while empty.
            if (table.isEmpty())
                copyAddressBook(table,
                                QStringLiteral("Importing prior year recipient lookup table..."));
        } else if (&table == &Employee) {
            if (table.isEmpty())
                copyAddressBook(table,
                                QStringLiteral("Importing prior year employee lookup table..."));
        }
    }
}

void TQYDM::writeSessionRow()
{
    const QString user = GetWindowsUserName();
    AppContext& context = ctx();
    // With no last session recorded, the lookup uses this session's own guid.
    if (context.LastSessionGuid.isEmpty())
        context.LastSessionGuid = context.SessionGuid;
    // If a row for this user and the last guid exists, it is taken over and edited in place;
    // otherwise a new row is appended.
    const bool takenOver = LocateSessionRow(context.LastSessionGuid);
    if (takenOver)
        ActiveUsers.edit();
    else
        ActiveUsers.append();
    try {
        ActiveUsers.fieldByName(QStringLiteral("UserID")).setAsString(user);
        ActiveUsers.fieldByName(QStringLiteral("ClientID")).setAsString(QString());
        ActiveUsers.fieldByName(QStringLiteral("LogonDate"))
            .setAsDateTime(QDateTime::currentDateTime());
        ActiveUsers.fieldByName(QStringLiteral("MyGuid")).setAsString(context.SessionGuid);
        ActiveUsers.post();
    } catch (...) {
        // On a failed post the edit is cancelled and the error rethrown, so SessionRowWritten
        // stays false.
        ActiveUsers.cancel();
        throw;
    }
    // What the run that did not end cleanly left locked is free again.
    if (takenOver && context.LastSessionGuid != context.SessionGuid)
        m_current.clearSessionLocks(context.LastSessionGuid);
    context.shell().saveSettings(QStringLiteral("LastSession"));
    SessionRowWritten = true;
}

void TQYDM::removeSessionRow()
{
    // Does nothing when ActiveUsers never opened.
    if (!ActiveUsers.isActive())
        return;
    try {
        // Deletes only this user's row with the current guid. The session's locks are cleared even
        // if no row was found.
        if (LocateSessionRow(ctx().SessionGuid))
            ActiveUsers.deleteRecord();
        m_current.clearSessionLocks(ctx().SessionGuid);
    } catch (...) {
        // The row of a station that is going away cannot be reported on.
    }
}

bool TQYDM::LocateSessionRow(const QString& sessionGuid)
{
    const QString user = GetWindowsUserName();
    // Refreshes to see other stations' rows, then scans linearly on the trimmed user and guid. On
    // success the cursor rests on the match, which the callers then edit or delete.
    ActiveUsers.refresh();
    for (ActiveUsers.first(); !ActiveUsers.eof(); ActiveUsers.next())
        if (TrimText(ActiveUsers.fieldByName(QStringLiteral("UserID")).asString()) == user &&
            TrimText(ActiveUsers.fieldByName(QStringLiteral("MyGuid")).asString()) == sessionGuid)
            return true;
    return false;
}

void TQYDM::CloseYearDatabases()
{
    RollForwardTable.close();
    if (m_prior.isOpen())
        m_prior.close();
    if (m_current.isOpen())
        m_current.close();
}

void TQYDM::EndSession(bool keepRow)
{
    // Recording the flag is all that keepRow does. With false, the next openGlobalTables writes a
    // fresh row, and the current row is deleted by guid through SQL whatever its user.
    SessionRowWritten = keepRow;
    if (keepRow || !m_current.isOpen())
        return;
    ABSWorkQuery.prepare(QStringLiteral("DELETE FROM ActiveUsers WHERE MyGuid = :guid"));
    ABSWorkQuery.bindValue(QStringLiteral(":guid"), ctx().SessionGuid);
    ABSWorkQuery.exec();
    m_current.clearSessionLocks(ctx().SessionGuid);
}

int TQYDM::CountLoggedUsers() const
{
    if (!ActiveUsers.isActive())
        return 0;
    // The const_cast is there because Query takes a non-const database. Rows with a blank UserID
    // are not counted, and no result row gives 0.
    auto& self = const_cast<TQYDM&>(*this);
    Query count(self.m_current,
                QStringLiteral("SELECT COUNT(*) FROM ActiveUsers WHERE TRIM(UserID) <> ''"));
    count.exec();
    return count.next() ? int(count.value(0).toLongLong()) : 0;
}

bool TQYDM::OpenPriorYear()
{
    // Any previous prior connection is closed first. A blank or missing path returns false without
    // a message, and the file opens read-only.
    ClosePriorYear();
    const QString file = TrimText(ctx().PriorYearDatabaseFile);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return false;
    try {
        DatabaseOptions options;
        options.readOnly = true;
        m_prior.open(file, options);
        return true;
    } catch (const std::exception&) {
        ClosePriorYear();
        return false;
    }
}

bool TQYDM::OpenRollForwardTable(const QString& tableName)
{
    if (!OpenPriorYear())
        return false;
    try {
        RollForwardTable.setTableName(tableName);
        RollForwardTable.setReadOnly(true);
        RollForwardTable.open();
        return true;
    } catch (const std::exception&) {
        // On failure the prior year is closed again, so a false return leaves nothing open.
        ClosePriorYear();
        return false;
    }
}

void TQYDM::ClosePriorYear()
{
    RollForwardTable.close();
    if (m_prior.isOpen())
        m_prior.close();
}

void TQYDM::copyRow(Table& from, Table& to)
{
    // Walks the source's fields and also skips AutoInc targets, so the current table numbers its
    // own rows.
    for (int i = 0; i < from.fieldCount(); ++i) {
        Field& source = from.field(i);
        if (source.isCalculated())
            continue;
        Field* target = to.findField(source.name());
        if (!target || target->isCalculated() || target->type() == FieldType::AutoInc)
            continue;
        try {
            target->assign(source);
        } catch (const std::exception&) {
            // A value the current table refuses is left out, as a missing field is.
        }
    }
}

void TQYDM::seedCountry()
{
    StartTransaction();
    try {
        // Each entry holds a two-character code, one separator and the name. All rows share one
        // transaction; any failure cancels the pending row, rolls back and rethrows.
        for (const char* entry : CountrySeedList) {
            const QString text = QString::fromLatin1(entry);
            Country.append();
            Country.fieldByName(QStringLiteral("Code")).setAsString(text.left(2));
            Country.fieldByName(QStringLiteral("Country")).setAsString(text.mid(3));
            Country.post();
        }
        Commit();
    } catch (...) {
        Country.cancel();
        Rollback();
        throw;
    }
}

void TQYDM::seedStates(Table& table, bool cfspOnly)
{
    StartTransaction();
    try {
        for (const StateSeedRow& row : StatesSeedTable) {
            // With cfspOnly, a row whose cfsp text is empty (its first character zero) is skipped.
            if (cfspOnly && !*row.cfsp)
                continue;
            table.append();
            table.fieldByName(QStringLiteral("Id")).setAsString(QLatin1String(row.id));
            table.fieldByName(QStringLiteral("Name")).setAsString(QLatin1String(row.name));
            table.fieldByName(QStringLiteral("CFSP")).setAsString(QLatin1String(row.cfsp));
            table.fieldByName(QStringLiteral("FIPSCode")).setAsString(QLatin1String(row.fipsCode));
            table.post();
        }
        Commit();
    } catch (...) {
        table.cancel();
        Rollback();
        throw;
    }
}

void TQYDM::rebuildCfspStates()
{
    m_cfspStates.clear();
    // The list starts with an empty string, so IsCFSPState("") is true and the empty entry stays
    // first after the sort.
    m_cfspStates << QString();
    for (const StateSeedRow& row : StatesSeedTable)
        if (*row.cfsp)
            m_cfspStates << QString::fromLatin1(row.id);
    m_cfspStates.sort(Qt::CaseInsensitive);
}

void TQYDM::copyFirstPriorRow(Table& table)
{
    // The prior year's row is a convenience: its failures are passed over; the row is posted with
    // its defaults, and nothing stays in insert or open on any path.
    const auto cleanUp = qScopeGuard([this, &table] {
        if (table.state() == TableState::Insert || table.state() == TableState::Edit)
            table.cancel();
        ClosePriorYear();
    });
    if (OpenRollForwardTable(table.tableName())) {
        try {
            RollForwardTable.first();
            if (!RollForwardTable.eof())
                copyRow(RollForwardTable, table);
        } catch (const std::exception&) {
        }
    }
    table.post();
}

void TQYDM::seedIndicia()
{
    if (Indicia.isEmpty()) {
        // The defaults are set before copyFirstPriorRow, so prior fields of the same name replace
        // them.
        Indicia.append();
        Indicia.fieldByName(QStringLiteral("IMBBID")).setAsString(QStringLiteral("00"));
        Indicia.fieldByName(QStringLiteral("IMBSID")).setAsString(QStringLiteral("700"));
        Indicia.fieldByName(QStringLiteral("Active")).setAsBool(false);
        const char* lines[] = {"FIRST-CLASS MAIL", "U.S. POSTAGE", "PAID", "CITY, STATE",
                               "PERMIT NO. XXXXX"};
        // Fills Line1 to Line5 from the five default texts.
        for (int i = 0; i < 5; ++i)
            Indicia.fieldByName(QStringLiteral("Line%1").arg(i + 1))
                .setAsString(QLatin1String(lines[i]));
        Indicia.fieldByName(QStringLiteral("SerialNumber")).setAsInteger(1);
        copyFirstPriorRow(Indicia);
    }
    // Runs on every open, not only after seeding.
    refillWhenBlank(Indicia);
}

void TQYDM::seedTransmitter()
{
    if (Transmitter.isEmpty()) {
        Transmitter.append();
        copyFirstPriorRow(Transmitter);
    }
    refillWhenBlank(Transmitter);
}

void TQYDM::refillWhenBlank(Table& table)
{
    table.first();
    // Only the first row is tested. A blank row is edited and overwritten with the prior year's
    // first row; if the prior table has no rows, or the post fails, the edit is cancelled below.
    if (!allLongTextsBlank(table))
        return;
    try {
        table.first();
        table.edit();
        if (OpenRollForwardTable(table.tableName())) {
            RollForwardTable.first();
            if (!RollForwardTable.eof()) {
                copyRow(RollForwardTable, table);
                table.post();
            }
        }
    } catch (const std::exception&) {
        // The prior year's row is a convenience; the row stays as it is.
    }
    if (table.state() == TableState::Edit || table.state() == TableState::Insert)
        table.cancel();
    ClosePriorYear();
}

void TQYDM::copyAddressBook(Table& book, const QString& notice)
{
    if (!OpenRollForwardTable(book.tableName()))
        return;
    bool announced = false;
    try {
        // Imports of more than 500 rows are announced with a balloon, which is cleared with empty
        // texts at the end.
        if (RollForwardTable.recordCount() > 500) {
            ctx().shell().showBalloon(QStringLiteral("Initializing"), notice);
            announced = true;
        }
        RollForwardTable.first();
        StartTransaction();
        book.disableControls();
        // Rows are posted one at a time within one transaction. A row the book refuses is
        // cancelled and skipped, while any other failure re-enables controls and rolls back the
        // whole import.
        for (; !RollForwardTable.eof(); RollForwardTable.next()) {
            book.append();
            copyRow(RollForwardTable, book);
            try {
                book.post();
            } catch (const std::exception&) {
                book.cancel();
            }
        }
        book.enableControls();
        Commit();
    } catch (const std::exception&) {
        if (book.controlsDisabled())
            book.enableControls();
        Rollback();
    }
    if (book.state() == TableState::Insert)
        book.cancel();
    if (announced)
        ctx().shell().showBalloon(QString(), QString());
    ClosePriorYear();
}

void TQYDM::StartTransaction()
{
    m_current.startTransaction();
}

void TQYDM::Commit()
{
    m_current.commit();
}

void TQYDM::Rollback()
{
    m_current.rollback();
}

bool TQYDM::EnsureFormTable(const QString& tableCode, const QString& clientId)
{
    // The table name is the code followed by the client id: code TW2C with id ABC gives TW2CABC.
    // An empty id is allowed, and an open table that already exists returns true at once.
    const QString name = tableCode + clientId;
    const ReturnTableDefinition define = ReturnTableDefinitionOf(tableCode);
    const bool validId = clientId.isEmpty() || Database::isValidClientId(clientId);
    if (validId && m_current.isOpen()) {
        if (m_current.tableExists(name))
            return true;
        // Creating a TW2C table first creates TW3C from its own definition when that table is
        // missing.
        if (tableCode.compare(QLatin1String("TW2C"), Qt::CaseInsensitive) == 0 &&
            !m_current.tableExists(QStringLiteral("TW3C")))
            m_current.createTable(W3C_f::DefineTable());
        if (define)
            m_current.createTable(define(clientId));
        if (m_current.tableExists(name))
            return true;
    }
    // Reached when the id is invalid, the database is closed, or creation did not yield the table.
    ShowError(QStringLiteral("Unable to create table ") + name);
}

DbErrorAction TQYDM::DataSetErrorHandler(Table& table, const EDBEngineError& error)
{
    // Drops one hourglass level, so the boxes below show the normal cursor.
    ScopedCursor::popOne();
    switch (error.code()) {
    case DbErrorCode::TableLocked:
    case DbErrorCode::RecordLocked: {
        const QString text = error.code() == DbErrorCode::TableLocked
                                 ? QStringLiteral("Table is locked!")
                                 : QStringLiteral("Record is locked by another user!");
        // Only IDRETRY retries. Pending events are processed first; any other answer aborts.
        if (MessageBoxTopmost(text, QStringLiteral("Information"), 3, 0, 2) == IDRETRY) {
            QCoreApplication::processEvents();
            return DbErrorAction::Retry;
        }
        return DbErrorAction::Abort;
    }
    case DbErrorCode::KeyViolation:
        ShowErrorDialog(error.engineText() + QStringLiteral(". Modify the record and try again."));
        return DbErrorAction::Abort;
    case DbErrorCode::RecordDeleted:
    case DbErrorCode::RecordDeletedOnPost:
        MessageBoxTopmost(
            QStringLiteral("Record was deleted by another user.\r\nTable will now be refreshed!"),
            QStringLiteral("Information"), 1, 0, 2);
        // For deleted or modified rows, the pending change is cancelled and the table refreshed,
        // so the editor shows the other user's state.
        table.cancel();
        table.refresh();
        return DbErrorAction::Abort;
    case DbErrorCode::RecordModified:
    case DbErrorCode::RecordModifiedOnDelete:
        MessageBoxTopmost(
            QStringLiteral("This record was modified by another user and will be refreshed!"),
            QStringLiteral("Information"), 1, 0, 2);
        table.cancel();
        table.refresh();
        return DbErrorAction::Abort;
    default:
        ShowErrorDialog(error.message());
        return DbErrorAction::Abort;
    }
}

void TQYDM::installErrorHandlers()
{
    const auto handler = [this](Table& table, const EDBEngineError& error) {
        return DataSetErrorHandler(table, error);
    };
    // Edit and post errors are handled on six tables; delete errors only on Client and Csid.
    for (Table* table : {&Transmitter, &Client, &Csid, &Recipient, &Employee, &Indicia}) {
        table->onEditError = handler;
        table->onPostError = handler;
    }
    Client.onDeleteError = handler;
    Csid.onDeleteError = handler;
}

void TQYDM::SuspendErrorHandler(const QString& tableName)
{
    // Only the names CLIENT and CSID count, in any case; other names are ignored.
    // RestoreErrorHandler installs a handler of the same form as installErrorHandlers.
    if (tableName.compare(QLatin1String("CLIENT"), Qt::CaseInsensitive) == 0)
        Client.onPostError = nullptr;
    else if (tableName.compare(QLatin1String("CSID"), Qt::CaseInsensitive) == 0)
        Csid.onPostError = nullptr;
}

void TQYDM::RestoreErrorHandler(const QString& tableName)
{
    const auto handler = [this](Table& table, const EDBEngineError& error) {
        return DataSetErrorHandler(table, error);
    };
    if (tableName.compare(QLatin1String("CLIENT"), Qt::CaseInsensitive) == 0)
        Client.onPostError = handler;
    else if (tableName.compare(QLatin1String("CSID"), Qt::CaseInsensitive) == 0)
        Csid.onPostError = handler;
}

void TQYDM::SetCsidClientFilter(const QString& clientId)
{
    // Stored even while Csid is closed, so openGlobalTables applies it when the table opens.
    m_csidClientId = clientId;
    if (Csid.isActive())
        Csid.setFilter({FilterCondition{QStringLiteral("ClientID"), FilterOp::Equal, clientId}},
                       true);
}

bool TQYDM::IsCFSPState(const QString& stateCode) const
{
    // A linear search without case, over the list built by rebuildCfspStates.
    for (const QString& code : m_cfspStates)
        if (code.compare(stateCode, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TQYDM::CountryNameOfCode(const QString& code)
{
    if (!Country.isActive())
        return QString();
    // Example: " ca" becomes "CA". findNearest can land on a following code, so the exact trimmed
    // comparison decides, and the name is returned in upper case or empty.
    const QString wanted = TrimText(code.toUpper());
    Country.setIndexName(QStringLiteral("IX_CODE"));
    Country.findNearest({wanted});
    QString name;
    if (!Country.eof() &&
        TrimText(Country.fieldByName(QStringLiteral("Code")).asString()) == wanted)
        name = Country.fieldByName(QStringLiteral("Country")).asString().toUpper();
    // Restores IX_COUNTRY, the index openGlobalTables leaves on Country. The cursor stays where
    // the search left it.
    Country.setIndexName(QStringLiteral("IX_COUNTRY"));
    return name;
}

bool TQYDM::LoadFormImage(const QString& formId, QByteArray& metafile)
{
    const QString file = ctx().folders.AppFolder + QStringLiteral("/FORMS/2010/GDIFORMS.ABS");
    // The forms database opens read-only on first use, and a failure to open it ends the program.
    if (!GDIFORMS.isActive()) {
        try {
            if (!m_forms.isOpen()) {
                DatabaseOptions options;
                options.readOnly = true;
                m_forms.open(file, options);
            }
            GDIFORMS.setReadOnly(true);
            GDIFORMS.open();
        } catch (const std::exception& error) {
            const auto* engine = dynamic_cast<const EDBEngineError*>(&error);
            MessageBoxTopmost(
                QStringLiteral("The following error occured while attempting to open \r\n\r\n") +
                    file + QStringLiteral("\r\n\r\n") +
                    (engine ? engine->engineText() : QString::fromLocal8Bit(error.what())) +
                    supportSentence() + QStringLiteral("\r\n\r\n") + LoadStr(100) +
                    QStringLiteral(" will now terminate."),
                LoadStr(100), 1, 0, 0);
            CloseYearDatabases();
            terminateProgram(1);
            return false;
        }
    }
    GDIFORMS.setIndexName(QStringLiteral("IX_FORMID"));
    if (GDIFORMS.findKey({formId})) {
        metafile = GDIFORMS.fieldByName(QStringLiteral("EMF")).asBytes();
        return true;
    }
    // A missing form id plays a sound and asks. Yes ends the program; otherwise false is returned
    // and metafile is left unchanged.
    Sound::play(Sound::Kind::Default);
    Prompt prompt;
    prompt.kind = PromptKind::Confirmation;
    prompt.caption = promptKindCaption(PromptKind::Confirmation);
    prompt.text =
        QStringLiteral("An error has occurred while attempting to load Enhanced Metafile ") +
        formId +
        QStringLiteral(". It is suggested you cancel this application immediately and contact ZORV "
                       "technical support at ") +
        ctx().prefs.SupportTelephone +
        QStringLiteral(" for assistance.\r\n\r\nDo you want to cancel this application?");
    prompt.buttons = {IDYES, IDNO};
    prompt.icon = PromptIcon::Question;
    if (prompter().show(prompt) == IDYES) {
        CloseYearDatabases();
        terminateProgram(1);
    }
    return false;
}

void TQYDM::LoadIndicia()
{
    AppContext& context = ctx();
    // Cleared first, so no row or an inactive row leaves the lines empty. The IMB ids are read
    // before the Active test.
    context.IndiciaLines = TIndiciaRecord();
    if (!Indicia.isActive())
        return;
    Indicia.first();
    if (Indicia.eof())
        return;
    context.IndiciaIMBIds.BarcodeId =
        TrimText(Indicia.fieldByName(QStringLiteral("IMBBID")).asString());
    context.IndiciaIMBIds.ServiceTypeId =
        TrimText(Indicia.fieldByName(QStringLiteral("IMBSID")).asString());
    context.IndiciaIMBIds.MailerId =
        TrimText(Indicia.fieldByName(QStringLiteral("IMBMID")).asString());
    if (!Indicia.fieldByName(QStringLiteral("Active")).asBool())
        return;
    QStringList lines;
    // Blank lines are skipped and the rest packed upward: a blank Line1 with "A" in Line2 and "B"
    // in Line3 gives Line1 "A" and Line2 "B".
    for (int i = 1; i <= 5; ++i) {
        const QString line =
            TrimText(Indicia.fieldByName(QStringLiteral("Line%1").arg(i)).asString());
        if (!line.isEmpty())
            lines << line;
    }
    QString* targets[] = {&context.IndiciaLines.Line1, &context.IndiciaLines.Line2,
                          &context.IndiciaLines.Line3, &context.IndiciaLines.Line4,
                          &context.IndiciaLines.Line5};
    for (int i = 0; i < lines.size(); ++i)
        *targets[i] = lines.at(i);
}

QString TQYDM::PayerStateId(const QString& clientId, const QString& state)
{
    if (!m_current.isOpen() || !m_current.tableExists(QStringLiteral("CSID")))
        return QString();
    // Reads through its own query, so the Csid table's filter and position are not touched. The
    // first match is returned, or an empty string when there is no match or no CSID table.
    Query query(m_current);
    query.prepare(QStringLiteral("SELECT StateID FROM CSID WHERE ClientID = ? AND State = ?"));
    query.bindValue(0, clientId);
    query.bindValue(1, state);
    query.exec();
    return query.next() ? query.value(0).toString() : QString();
}
