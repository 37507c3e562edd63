/*
 * Checks and imports the client layout of the import file. scan reads each line, splits it to the
 * client layout and runs checkLine, stopping at the first bad line; write then reads the file
 * again from its start, inserts one client per line whose uppercased id is not found under the
 * CLIENT index, and adds up to 50 state rows to csid. scan has to run first, since write and
 * FillClient take their values as already checked. The layout enum and field() map 1-based file
 * positions to list entries.
 */
#include "ClientImport.h"

#include "core/Exceptions.h"
#include "core/ImportLines.h"
#include "core/MessageFormat.h"
#include "core/StringTable.h"
#include "core/UserError.h"
#include "db/EngineError.h"
#include "db/Table.h"
#include "importfile/ImportRecord.h"
#include "importfile/ImportSchemaTable.h"

#include <QIODevice>

namespace {

constexpr int IdRequiredText = 1043;
constexpr int IdTooLongText = 1044;
constexpr int IdCharactersText = 1045;
constexpr int UnknownTinTypeText = 1024;
constexpr int TinTypeMismatchText = 1025;
constexpr int BadImportDataText = 1011;

// Pair p sits at field 30 + 2p (code) and 31 + 2p (id); the last pair, p = 49, uses fields 128 and
// 129.
constexpr int StatePairsFrom = 30; // 1-based field of the first state code
constexpr int StatePairs = 50;

// The layout's client fields, 1-based, in the order of the file.
enum LayoutField {
    // Numbering starts at 1 so that each value equals its position in the file; fOtherEin is 29.
    fId = 1,
    fName1,
    fName2,
    fStreet1,
    fStreet2,
    fCity,
    fState,
    fZip,
    fCorporateName1,
    fCorporateName2,
    fCorporateStreet1,
    fCorporateStreet2,
    fCorporateCity,
    fCorporateState,
    fCorporateZip,
    fCorporateApplies,
    fCfsp,
    fFinalReturn,
    fNameControl,
    fTinType,
    fTin,
    fEmployerKind,
    fRtn,
    fTelephone,
    fContact,
    fFax,
    fEMail,
    fEstablishment,
    fOtherEin,
};

QString field(const QStringList& fields, int number)
{
    // Number 1 is the list's first entry.
    return fields.at(number - 1);
}

bool isClientIdCharacter(QChar ch)
{
    // Only ASCII digits and capital letters; checkLine upper-cases the id first, so lowercase
    // letters pass.
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) ||
           (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'));
}

void setZip(Table& client, const char* zipField, const char* extField, const QString& zip)
{
    // A zip longer than 4 characters gives its first five to the zip field, one longer than 8 its
    // last four to the extension: "12345-6789" gives "12345" and "6789", "12345" only the zip,
    // "1234" neither.
    if (zip.size() > 4)
        client.fieldByName(QLatin1String(zipField)).setAsString(zip.left(5));
    if (zip.size() > 8)
        client.fieldByName(QLatin1String(extField)).setAsString(zip.right(4));
}

} // namespace

void TClientImport::refuse(const QString& reason, int line) const
{
    throw EBadImportData(
        FormatText(LoadStr(BadImportDataText), {m_filePath, reason, QString::number(line)}));
}

void TClientImport::checkLine(const QStringList& fields, int line) const
{
    const QString id = field(fields, fId);
    // The id checks run in order: empty, more than 8 characters, then each character of the
    // upper-cased id.
    if (id.isEmpty())
        ShowErrorFmtRes(IdRequiredText, {line});
    if (id.size() > 8)
        ShowErrorFmtRes(IdTooLongText, {id, line});
    const QString upperId = id.toUpper();
    for (QChar ch : upperId)
        if (!isClientIdCharacter(ch))
            ShowErrorFmtRes(IdCharactersText, {upperId, line});

    // TIN types are taken in any letter case; the TIN is empty or nine digits.
    QString tinType;
    // ReadImportTinType also yields the normalized type that the pair check below uses.
    if (!ReadImportTinType(field(fields, fTinType), tinType))
        refuse(FormatText(LoadStr(UnknownTinTypeText), {field(fields, fTinType)}), line);
    const QString tin = field(fields, fTin);
    if (!IsImportTinPair(tinType, tin))
        refuse(FormatText(LoadStr(TinTypeMismatchText), {tinType, tin}), line);

    const QString kind = field(fields, fEmployerKind);
    if (!IsImportEmployerType(kind))
        refuse(QStringLiteral("Unknown employer type \"") + kind + QLatin1Char('"'), line);
}

int TClientImport::scan(QIODevice& file) const
{
    int lines = 0;
    QString line;
    QStringList fields;
    BeginImportLines(file);
    while (ReadImportLine(file, line)) {
        ++lines;
        // fields is refilled on each line; SplitImportLine gets the line number and path for its
        // own refusal.
        SplitImportLine(line, lines, ImportLayoutClients, m_filePath, fields);
        checkLine(fields, lines);
    }
    return lines;
}

