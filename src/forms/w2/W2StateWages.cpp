/*
 * Defines and fills the work table behind the state and local wage report. The definition gives an
 * auto-increment counter and an index on state, locality and employee name, which ReportOrder
 * names for the report. fill walks every W-2 that is not void and copies one row per state slot
 * that names a state.
 */
#include "W2StateWages.h"

#include "core/Money.h"

TW2StateWageTable::TW2StateWageTable(Database& work)
    : TReportWorkTable(work, RandomName(8, QStringLiteral("W")))
{
}

TableDef TW2StateWageTable::Definition() const
{
    const auto text = [](const char* field, int size) {
        return FieldDef{QString::fromLatin1(field), FieldType::Text, size};
    };
    const auto currency = [](const char* field) {
        return FieldDef{QString::fromLatin1(field), FieldType::Currency, 0};
    };
    // The counter index is on the auto-increment Counter; IX_STATE sorts by state, locality, last
    // name, first name and initial, ignoring case.
    IndexDef counter{QStringLiteral("IX_COUNTER"), {{QStringLiteral("Counter")}}, true, true};
    IndexDef state{QStringLiteral("IX_STATE"),
                   {{QStringLiteral("State")},
                    {QStringLiteral("Local")},
                    {QStringLiteral("LastName")},
                    {QStringLiteral("FirstName")},
                    {QStringLiteral("MiddleInitial")}}};
    state.caseInsensitive = true;
    return {name(),
            {FieldDef{QStringLiteral("Counter"), FieldType::AutoInc, 0}, text("State", 2),
             text("LastName", 18), text("FirstName", 15), text("MiddleInitial", 1), text("TIN", 9),
             currency("StateWages"), currency("StateTax"), text("Local", 7), currency("LocalWages"),
             currency("LocalTax")},
            {counter, state}};
}

int TW2StateWageTable::fill(Table& w2)
{
    int rows = 0;
    const auto copy = [&w2](const QString& from, Field& to) {
        to.setAsString(w2.fieldByName(from).asString());
    };
    // Walks the whole W-2 table from its first row, leaving its cursor past the last.
    for (w2.first(); !w2.eof(); w2.next()) {
        if (w2.fieldByName(QStringLiteral("Void")).asBool())
            continue;
        // Each slot with a non-blank state gives its own row, so a W-2 with two states appears
        // twice, once under each state.
        for (const QString& slot : {QStringLiteral("1"), QStringLiteral("2")}) {
            const QString state = w2.fieldByName(QStringLiteral("State") + slot).asString();
            // The state is tested trimmed but copied as read.
            if (state.trimmed().isEmpty())
                continue;
            Table& t = table();
            t.append();
            t.fieldByName(QStringLiteral("State")).setAsString(state);
            for (const char* field : {"LastName", "FirstName", "MiddleInitial", "TIN"})
                copy(QString::fromLatin1(field), t.fieldByName(QString::fromLatin1(field)));
            const auto money = [&w2, &slot](const char* pattern) {
                return w2.fieldByName(QString::fromLatin1(pattern).arg(slot)).asMoney();
            };
            t.fieldByName(QStringLiteral("StateWages")).setAsMoney(money("State%1Wages"));
            t.fieldByName(QStringLiteral("StateTax")).setAsMoney(money("State%1Tax"));
            copy(QStringLiteral("Local") + slot, t.fieldByName(QStringLiteral("Local")));
            t.fieldByName(QStringLiteral("LocalWages")).setAsMoney(money("Local%1Wages"));
            t.fieldByName(QStringLiteral("LocalTax")).setAsMoney(money("Local%1Tax"));
            t.post();
            ++rows;
        }
    }
    // The work table's cursor goes back to its first row for the report; the return is the number
    // of rows added.
    table().first();
    return rows;
}
