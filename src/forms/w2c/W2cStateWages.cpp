/*
 * Builds and fills the work table behind the corrected state and local wage report. Definition
 * lays out the employee name and TIN columns, then one block of state and local columns for each
 * side, "P" and then "C". fill walks the W-2c table once and appends a row for each state slot
 * that qualifies, asking TW2cRules which lines and amounts count. The report reads the rows
 * through IX_EMPLOYEE.
 */
#include "W2cStateWages.h"

#include "W2cRules.h"
#include "core/Money.h"

TW2cStateWageTable::TW2cStateWageTable(Database& work)
    : TReportWorkTable(work, RandomName(7, QStringLiteral("WC")))
{
}

TableDef TW2cStateWageTable::Definition() const
{
    // Counter is an auto-increment column that backs the IX_COUNTER index. The text widths cap how
    // much of each copied name and TIN the row holds.
    std::vector<FieldDef> fields{{QStringLiteral("Counter"), FieldType::AutoInc, 0},
                                 {QStringLiteral("LastName"), FieldType::Text, 16},
                                 {QStringLiteral("FirstName"), FieldType::Text, 15},
                                 {QStringLiteral("MiddleInitial"), FieldType::Text, 1},
                                 {QStringLiteral("TIN"), FieldType::Text, 9}};
    // The loop adds twelve columns, PState, PStateWages through CLocalTax. fill builds the same
    // names from side, kind and amount, so both places must spell them alike.
    for (const QString& side : {QStringLiteral("P"), QStringLiteral("C")}) {
        fields.push_back({side + QStringLiteral("State"), FieldType::Text, 2});
        fields.push_back({side + QStringLiteral("StateWages"), FieldType::Currency, 0});
        fields.push_back({side + QStringLiteral("StateTax"), FieldType::Currency, 0});
        fields.push_back({side + QStringLiteral("Local"), FieldType::Text, 10});
        fields.push_back({side + QStringLiteral("LocalWages"), FieldType::Currency, 0});
        fields.push_back({side + QStringLiteral("LocalTax"), FieldType::Currency, 0});
    }
    IndexDef counter{QStringLiteral("IX_COUNTER"), {{QStringLiteral("Counter")}}, true, true};
    IndexDef employee{QStringLiteral("IX_EMPLOYEE"),
                      {{QStringLiteral("LastName")},
                       {QStringLiteral("FirstName")},
                       {QStringLiteral("MiddleInitial")},
                       {QStringLiteral("TIN")}}};
    // The employee index ignores case, so names that differ only in case sort side by side.
    employee.caseInsensitive = true;
    return {name(), std::move(fields), {counter, employee}};
}

// Returns the number of rows appended and leaves the work table on its first row, so reading
// starts at the top.
int TW2cStateWageTable::fill(Table& w2c)
{
    int rows = 0;
    Table& t = table();
    const auto text = [&w2c](const QString& field) { return w2c.fieldByName(field).asString(); };
    for (w2c.first(); !w2c.eof(); w2c.next()) {
        if (w2c.fieldByName(QStringLiteral("Void")).asBool())
            continue;
        // Each W-2c has two state slots. A slot is skipped when neither side names a state, so one
        // W-2c gives at most two rows.
        for (const QString& slot : {QStringLiteral("1"), QStringLiteral("2")}) {
            if (text(QStringLiteral("PState") + slot).trimmed().isEmpty() &&
                text(QStringLiteral("CState") + slot).trimmed().isEmpty())
                continue;
            // A state line as reported before is no correction.
            if (!TW2cRules::stateLineCorrects(w2c, slot.toInt()))
                continue;
            t.append();
            for (const char* field : {"LastName", "FirstName", "MiddleInitial"})
                t.fieldByName(QLatin1String(field)).setAsString(text(QLatin1String(field)));
            // The W-2c's SSN column fills the TIN column of the work table.
            t.fieldByName(QStringLiteral("TIN")).setAsString(text(QStringLiteral("SSN")));
            // PState1, PState1Wages, PState1Tax, PLocal1 ... become PState, PStateWages ...
            // An amount whose two values agree stays out of the lines and the sums.
            for (const QString& side : {QStringLiteral("P"), QStringLiteral("C")})
                for (const QString& kind : {QStringLiteral("State"), QStringLiteral("Local")}) {
                    const QString to = side + kind;
                    const QString from = to + slot;
                    // For example, with side "C", kind "Local" and slot "2": to is "CLocal", from
                    // is "CLocal2", and CLocal2Wages is copied into CLocalWages only when
                    // boxCorrects accepts "Local2Wages".
                    t.fieldByName(to).setAsString(text(from));
                    for (const QString& amount : {QStringLiteral("Wages"), QStringLiteral("Tax")})
                        t.fieldByName(to + amount)
                            .setAsMoney(TW2cRules::boxCorrects(w2c, kind + slot + amount)
                                            ? w2c.fieldByName(from + amount).asMoney()
                                            : Money());
                }
            t.post();
            ++rows;
        }
    }
    t.first();
    return rows;
}
