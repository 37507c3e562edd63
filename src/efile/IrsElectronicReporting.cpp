/*
 * Writes the electronic filing file for one form layout. WriteMagFile fills the transmitter and
 * payer records from the data module and opens a TMagBase writer. It then walks the return rows,
 * and for each row PayeeReader filters by the file options and fills the payee record, which is
 * written and added to the count, the per-amount totals and a TIN hash. A run that selects no
 * returns closes the file and takes the user-error path. RunElectronicReporting runs this inside
 * RunAgencyFile and reports the file name when it finishes, and TMagFileOptions decides which rows
 * fit the run.
 */
#include "IrsElectronicReporting.h"

#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "core/MessageFormat.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "db/ColumnScan.h"
#include "db/Query.h"
#include "db/Table.h"
#include "forms/CodeGrammar.h"
#include "forms/DateFacts.h"
#include "forms/FieldKinds.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <optional>

namespace {

// Starts from a default Money, so an empty list sums to that value.
Money sumOf(const std::vector<ScanField*>& fields)
{
    Money sum;
    for (ScanField* field : fields)
        sum += field->asMoney();
    return sum;
}

// Reads the payee values of a return row, with the fields of the layout found once.
class PayeeReader
{
public:
    // Every column is resolved once, so each row read is only a field access. CFSP uses findField
    // and may be null. Specs split on '|' are alternatives, of which account takes the first
    // non-blank; specs split on '+' are added together by sumOf.
    PayeeReader(TQYDM& dm, ColumnScan& table, const TMagLayout& layout)
        : m_layout(layout), m_mag(RequiredField(table, QStringLiteral("Mag"))),
          m_void(RequiredField(table, QStringLiteral("Void"))),
          m_correctedG(RequiredField(table, QStringLiteral("CorrectedG"))),
          m_correctedC(RequiredField(table, QStringLiteral("CorrectedC"))),
          m_foreign(RequiredField(table, QStringLiteral("Foreign"))),
          m_state(RequiredField(table, QStringLiteral("State"))),
          m_counter(RequiredField(table, QStringLiteral("Counter"))),
          m_nameControl(RequiredField(table, QStringLiteral("NameControl"))),
          m_tinType(RequiredField(table, QStringLiteral("TINType"))),
          m_tin(RequiredField(table, QStringLiteral("TIN"))),
          m_name1(RequiredField(table, QStringLiteral("Name1"))),
          m_name2(RequiredField(table, QStringLiteral("Name2"))),
          m_street(RequiredField(table, QStringLiteral("Street"))),
          m_apartment(RequiredField(table, QStringLiteral("Apartment"))),
          m_street3(RequiredField(table, QStringLiteral("Street3"))),
          m_city(RequiredField(table, QStringLiteral("City"))),
          m_zip(RequiredField(table, QStringLiteral("Zip"))),
          m_zipExt(RequiredField(table, QStringLiteral("ZipExt"))),
          m_cfsp(table.findField(QStringLiteral("CFSP"))),
          m_account(RequiredFields(table, layout.account, '|')),
          m_stateTax(RequiredFields(table, layout.stateTax, '+')),
          m_localTax(RequiredFields(table, layout.localTax, '+'))
    {
        for (const TIrsAmount& amount : layout.amounts) {
            // Each amount keeps its slot from AmountIndex, its spec, its field, and an optional
            // gate field that stays null when onlyWhen is empty.
            m_amounts.push_back(
                {AmountIndex(amount.code), &amount, &RequiredField(table, amount.field),
                 amount.onlyWhen.isEmpty() ? nullptr : &RequiredField(table, amount.onlyWhen)});
        }
        for (const MagField& spec : layout.fields)
            m_typeFields.push_back({&spec, RequiredFields(table, spec.source, '|')});

        // Client values are read once here, so every payee gets the client row as it stood when
        // the reader was built.
        Table& client = dm.Client;
        m_taxYear = client.fieldByName(QStringLiteral("TaxYear")).asString();
        m_officeCode = client.fieldByName(QStringLiteral("OfficeCode")).asString();
        // The apartment is dropped only when the layout names a client flag and that flag is true.
        m_dropApartment = layout.clientDropsApartment &&
                          client.fieldByName(QLatin1String(layout.clientDropsApartment)).asBool();
        m_correctionClient = client.fieldByName(QStringLiteral("CorrectedReturns")).asBool();
        // State codes apply only when the layout combines federal and state filing, the CFSP
        // column exists, and the client's CFSP flag is set.
        m_coded = layout.combinedFederalState && m_cfsp &&
                  client.fieldByName(QStringLiteral("CFSP")).asBool();
        if (m_coded) {
            Query codes(dm.CurrentYear(), QStringLiteral("SELECT Id, CFSP FROM CFSPPS"));
            codes.exec();
            while (codes.next())
                m_codes.insert(codes.value(0).toString().trimmed().toUpper(),
                               codes.value(1).toString().trimmed().toInt());
        }
    }

