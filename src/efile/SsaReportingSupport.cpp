/*
 * Copies database rows into the SSA file writer. SetSubmitter reads the first row of the
 * transmitter table into the company and contact fields. SetEmployer reads the client row into the
 * employer fields. EmployeeFields resolves the W-2 columns once and loads a map from state id to
 * FIPS code. IsStateExcluded decides which state codes a run skips.
 */
#include "SsaReportingSupport.h"

#include "SsaWageFile.h"
#include "datastore/DataModule.h"
#include "db/Query.h"

bool TSsaFileOptions::IsStateExcluded(const QString& state) const
{
    // A blank state code always counts as excluded.
    return state.trimmed().isEmpty() || SsaReporting::listed(excludedStates, state);
}

namespace SsaReporting {

EmployeeFields::EmployeeFields(TQYDM& dm, ColumnScan& rows)
{
    // Each column is looked up once through RequiredField and then kept as a pointer.
    auto f = [&rows](const char* name) { return &RequiredField(rows, QLatin1String(name)); };
    m_mag = f("Mag");
    m_void = f("Void");
    m_counter = f("Counter");
    m_first = f("FirstName");
    m_middle = f("MiddleInitial");
    m_last = f("LastName");
    m_street = f("Street");
    m_street2 = f("Street2");
    m_city = f("City");
    m_state = f("State");
    m_zip = f("Zip");
    m_zipExt = f("ZipExt");
    m_foreign = f("Foreign");
    m_foreignState = f("ForeignState");
    m_foreignPostal = f("ForeignPostalCode");
    m_country = f("CountryCode");
    Query states(dm.CurrentYear(), QStringLiteral("SELECT Id, FIPSCode FROM STATES"));
    states.exec();
    // Ids are trimmed and upper-cased as keys, so lookups must use the same form.
    while (states.next())
        m_fips.insert(states.value(0).toString().trimmed().toUpper(),
                      states.value(1).toString().trimmed());
}

void SetSubmitter(TMagSsaFile& w, TQYDM& dm)
{
    Table& row = dm.Transmitter;
    row.refresh();
    // An empty transmitter table returns early and leaves the writer's fields unchanged.
    row.first();
    if (row.eof())
        return;
    auto text = [&row](const char* name) {
        return row.fieldByName(QLatin1String(name)).asString();
    };
    w.SubmitterEIN = text("EIN");
    w.UserId = text("PIN");
    w.CompanyName = text("SubmitterName");
    w.CompanyLocationAddress = text("SubmitterLocationAddress");
    w.CompanyDeliveryAddress = text("SubmitterDeliveryAddress");
    w.CompanyCity = text("SubmitterCity");
    w.CompanyState = text("SubmitterState");
    std::tie(w.CompanyZip, w.CompanyZipExt) = splitPadded(text("SubmitterZip"), 9, 5, 4);
    // The company address is always written as domestic.
    w.CompanyForeign = false;
    w.ContactName = text("SubmitterContact");
    std::tie(w.ContactPhone, w.ContactPhoneExt) =
        splitPadded(text("SubmitterTelephone"), 15, 10, 5);
    w.ContactEmail = text("SubmitterEmail");
    w.ContactFax = text("SubmitterFax");
    w.NotificationMethod = text("PreferredMethod");
    w.PreparerCode = text("PreparerCode");
}

void SetEmployer(TMagSsaFile& w, Table& client)
{
    auto text = [&client](const char* name) {
        return client.fieldByName(QLatin1String(name)).asString();
    };
    w.TaxYear = text("TaxYear");
    w.AgentIndicator = text("MMREFAgentIndicator");
    w.EmployerEIN = text("TIN");
    w.AgentEIN = text("MMREFAgentEIN");
    w.AgentForEIN = text("MMREFAgentForEIN");
    w.EstablishmentNumber = text("W2EstablishmentNumber");
    w.EmployerName = text("Name1");
    // Street1 becomes the delivery address and Street2 the location address.
    w.EmployerDeliveryAddress = text("Street1");
    w.EmployerLocationAddress = text("Street2");
    w.EmployerForeign = client.fieldByName(QStringLiteral("Foreign")).asBool();
    QString city = text("City");
    // A foreign client with a blank city takes the text of Street3 before its first comma:
    // "Toronto, ON" gives "Toronto". When there is no comma, or the comma comes first, the whole
    // of Street3 is used.
    if (w.EmployerForeign && city.trimmed().isEmpty()) {
        const QString street3 = text("Street3");
        const qsizetype comma = street3.indexOf(QLatin1Char(','));
        city = comma > 0 ? street3.left(comma) : street3;
    }
    w.EmployerCity = city;
    w.EmployerState = text("State");
    w.EmployerZip = text("Zip");
    w.EmployerZipExt = text("ZipExt");
    w.EmployerForeignState = text("MMREFForeignState");
    w.EmployerForeignPostalCode = text("MMREFPostalCode");
    w.EmployerCountryCode = text("MMREFCountryCode").left(2);
    w.EmploymentCode = text("W2TypeOfEmployer");
    w.ActiveClientTIN = w.EmployerEIN;
    w.ActiveClientEstablishment = w.EstablishmentNumber;
}

} // namespace SsaReporting
