#pragma once

#include "IrsElectronicReporting.h"
#include "core/Exceptions.h"
#include "core/TextFields.h"
#include "db/Table.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QStringList>

#include <utility>

class TMagSsaFile;
class TQYDM;

// What the wage file runs (W-2 and W-2c) share when they read the data module's tables.
namespace SsaReporting {

// Rows between two turns of the event loop while a file is written.
constexpr int PumpEvery = 256;

inline Field& requiredField(Table& table, const QString& name)
{
    Field* field = table.findField(name);
    if (!field)
        throw EQyError(QStringLiteral("Table %1 has no field %2").arg(table.tableName(), name));
    return *field;
}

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

// Walks every row of the window's table, calling `row` on each: its controls rest meanwhile,
// the progress goes to the events, painting and timers are served (clicks and keys wait, so no
// command moves the cursor under the walk), and its record is current again afterwards.
template <typename Row> void WalkRows(Table& rows, const TMagFileEvents& events, Row&& row)
{
    const QString bookmark = rows.bookmark();
    rows.disableControls();
    const auto keepPlace = qScopeGuard([&rows, &bookmark] {
        try {
            if (bookmark.isEmpty() || !rows.gotoBookmark(bookmark))
                rows.refresh();
        } catch (const std::exception&) {
            // The table stays where the walk left it; nothing is lost.
        }
        rows.enableControls();
    });
    const int total = rows.recordCount();
    int done = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        ++done;
        if (events.progress)
            events.progress(done, total);
        if (done % PumpEvery == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        row();
    }
}

} // namespace SsaReporting