    bool selected(const TMagFileOptions& options)
    {
        if (!m_mag.asBool() || m_void.asBool())
            return false;
        const bool correctedG = m_correctedG.asBool();
        const bool correctedC = m_correctedC.asBool();
        // A correction client files only corrected rows and any other client files only originals.
        // For example, a G row of a correction client fits a CorrectionG run.
        if (m_correctionClient != (correctedG || correctedC) ||
            !options.fits(correctedG, correctedC))
            return false;
        const bool foreign = m_foreign.asBool();
        // A domestic row with no excluded states is selected without consulting isExcluded.
        if (!foreign && options.excludedStates.isEmpty())
            return true;
        return !options.isExcluded(m_state.asString(), foreign);
    }

    void fill(TMagPayee& payee)
    {
        payee.PaymentYear = m_taxYear;
        payee.OfficeCode = m_officeCode;
        payee.RecordNumber = m_counter.asInteger();
        // When both flags are set, G wins over C.
        payee.CorrectedIndicator = m_correctedG.asBool()   ? QStringLiteral("G")
                                   : m_correctedC.asBool() ? QStringLiteral("C")
                                                           : QString();
        payee.NameControl = m_nameControl.asString();
        payee.TINType = m_tinType.asString();
        payee.TIN = m_tin.asString();
        payee.Account = account();
        payee.Foreign = m_foreign.asBool();
        payee.Name1 = m_name1.asString();
        payee.Name2 = m_name2.asString();
        payee.ForeignLine = m_street3.asString();
        // Without the drop, street, a space and the apartment are joined even when the apartment
        // is blank.
        payee.Address = m_dropApartment
                            ? m_street.asString()
                            : m_street.asString() + QLatin1Char(' ') + m_apartment.asString();
        payee.City = m_city.asString();
        payee.State = m_state.asString();
        // Zip and extension are concatenated: "12345" and "6789" give "123456789".
        payee.Zip = m_zip.asString() + m_zipExt.asString();
        payee.StateTaxWithheld = sumOf(m_stateTax);
        payee.LocalTaxWithheld = sumOf(m_localTax);
        payee.StateCode = stateCode(payee.Foreign);

        // Slots are reset so that codes missing from this layout stay zero rather than keeping the
        // previous payee's value.
        payee.Amounts.fill(Money());
        for (const Amount& amount : m_amounts) {
            Money value = amount.field->asMoney();
            if (amount.spec->negativeBecomesZero && value.isNegative())
                value = Money();
            // A false gate zeroes the amount whatever its sign.
            if (amount.onlyWhen && !amount.onlyWhen->asBool())
                value = Money();
            payee.Amounts[std::size_t(amount.index)] = value;
        }

        payee.TypePart.clear();
        // The mark set is per return, so marks from the previous payee never trigger the one-mark
        // refusal.
        m_marked.clear();
        for (const TypeField& field : m_typeFields)
            place(payee, field);
    }

private:
    struct Amount
    {
        int index;
        const TIrsAmount* spec;
        ScanField* field;
        ScanField* onlyWhen;
    };
    struct TypeField
    {
        const MagField* spec;
        std::vector<ScanField*> fields;
    };

    QString account() const
    {
        if (m_account.empty())
            return QString();
        // A single account field is returned as is. With several, the first non-blank wins after
        // trimming: "" and " 123 " give "123".
        if (m_account.size() == 1)
            return m_account.front()->asString();
        for (ScanField* field : m_account) {
            const QString text = field->asString().trimmed();
            if (!text.isEmpty())
                return text;
        }
        return QString();
    }

    int stateCode(bool foreign) const
    {
        // The code is 0 for an uncoded run, a foreign payee, a blank CFSP value or an unknown
        // state; otherwise "ny " looks up "NY".
        if (!m_coded || foreign)
            return 0;
        const QString state = m_cfsp->asString().trimmed().toUpper();
        if (state.isEmpty())
            return 0;
        return m_codes.value(state, 0);
    }