void TClientImport::FillClient(const QStringList& fields, Table& client)
{
    const auto set = [&](const char* name, int number) {
        client.fieldByName(QLatin1String(name)).setAsString(field(fields, number));
    };
    const auto flag = [&](const char* name, int number) {
        client.fieldByName(QLatin1String(name))
            .setAsBool(field(fields, number) == QLatin1String("X"));
    };
    // Stored upper-cased, the same form that write looks up, so ids differing only in case count
    // as one.
    client.fieldByName(QStringLiteral("Id")).setAsString(field(fields, fId).toUpper());
    // TaxYear is always set to the literal "2010", whatever the file holds.
    client.fieldByName(QStringLiteral("TaxYear")).setAsString(QStringLiteral("2010"));
    set("Name1", fName1);
    set("Name2", fName2);
    set("Street1", fStreet1);
    set("Street2", fStreet2);
    set("City", fCity);
    client.fieldByName(QStringLiteral("State")).setAsString(field(fields, fState).toUpper());
    setZip(client, "Zip", "ZipExt", field(fields, fZip));
    set("CorporateName1", fCorporateName1);
    set("CorporateName2", fCorporateName2);
    set("CorporateStreet1", fCorporateStreet1);
    set("CorporateStreet2", fCorporateStreet2);
    set("CorporateCity", fCorporateCity);
    client.fieldByName(QStringLiteral("CorporateState"))
        .setAsString(field(fields, fCorporateState).toUpper());
    setZip(client, "CorporateZip", "CorporateZipExt", field(fields, fCorporateZip));
    flag("CorporateApplies", fCorporateApplies);
    flag("CFSP", fCfsp);
    flag("FinalReturn", fFinalReturn);
    set("NameControl", fNameControl);
    QString tinType;
    // The result is not checked here; scan has already accepted this value.
    ReadImportTinType(field(fields, fTinType), tinType);
    client.fieldByName(QStringLiteral("TINType")).setAsString(tinType);
    set("TIN", fTin);
    const QString kind = field(fields, fEmployerKind);
    // Only the first character, upper-cased, is stored; an empty kind leaves the field untouched.
    if (!kind.isEmpty())
        client.fieldByName(QStringLiteral("W2TypeOfEmployer")).setAsString(kind.left(1).toUpper());
    set("RTN", fRtn);
    QString telephone = field(fields, fTelephone);
    // An empty telephone becomes 999-999-9999 in both telephone fields.
    if (telephone.isEmpty())
        telephone = QStringLiteral("999-999-9999");
    client.fieldByName(QStringLiteral("Telephone")).setAsString(telephone);
    client.fieldByName(QStringLiteral("TelephoneForQuestions")).setAsString(telephone);
    set("Contact", fContact);
    set("ContactForQuestions", fContact);
    set("Fax", fFax);
    set("EMail", fEMail);
    set("W2EstablishmentNumber", fEstablishment);
    set("W3OtherEIN", fOtherEin);
}

TClientImportCounts
TClientImport::write(QIODevice& file, Table& client, Table& csid, QStringList& log,
                     const std::function<bool(int line, const QString& id)>& progress) const
{
    TClientImportCounts counts;
    int number = 0;
    QString line;
    QStringList fields;
    // With the CLIENT index, findKey({id}) searches by client id.
    client.setIndexName(QStringLiteral("CLIENT"));
    BeginImportLines(file);
    while (ReadImportLine(file, line)) {
        ++number;
        SplitImportLine(line, number, ImportLayoutClients, m_filePath, fields);
        const QString id = field(fields, fId).toUpper();
        // progress sees the id as written in the file, not upper-cased; false stops before this
        // line is written, leaving earlier lines to the caller's transaction.
        if (progress && !progress(number, field(fields, fId))) {
            counts.cancelled = true;
            break;
        }
        // An id repeated within the file finds the row posted for its first line and is excluded.
        if (client.findKey({id})) {
            log << QStringLiteral("Client ID \"") + id + QStringLiteral("\" is already on file");
            ++counts.excluded;
            continue;
        }
        try {
            client.insert();
            FillClient(fields, client);
            client.post();
        } catch (const EDBEngineError& error) {
            // The insert is cancelled before either throwing or moving on, so the table does not
            // stay in insert state.
            client.cancel();
            // Another station took the id since the look-up: the same as already on file.
            if (error.code() != DbErrorCode::KeyViolation)
                throw EImportError(QStringLiteral("Failed to import Client ID ") + id +
                                   QStringLiteral(" on record ") + QString::number(number) +
                                   QStringLiteral(": ") + error.message());
            log << QStringLiteral("Client ID \"") + id + QStringLiteral("\" is already on file");
            ++counts.excluded;
            continue;
        }
        ++counts.imported;

        for (int pair = 0; pair < StatePairs; ++pair) {
            // Code and id are trimmed and upper-cased: "ny" and "a1" become "NY" and "A1".
            const QString state = field(fields, StatePairsFrom + 2 * pair).trimmed().toUpper();
            const QString stateId =
                field(fields, StatePairsFrom + 2 * pair + 1).trimmed().toUpper();
            // A code not exactly two characters long, or an empty id, skips the pair.
            if (state.size() != 2 || stateId.isEmpty())
                continue;
            try {
                csid.insert();
                csid.fieldByName(QStringLiteral("ClientID")).setAsString(id);
                csid.fieldByName(QStringLiteral("State")).setAsString(state);
                csid.fieldByName(QStringLiteral("StateID")).setAsString(stateId);
                csid.fieldByName(QStringLiteral("StateIndicator")).setAsBool(true);
                csid.post();
            } catch (const EDBEngineError& error) {
                // A failed state row is logged and cancelled; the client stays imported and the
                // remaining pairs go on.
                csid.cancel();
                log << QStringLiteral("Client ID \"") + id + QStringLiteral("\": state id ") +
                           state + QStringLiteral(" on record ") + QString::number(number) +
                           QStringLiteral(" not imported: ") + error.message();
            }
        }
    }
    return counts;
}
