/*
 * Helpers for the SSA wage-file tests: reading a written file back as records, and filling a W-2
 * writer with a fixed submitter, employer, employee and state line. A test calls SetSubmitter and
 * SetEmployer, then BeginFile, then SetEmployee and, where needed, SetStateLine before each record
 * it writes.
 */
#include "SsaFileTestSupport.h"

#include <QFile>

QList<QString> LinesOf(const QString& fileName)
{
    // Bytes are decoded as Latin-1, so each byte becomes one character and string positions equal
    // file offsets.
    const QByteArray bytes = FileBytes(fileName);
    QList<QString> lines;
    // Without any CR LF the file is cut into 512-character records, and a shorter last piece is
    // kept as it is.
    if (!bytes.contains("\r\n")) {
        for (qsizetype at = 0; at < bytes.size(); at += 512)
            lines << QString::fromLatin1(bytes.mid(at, 512));
        return lines;
    }
    // Otherwise each CR LF ends a record; text after the last CR LF becomes a record without its
    // line end, and a file that ends in CR LF yields no empty last record.
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", at);
        if (end < 0) {
            lines << QString::fromLatin1(bytes.mid(at));
            break;
        }
        lines << QString::fromLatin1(bytes.mid(at, end - at));
        at = end + 2;
    }
    return lines;
}

void SetSubmitter(TMagW2Base& w)
{
    w.SubmitterEIN = "123456789";
    w.UserId = "AB12CD34";
    // Each company field copies its submitter field.
    w.CompanyName = w.SubmitterName = "Acme Filing Services";
    w.CompanyLocationAddress = w.SubmitterLocationAddress = "Suite 5";
    w.CompanyDeliveryAddress = w.SubmitterDeliveryAddress = "1 Main St";
    w.CompanyCity = w.SubmitterCity = "Dayton";
    w.CompanyState = w.SubmitterState = "OH";
    w.CompanyZip = w.SubmitterZip = "45402";
    w.CompanyZipExt = w.SubmitterZipExt = "1234";
    w.ContactName = "Pat Doe";
    w.ContactPhone = "9375550100";
    w.ContactPhoneExt = "12";
    w.ContactEmail = "pat@acme.example";
    w.ContactFax = "9375550199";
    w.NotificationMethod = "2";
    w.PreparerCode = "L";
}

void SetEmployer(TMagW2Base& w)
{
    w.TaxYear = "2010";
    w.EmployerEIN = "987654321";
    w.EstablishmentNumber = "0001";
    w.EmployerName = "Bright Widgets Inc";
    w.EmployerLocationAddress = "Building 7";
    w.EmployerDeliveryAddress = "200 Elm Street";
    w.EmployerCity = "Columbus";
    w.EmployerState = "OH";
    w.EmployerZip = "43215";
    w.EmployerZipExt = "0001";
    w.EmploymentCode = "R";
    w.TaxJurisdiction = "?";
    // The active-client fields follow the employer's EIN and establishment, so a test that changes
    // those must change both, as writeEmployer does.
    w.ActiveClientTIN = w.EmployerEIN;
    w.ActiveClientEstablishment = w.EstablishmentNumber;
}

void SetEmployee(TMagW2Base& w, const QString& ssn, const QString& last, qint64 wagesCents)
{
    w.SSN = ssn;
    w.FirstName = "John";
    w.MiddleName = "Q";
    w.LastName = last;
    w.Suffix = "";
    w.LocationAddress = "";
    w.DeliveryAddress = "12 Oak Ave";
    w.City = "Akron";
    w.State = "OH";
    w.Zip = "44308";
    w.ZipExt = "";
    w.Foreign = false;
    // All amounts are cleared first so nothing carries over from the previous employee; federal
    // tax is a tenth of wages by integer division, 5000000 cents giving 500000.
    w.Amounts.fill(Money());
    w.Optional.fill(Money());
    w.Amounts[std::size_t(W2Amount::Wages)] = Money::fromCents(wagesCents);
    w.Amounts[std::size_t(W2Amount::FederalTax)] = Money::fromCents(wagesCents / 10);
    w.Amounts[std::size_t(W2Amount::SSWages)] = Money::fromCents(wagesCents);
    w.Amounts[std::size_t(W2Amount::MedicareWages)] = Money::fromCents(wagesCents);
    w.StatutoryEmployee = w.RetirementPlan = w.ThirdPartySickPay = false;
    w.Box14Line1 = w.Box14Line2 = w.Box14Line3 = w.Box14Line4 = "";
    w.FLIPlanNumber.clear();
    w.FLIAmount = Money();
}

void BeginFile(TMagW2Base& w, const QString& folder)
{
    // The folder is set before Open, and the submitter record is written before the employer block
    // begins.
    w.SetFolder(folder);
    w.Open();
    w.WriteSubmitter();
    w.BeginEmployer();
}

void SetStateLine(TMagW2Base& w, const QString& fips, const QString& account, qint64 stateWages,
                  qint64 stateTax, qint64 localWages, qint64 localTax)
{
    w.StateFIPS = fips;
    w.OptionalCode = "00";
    w.ReportingPeriod = "122010";
    w.StateEmployerAccount = account;
    w.StateWages = Money::fromCents(stateWages);
    w.StateTax = Money::fromCents(stateTax);
    w.OtherStateData = "";
    w.TaxTypeCode = "";
    w.LocalWages = Money::fromCents(localWages);
    w.LocalTax = Money::fromCents(localTax);
}