    // Stops the file at a return whose field the record cannot carry as its kind says: a code
    // outside its grammar, a count outside its range, a decimal without room. A value is never
    // cut or filed blank where the layout needs it, nor a sign dropped.
    [[noreturn]] void refuse(const TMagPayee& payee, const QString& fault)
    {
        // The message names the payee, or "(no name)", with the TIN and, when positive, the record
        // number.
        QString who = payee.Name1.trimmed();
        if (who.isEmpty())
            who = QStringLiteral("(no name)");
        QString identity = QStringLiteral("TIN ") + payee.TIN.trimmed();
        if (payee.RecordNumber > 0)
            identity += QStringLiteral(", record %1").arg(payee.RecordNumber);
        ShowError(QStringLiteral("The %1 return of %2 (%3) cannot be filed: %4\r\n\r\n"
                                 "The file was not written; correct the return and write the "
                                 "file again")
                      .arg(m_layout.formName(), who, identity, fault));
    }

    static QString boxOf(const MagField& spec)
    {
        // A field with a box reads as "box X (field)"; otherwise the raw source spec is named.
        return spec.row && !spec.row->box.isEmpty()
                   ? QStringLiteral("box %1 (%2)").arg(spec.row->box, spec.row->field)
                   : QString::fromLatin1(spec.source);
    }

    void place(TMagPayee& payee, const TypeField& field)
    {
        TMagRecord& record = payee.TypePart;
        const MagField& spec = *field.spec;
        // Fields meant only for foreign or only for domestic payees are skipped for the other
        // kind.
        if ((spec.when == MagWhen::PayeeForeign && !payee.Foreign) ||
            (spec.when == MagWhen::PayeeDomestic && payee.Foreign))
            return;
        ScanField& source = *field.fields.front();
        // Only the first source field is used, except by the joined kinds. A width of zero or less
        // runs to the record's last data position.
        const int width = spec.width > 0 ? spec.width : TMagRecord::LastDataPosition;
        // The one check of the field's kind: a count in its range, a code of its grammar.
        if (spec.row) {
            const QString value = KindValueText(source);
            // A missing required value is reported before any fault of grammar or range.
            if (const std::optional<QString> missing = NeededRefusal(*spec.row, value))
                refuse(payee, *missing);
            if (const std::optional<QString> fault = KindRefusal(*spec.row, value))
                refuse(payee, *fault);
        }
        switch (spec.put) {
        case MagPut::Text:
            record.putFitted(spec.position, width, source.asString());
            break;
        case MagPut::TextRight:
            record.putRight(spec.position, width, source.asString());
            break;
        case MagPut::Flag:
            if (source.asBool()) {
                // Of a box that takes one mark, a second never overwrites the first.
                if (spec.oneMark && m_marked.contains(spec.position))
                    refuse(payee, QStringLiteral("box %1 holds more than one mark.")
                                      .arg(spec.row ? spec.row->box : QString()));
                // The first mark is remembered so a second mark in a one-mark box is refused.
                m_marked.insert(spec.position);
                record.putChar(spec.position, spec.mark);
            }
            break;
        case MagPut::FlagElse:
            // FlagElse always writes one of its two marks.
            record.putChar(spec.position, source.asBool() ? spec.mark : spec.otherMark);
            break;
        case MagPut::Date: {
            const QDate date = source.asDate();
            // A date that the save requires is never filed blank (a return brought in by an
            // import may lack it).
            if (IsNoDate(date) && spec.row && !spec.row->requiredFirst.isEmpty())
                refuse(payee, QStringLiteral("%1 holds no date.").arg(boxOf(spec)));
            // An invalid or absent date that is not required leaves its eight places untouched.
            if (date.isValid() && !IsNoDate(date))
                record.putFitted(spec.position, 8, date.toString(QStringLiteral("yyyyMMdd")));
            break;
        }
        case MagPut::Count:
            record.putCount(spec.position, width, source.asInteger());
            break;
        case MagPut::Joined:
        case MagPut::JoinedRaw: {
            QStringList parts;
            for (ScanField* part : field.fields)
                parts << (spec.put == MagPut::Joined ? part->asString().trimmed()
                                                     : part->asString());
            // Joined trims each part and JoinedRaw does not. With parts "A", " ", "B", Joined
            // gives "A  B" with two spaces.
            record.putFitted(spec.position, width, parts.join(QLatin1Char(' ')).trimmed());
            break;
        }
        case MagPut::Decimal: {
            // FiledDecimal gives nothing when the value has no room in the width, and the return
            // is refused rather than cut.
            const std::optional<QString> filed = FiledDecimal(source.asFloat(), width);
            if (!filed)
                refuse(payee, QStringLiteral("%1 holds %2, which the file cannot carry in %3 "
                                             "places without a sign.")
                                  .arg(boxOf(spec), DecimalText(source.asFloat()))
                                  .arg(width));
            record.putFitted(spec.position, width, *filed);
            break;
        }
        case MagPut::Code: {
            const QString value = KindValueText(source);
            // A field with a grammar files the grammar's text; otherwise the value is trimmed.
            record.putFitted(spec.position, width,
                             spec.row && spec.row->grammar ? spec.row->grammar->filedText(value)
                                                           : value.trimmed());
            break;
        }
        }
    }

