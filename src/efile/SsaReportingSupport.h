#pragma once

#include "AgencyFileRun.h"
#include "SsaWageFile.h"
#include "core/TextFields.h"
#include "core/UserError.h"
#include "db/Table.h"

#include <QHash>
#include <QStringList>

#include <utility>

class TMagSsaFile;
class TQYDM;

// What the wage file runs (W-2 and W-2c) share when they read the data module's tables.
namespace SsaReporting {

// Whether a state code is among the codes (blanks and letter case aside).
inline bool listed(const QStringList& codes, const QString& state)
{
    const QString code = state.trimmed();
    for (const QString& listedCode : codes)
        if (listedCode.trimmed().compare(code, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The factors of the client's tax jurisdiction (its MMREF tax code): a territory's employer
// files no wages, federal tax or dependent care in the wage record (the W-2 file carries box 1
// and 2 in the optional record), and Puerto Rico, Samoa and the Mariana Islands leave out what
// their forms do not carry.
struct Jurisdiction
{
    QString code;
    bool plain = true; // none of G, N, P, S, V
    bool notP = true, notS = true, notN = true;

    explicit Jurisdiction(const QString& taxCode) : code(taxCode.trimmed().toUpper())
    {
        plain = !(code.size() == 1 && QStringLiteral("GNPSV").contains(code));
        notP = code != u"P";
        notS = code != u"S";
        notN = code != u"N";
    }
    bool territory() const { return code == u"V" || code == u"S" || code == u"G" || code == u"N"; }
};

// The first `first` and the last `last` characters of the text padded to `width`.
inline std::pair<QString, QString> splitPadded(const QString& text, int width, int first, int last)
{
    const QString padded = BlankPadRight(width, text);
    return {padded.left(first), padded.right(last)};
}

// The submitter of the file from the transmitter record (nothing when there is none): its
// company block, contact and preferences. The resubmission items are the run's options.
void SetSubmitter(TMagSsaFile& file, TQYDM& dm);
// The employer from the client record; a foreign employer without a city takes the part of its
// third address line before the first comma. The append list marks the client's earlier run.
void SetEmployer(TMagSsaFile& file, Table& client);

// The fields of a wage row that every employee record reads (the record number, the name and
// the address) and the numeric state codes, found and read once per run.
class EmployeeFields
{
public:
    EmployeeFields(TQYDM& dm, ColumnScan& rows);
    // Marked for e-filing and not void.
    bool reportable() const { return m_mag->asBool() && !m_void->asBool(); }
    bool foreign() const { return m_foreign->asBool(); }
    // The numeric code of a state; empty for none.
    QString fips(const QString& state) const { return m_fips.value(state.trimmed().toUpper()); }
    template <typename Writer> void fill(Writer& w) const
    {
        w.RecordNumber = m_counter->asInteger();
        w.FirstName = m_first->asString();
        w.MiddleName = m_middle->asString();
        w.LastName = m_last->asString();
        // The builders cut each address line to 22 letters as the file writes them.
        w.DeliveryAddress = m_street->asString();
        w.LocationAddress = m_street2->asString();
        w.City = m_city->asString();
        w.State = m_state->asString();
        w.Zip = m_zip->asString();
        w.ZipExt = m_zipExt->asString();
        w.Foreign = m_foreign->asBool();
        w.ForeignState = m_foreignState->asString();
        w.ForeignPostalCode = m_foreignPostal->asString();
        w.CountryCode = m_country->asString().left(2);
    }

private:
    QHash<QString, QString> m_fips;
    ScanField *m_mag, *m_void, *m_counter, *m_first, *m_middle, *m_last;
    ScanField *m_street, *m_street2, *m_city, *m_state, *m_zip, *m_zipExt, *m_foreign;
    ScanField *m_foreignState, *m_foreignPostal, *m_country;
};

// The run of a wage file writer over the rows of the window's table: the file opened (the
// events told), the submitter and employer records, then, through a cursor of the run's own and
// a reader that `makeReader` makes on it, `write` for each row (false: the row is left out),
// and the file finished. A run that writes no employee writes nothing and says `none`.
template <typename Writer, typename MakeReader, typename Write>
TWageFileResult WriteWageFile(Writer& writer, Table& shown, const TMagFileEvents& events,
                              const QString& none, MakeReader&& makeReader, Write&& write)
{
    writer.Open();
    if (events.opened)
        events.opened(writer.FileName());
    TWageFileResult result;
    writer.WriteSubmitter();
    writer.BeginEmployer();
    {
        TAgencyRows rows(shown);
        auto reader = makeReader(rows.columns());
        rows.walk(events, [&] {
            if (write(reader))
                ++result.employees;
        });
    }
    if (result.employees == 0) {
        writer.CloseFile();
        ShowError(none);
    }
    writer.FinishFile();
    result.fileName = writer.FileName();
    result.appended = writer.IsAppending();
    return result;
}

// The main window's view of a wage file's employers; closing the list ends the command
// silently.
template <typename Writer> void ViewEmployers(const QString& folder)
{
    Writer viewer;
    viewer.SetViewOnly(true);
    viewer.SetFolder(folder);
    viewer.Open();
    viewer.CloseFile();
}

} // namespace SsaReporting