    const TMagLayout& m_layout;
    ScanField& m_mag;
    ScanField& m_void;
    ScanField& m_correctedG;
    ScanField& m_correctedC;
    ScanField& m_foreign;
    ScanField& m_state;
    ScanField& m_counter;
    ScanField& m_nameControl;
    ScanField& m_tinType;
    ScanField& m_tin;
    ScanField& m_name1;
    ScanField& m_name2;
    ScanField& m_street;
    ScanField& m_apartment;
    ScanField& m_street3;
    ScanField& m_city;
    ScanField& m_zip;
    ScanField& m_zipExt;
    ScanField* m_cfsp;
    std::vector<ScanField*> m_account;
    std::vector<ScanField*> m_stateTax;
    std::vector<ScanField*> m_localTax;
    std::vector<Amount> m_amounts;
    std::vector<TypeField> m_typeFields;
    QString m_taxYear;
    QString m_officeCode;
    bool m_dropApartment = false;
    bool m_correctionClient = false;
    bool m_coded = false;
    QHash<QString, int> m_codes;
    QSet<int> m_marked; // the positions of the return's marks so far
};

TMagTransmitter transmitterOf(TQYDM& dm, const TMagFileOptions& options)
{
    // The first transmitter row is read after a refresh. With no row, only the year, prior-year
    // and test settings are filled.
    Table& row = dm.Transmitter;
    row.refresh();
    row.first();
    auto text = [&row](const char* name) {
        return row.fieldByName(QLatin1String(name)).asString();
    };
    TMagTransmitter t;
    t.PaymentYear = options.reportingYear;
    t.PriorYearData = options.isPriorYear();
    t.TestFile = options.testFile;
    if (row.eof())
        return t;
    t.TIN = text("TIN");
    t.ControlCode = text("TCC");
    t.Foreign = row.fieldByName(QStringLiteral("ForeignEntity")).asBool();
    t.Name = text("Name1");
    t.Name2 = text("Name2");
    t.CompanyName = text("CompanyName1");
    t.CompanyName2 = text("CompanyName2");
    t.CompanyAddress = text("CompanyAddress");
    t.CompanyCity = text("CompanyCity");
    t.CompanyState = text("CompanyState");
    t.CompanyZip = text("CompanyZip");
    t.ContactName = text("ContactName");
    t.ContactTelephone = text("ContactTelephone");
    t.ContactEmail = text("ContactEmail");
    return t;
}

TMagPayer payerOf(TQYDM& dm)
{
    Table& client = dm.Client;
    TMagPayer p;
    // Read from the client row that is current when the file is written.
    p.PaymentYear = client.fieldByName(QStringLiteral("TaxYear")).asString();
    p.TIN = client.fieldByName(QStringLiteral("TIN")).asString();
    p.NameControl = client.fieldByName(QStringLiteral("NameControl")).asString();
    p.LastFiling = client.fieldByName(QStringLiteral("FinalReturn")).asBool();
    p.CombinedFederalState = client.fieldByName(QStringLiteral("CFSP")).asBool();
    p.Foreign = dm.FilerForeign();
    p.Name1 = dm.FilerName1();
    p.Name2 = dm.FilerName2();
    p.TransferAgent = dm.FilerTransferAgent();
    p.Address = dm.FilerStreet1();
    p.ForeignLine = dm.FilerStreet3();
    p.City = dm.FilerCity();
    p.State = dm.FilerState();
    p.Zip = dm.FilerZip() + dm.FilerZipExt();
    p.Telephone = client.fieldByName(QStringLiteral("TelephoneForQuestions")).asString();
    return p;
}

} // namespace

bool TMagFileOptions::isPriorYear() const
{
    // Any reporting year other than the program's tax year counts as prior-year data.
    return reportingYear != AppContext::taxYear();
}

bool TMagFileOptions::isExcluded(const QString& state, bool foreign) const
{
    // A foreign payee is governed only by excludeForeign, and a blank state is never excluded.
    if (foreign)
        return excludeForeign;
    const QString code = state.trimmed();
    if (code.isEmpty())
        return false;
    for (const QString& excluded : excludedStates)
        if (excluded.trimmed().compare(code, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool TMagFileOptions::fits(bool correctedG, bool correctedC) const
{
    // A correction run tests only its own flag, so a row flagged both G and C fits either
    // correction run; any other value does not fit.
    switch (typeOfFile) {
    case TypeOfFile::Originals:
        return !correctedG && !correctedC;
    case TypeOfFile::CorrectionG:
        return correctedG;
    case TypeOfFile::CorrectionC:
        return correctedC;
    }
    return false;
}

std::optional<TypeOfFile> PreselectedTypeOfFile(const ReportableCounts& counts)
{
    // Any original wins. Otherwise a type is chosen only when exactly one correction kind is
    // present, so counts of 0, 3 and 2 give no preselection.
    if (counts.originals > 0)
        return TypeOfFile::Originals;
    if (counts.correctedG > 0 && counts.correctedC == 0)
        return TypeOfFile::CorrectionG;
    if (counts.correctedC > 0 && counts.correctedG == 0)
        return TypeOfFile::CorrectionC;
    return std::nullopt;
}

TMagFileResult WriteMagFile(TQYDM& dm, Table& returns, const TMagLayout& layout,
                            const TMagFileOptions& options, const TMagFileEvents& events)
{
    TMagBase writer(&layout);
    writer.Transmitter = transmitterOf(dm, options);
    writer.Payer = payerOf(dm);
    // The payer's return group is "G" or "C" for a correction run and empty for originals.
    writer.Payer.ReturnGroup = options.typeOfFile == TypeOfFile::CorrectionG   ? QStringLiteral("G")
                               : options.typeOfFile == TypeOfFile::CorrectionC ? QStringLiteral("C")
                                                                               : QString();
    writer.SetFolder(options.folder);
    // The file is opened before the opened event, so the event receives its name.
    writer.Open();
    if (events.opened)
        events.opened(writer.FileName());

    TMagFileResult result;
    {
        // The rows and the reader live only for the walk and are gone before the payer record
        // ends.
        TAgencyRows rows(returns);
        PayeeReader reader(dm, rows.columns(), layout);
        writer.BeginPayer();
        rows.walk(events, [&] {
            if (!reader.selected(options))
                return;
            reader.fill(writer.Payee);
            writer.WritePayee();
            ++result.payees;
            // Each amount slot adds into the matching total.
            for (std::size_t i = 0; i < result.totals.size(); ++i)
                result.totals[i] += writer.Payee.Amounts[i];
            result.tinHash += TinHashValue(writer.Payee.TIN);
        });
    }
    // With nothing selected, the file is closed before the user-error path, and no payer end is
    // written.
    if (result.payees == 0) {
        writer.CloseFile();
        ShowError(QStringLiteral("None of the returns is to be filed in this run (marked for "
                                 "e-filing, not void, not excluded, of the type of file); "
                                 "nothing was written"));
    }
    writer.EndPayer();
    writer.FinishFile();
    result.fileName = writer.FileName();
    // Reports whether the writer appended to an existing file.
    result.appended = writer.IsAppending();
    return result;
}

TMagFileResult RunElectronicReporting(TQYDM& dm, Table& returns, const TMagLayout& layout,
                                      const TMagFileOptions& options, const QString& windowCaption,
                                      const TMagFileEvents& events)
{
    TMagFileResult result;
    // RunAgencyFile receives the caption and the "Appending " prefix; the writing callback returns
    // the file name, and the finish callback shows message 554 with the window caption and that
    // name.
    RunAgencyFile(
        dm.Client, QStringLiteral("Electronic Reporting: ") + layout.formName(),
        QStringLiteral("Appending "), events,
        [&](const TMagFileEvents& writing) {
            result = WriteMagFile(dm, returns, layout, options, writing);
            return result.fileName;
        },
        [&windowCaption](const QString& fileName) {
            ShowInfoAt(FormatText(LoadStr(554), {windowCaption, fileName}), -1, -1);
        });
    // The result is whatever the writing callback last stored, or a default result if it never
    // ran.
    return result;
}

TMagFileResult RunElectronicReporting(TQYDM& dm, Table& returns, const TMagLayout& layout,
                                      const TMagFileOptions& options, const QString& windowCaption,
                                      const std::function<void(int done, int total)>& progress)
{
    // This overload wraps a plain progress callback in an events object with no other handlers
    // set.
    TMagFileEvents events;
    events.progress = progress;
    return RunElectronicReporting(dm, returns, layout, options, windowCaption, events);
}

void ViewTransmittalFilers(const QString& folder)
{
    // The folder is opened in view-only mode and closed again, and no payee is written.
    TMagBase viewer;
    viewer.SetFolder(folder);
    viewer.SetViewOnly(true);
    viewer.Open();
    viewer.CloseFile();
}
