/*
 * Imports W-2s from a delimited text file with a fixed field count, one line per employee. scan
 * checks every line before anything is written, refusing a wrong field count, a bad SSN or an
 * unreadable amount, and counts the client's lines. import then writes each kept line through
 * writeLine. With rollup a line adds to an existing W-2 found by SSN, control number or name;
 * otherwise it appends a new W-2. Either way box-12 codes, states and localities are first placed
 * into free slots, then the line's amounts are added to the slots that hold them, with a warning
 * through the hooks for any amount that finds none.
 */
#include "W2TextImport.h"

#include "NameParse.h"
#include "core/Money.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "db/Field.h"
#include "db/Table.h"
#include "forms/ReturnRules.h"

#include <QIODevice>
#include <QRegularExpression>

namespace {

// The string id of the refusal for a line with the wrong number of fields.
constexpr int BadSchemaText = 1022;

// The fields of a line, numbered from 0 (the layout numbers them from 1).
enum Column {
    Control = 0,
    First = 1,
    Middle = 2,
    Last = 3,
    Suffix = 4,
    FullName = 5,
    ForeignFlag = 13,
    Ssn = 17,
    // The field compared with the client id by scan and by import's client filter.
    ClientId = 57,
};

// The address of a new W-2, fields 7 to 17 but the foreign flag.
constexpr std::pair<int, const char*> AddressFields[] = {
    {6, "Street"},         {7, "Street2"},       {8, "City"},
    {9, "State"},          {10, "Zip"},          {11, "ZipExt"},
    {12, "DeliveryPoint"}, {14, "ForeignState"}, {15, "ForeignPostalCode"},
    {16, "CountryCode"}};

// Boxes 1 to 11, added to the W-2.
constexpr std::pair<int, const char*> AddedAmounts[] = {
    {18, "Wages"},   {19, "Federal"}, {20, "SSWages"}, {21, "SSTax"},
    {22, "MDWages"}, {23, "MDTax"},   {24, "SSTips"},  {25, "AllTips"},
    {26, "AdvEIC"},  {27, "DepCare"}, {28, "Nonqual"}};

// Every amount of a line and what the refusal of a bad one calls it.
constexpr std::pair<int, const char*> AllAmounts[] = {
    {18, "Wages"},          {19, "Federal"},        {20, "SSWages"},        {21, "SSTax"},
    {22, "MDWages"},        {23, "MDTax"},          {24, "SSTips"},         {25, "AllTips"},
    {26, "AdvEIC"},         {27, "DepCare"},        {28, "Nonqual"},        {30, "Box 12a amount"},
    {32, "Box 12b amount"}, {34, "Box 12c amount"}, {36, "Box 12d amount"}, {44, "State 1 wages"},
    {45, "State 1 tax"},    {46, "Local 1 wages"},  {47, "Local 1 tax"},    {51, "State 2 wages"},
    {52, "State 2 tax"},    {53, "Local 2 wages"},  {54, "Local 2 tax"}};

constexpr std::pair<int, const char*> Box13Flags[] = {
    {37, "StatutoryEmployee"}, {38, "RetirementPlan"}, {39, "ThirdPartySickPay"}};

// A state slot of the line: code, wages, tax, local wages, local tax, locality, type.
struct LineSlot
{
    int state, wages, tax, localWages, localTax, locality, type;
};
// Field indices of the two slots in LineSlot order: slot 1 uses fields 43 to 49, slot 2 fields 50
// to 56.
constexpr LineSlot LineSlots[] = {{43, 44, 45, 46, 47, 48, 49}, {50, 51, 52, 53, 54, 55, 56}};

// An amount of the file; an empty field is none. The scan refused every other non-number.
Money amountOf(const QString& text)
{
    // Money::parse's result is not looked at; an empty field leaves the default-constructed Money.
    Money amount;
    Money::parse(text, amount);
    return amount;
}

QString text(Table& row, const QString& field)
{
    return row.fieldByName(field).asString().trimmed();
}

void setText(Table& row, const QString& field, const QString& value)
{
    row.fieldByName(field).setAsString(value);
}

void add(Table& row, const QString& field, Money amount, int line)
{
    AddImportAmount(row.fieldByName(field), amount, line);
}

QString locality(const QString& field)
{
    // A locality is its first seven characters, trimmed: " SPRINGFIELD" gives "SPRING".
    return field.left(7).trimmed();
}

QString localType(const QString& field)
{
    // A blank type counts as D, so a slot stored blank matches a line with D or with a blank.
    return field.isEmpty() ? QStringLiteral("D") : field;
}

// A key as the W-2 table stores it, so that a long middle name finds its initial.
QString asStored(Table& table, const char* field, const QString& value)
{
    // Cut to the field's size when it has one: a middle name BERNARD looks up a MiddleInitial of
    // size 1 as "B".
    const int size = table.fieldByName(QLatin1String(field)).size();
    return size > 0 ? value.left(size) : value;
}

[[noreturn]] void refuse(const QString& reason, int line)
{
    throw ETextImportRefused(false, reason, line);
}

} // namespace

TW2TextImport::TW2TextImport(TW2TextImportHooks hooks) : m_hooks(std::move(hooks)) {}

void TW2TextImport::checkLine(const QStringList& fields, int line) const
{
    if (fields.size() != FieldCount)
        throw ETextImportRefused(line == 1, LoadStr(BadSchemaText), line);
    // An SSN is empty or nine digits, nothing else.
    const QString ssn = fields.at(Ssn);
    static const QRegularExpression nineDigits(QStringLiteral("^[0-9]{9}$"));
    // "123-45-678" is refused; an empty SSN passes, and so does any string of nine digits.
    if (!ssn.isEmpty() && !nineDigits.match(ssn).hasMatch())
        refuse(QStringLiteral("Invalid Social Security # ") + ssn, line);
    // Checked here, not on writing, so that a bad amount leaves the table untouched.
    for (const auto& [column, name] : AllAmounts)
        CheckImportAmount(fields.at(column), QLatin1String(name), line);
}

TTextImportScan TW2TextImport::scan(QIODevice& file, const QString& clientId) const
{
    TTextImportScan scan;
    // The scan takes no progress callback; scan.lines ends as the number of the last line read.
    ForEachImportLine(file, {}, [&](const QStringList& fields, int number) {
        scan.lines = number;
        checkLine(fields, number);
        const QString id = fields.at(ClientId).trimmed().toUpper();
        if (!id.isEmpty())
            scan.carriesClientIds = true;
        // The field is trimmed and upper-cased, the client id only upper-cased, before they are
        // compared.
        if (id == clientId.toUpper())
            ++scan.clientLines;
    });
    return scan;
}

int TW2TextImport::import(QIODevice& file, Table& table, const TTextImportOptions& options) const
{
    TNameParse names;
    names.Reset();
    const TBulkTinIdBatch bulkTinIds(table);
    int taken = 0;
    ForEachImportLine(file, options.progress, [&](const QStringList& fields, int number) {
        if (fields.size() != FieldCount)
            return; // the scan refused such a file before
        // With filterByClient only lines whose id matches the client are written, and taken counts
        // only written lines.
        if (options.filterByClient &&
            fields.at(ClientId).trimmed().toUpper() != options.clientId.toUpper())
            return;
        writeLine(fields, table, names, options.rollup, options, number);
        ++taken;
    });
    return taken;
}

void TW2TextImport::writeLine(const QStringList& fields, Table& row, TNameParse& names, bool rollup,
                              const TTextImportOptions& options, int line) const
{
    names.SetFirstName(fields.at(First));
    names.SetMiddleName(fields.at(Middle));
    names.SetLastName(fields.at(Last));
    names.SetSuffix(fields.at(Suffix));
    names.SetFullName(fields.at(FullName));
    // When the full name cannot be parsed, confirmNames gets the parser to settle it; with no hook
    // or a false answer the import stops here, and the lines posted before stay written.
    if (!names.ParseFullName() && (!m_hooks.confirmNames || !m_hooks.confirmNames(names)))
        refuse(QStringLiteral("Import aborted"), line);

    // A line with an SSN matches by SSN only; one without by control number, then by name.
    bool found = false;
    const QString ssn = fields.at(Ssn);
    const QString control = fields.at(Control);
    // Without rollup every line appends a new W-2.
    if (rollup) {
        if (!ssn.isEmpty()) {
            row.setIndexName(QStringLiteral("IX_TIN"));
            // An SSN is looked up as given through IX_TIN; a miss does not fall back to control
            // number or name.
            found = row.findKey({ssn});
        } else {
            if (!control.isEmpty()) {
                row.setIndexName(QStringLiteral("IX_CONTROL"));
                // Control and name keys are cut to their stored sizes so that a longer value in
                // the file can equal the stored one.
                found = row.findKey({asStored(row, "Control", control)});
            }
            // The name is tried when the control number is empty or finds no W-2.
            if (!found) {
                row.setIndexName(QStringLiteral("IX_NAME"));
                found = row.findKey({asStored(row, "LastName", names.LastName()),
                                     asStored(row, "FirstName", names.FirstName()),
                                     asStored(row, "MiddleInitial", names.MiddleName())});
            }
        }
    }
    // A found W-2 keeps its names, address and TIN; only flags, amounts, box 14 and slots change
    // below.
    if (found) {
        row.edit();
    } else {
        row.append();
        if (options.newReturn)
            options.newReturn(row);
        // Set after newReturn, so these values replace its defaults for a new W-2.
        for (const char* flag : {"Void", "Printed", "Reissue", "Corrected"})
            row.fieldByName(QLatin1String(flag)).setAsBool(false);
        for (const char* flag : {"Summary", "Mag"})
            row.fieldByName(QLatin1String(flag)).setAsBool(true);
        setText(row, QStringLiteral("Control"), control);
        setText(row, QStringLiteral("FirstName"), names.FirstName());
        setText(row, QStringLiteral("MiddleInitial"), names.MiddleName());
        setText(row, QStringLiteral("LastName"), names.LastName());
        setText(row, QStringLiteral("Suffix"), names.Suffix());
        for (const auto& [column, field] : AddressFields)
            setText(row, QLatin1String(field), fields.at(column));
        // Only an exact "X" marks the address foreign.
        row.fieldByName(QStringLiteral("Foreign"))
            .setAsBool(fields.at(ForeignFlag) == QLatin1String("X"));
        setText(row, QStringLiteral("TINType"), QStringLiteral("SSN"));
        setText(row, QStringLiteral("TIN"), ssn);
    }

    // Box-13 flags are only ever set: an "X" turns one on and anything else leaves it, so a rollup
    // never clears a flag.
    for (const auto& [column, field] : Box13Flags)
        if (fields.at(column) == QLatin1String("X"))
            row.fieldByName(QLatin1String(field)).setAsBool(true);
    // Each box 1 to 11 amount is added to the field, and the total is rounded to cents afterwards.
    for (const auto& [column, field] : AddedAmounts) {
        Field& target = row.fieldByName(QLatin1String(field));
        AddImportAmount(target, amountOf(fields.at(column)), line);
        target.setAsMoney(target.asMoney().roundedToCents());
    }
    for (int n = 0; n < 3; ++n)
        if (!fields.at(40 + n).isEmpty())
            setText(row, QStringLiteral("B14Line%1").arg(n + 1), fields.at(40 + n));

    QString states[2];
    // A state code is the first two characters of the trimmed field.
    for (int slot = 0; slot < 2; ++slot)
        states[slot] = fields.at(LineSlots[slot].state).trimmed().left(2);
    // Every code, state and locality is placed before any amount is rolled up, so each amount
    // looks for a slot that this line or an earlier one already holds.
    for (int pair = 0; pair < 4; ++pair)
        placeBox12Code(row, fields.at(29 + 2 * pair));
    for (const QString& state : states)
        placeStateCode(row, state);
    for (int slot = 0; slot < 2; ++slot)
        placeLocality(row, states[slot], fields.at(LineSlots[slot].locality),
                      fields.at(LineSlots[slot].type));
    for (int pair = 0; pair < 4; ++pair)
        rollUpBox12Amount(row, fields.at(29 + 2 * pair), fields.at(30 + 2 * pair), line);
    for (int slot = 0; slot < 2; ++slot)
        rollUpStateAmounts(row, states[slot], fields.at(LineSlots[slot].wages),
                           fields.at(LineSlots[slot].tax), line);
    for (int slot = 0; slot < 2; ++slot) {
        const LineSlot& s = LineSlots[slot];
        rollUpLocalAmounts(row, states[slot], fields.at(s.locality), fields.at(s.type),
                           fields.at(s.localWages), fields.at(s.localTax), line);
    }
    // Posted once per line, whether the row was appended or edited.
    row.post();
}

void TW2TextImport::warn(Table& row, const QString& message) const
{
    // Without a warn hook the message is dropped; its title names the employee by first and last
    // name.
    if (m_hooks.warn)
        m_hooks.warn(QStringLiteral("Employee: ") + text(row, QStringLiteral("FirstName")) +
                         QLatin1Char(' ') + text(row, QStringLiteral("LastName")),
                     message);
}

void TW2TextImport::placeBox12Code(Table& row, const QString& field) const
{
    // A code already in a slot is not placed twice; otherwise it takes the first of four blank
    // slots, and with all four filled it is dropped here and rollUpBox12Amount warns about its
    // amount.
    const QString code = field.trimmed();
    if (code.isEmpty())
        return;
    for (int slot = 1; slot <= 4; ++slot)
        if (text(row, QStringLiteral("B12Code%1").arg(slot)) == code)
            return;
    for (int slot = 1; slot <= 4; ++slot) {
        const QString name = QStringLiteral("B12Code%1").arg(slot);
        if (text(row, name).isEmpty()) {
            setText(row, name, code);
            return;
        }
    }
}

void TW2TextImport::placeStateCode(Table& row, const QString& state) const
{
    // A state already in State1 or State2 is not added again; a third distinct state finds no
    // empty slot, and its amounts later end in a warning.
    if (state.isEmpty() || text(row, QStringLiteral("State1")) == state ||
        text(row, QStringLiteral("State2")) == state)
        return;
    for (const QString& name : {QStringLiteral("State1"), QStringLiteral("State2")}) {
        if (text(row, name).isEmpty()) {
            setText(row, name, state);
            return;
        }
    }
}

void TW2TextImport::placeLocality(Table& row, const QString& state, const QString& localityField,
                                  const QString& typeField) const
{
    const QString place = locality(localityField);
    const QString type = localType(typeField.trimmed());
    if (state.isEmpty() || place.isEmpty())
        return;
    const auto slotHolds = [&](int slot, const QString& s, const QString& l) {
        return text(row, QStringLiteral("State%1").arg(slot)) == s &&
               text(row, QStringLiteral("Local%1").arg(slot)) == l;
    };
    // Three steps: a slot already holding this state, locality and type is left alone; else a slot
    // with this state and no locality gets the locality and type; else the first slot without a
    // state takes all three. With State1 AB and Local1 blank, a line for AB and TOWN fills Local1
    // with TOWN.
    for (int slot = 1; slot <= 2; ++slot)
        if (slotHolds(slot, state, place) &&
            localType(text(row, QStringLiteral("Local%1Type").arg(slot))) == type)
            return;
    const auto fill = [&](int slot, bool withState) {
        if (withState)
            setText(row, QStringLiteral("State%1").arg(slot), state);
        setText(row, QStringLiteral("Local%1").arg(slot), place);
        setText(row, QStringLiteral("Local%1Type").arg(slot), type);
    };
    for (int slot = 1; slot <= 2; ++slot) {
        if (slotHolds(slot, state, QString())) {
            fill(slot, false);
            return;
        }
    }
    for (int slot = 1; slot <= 2; ++slot) {
        if (text(row, QStringLiteral("State%1").arg(slot)).isEmpty()) {
            fill(slot, true);
            return;
        }
    }
}

void TW2TextImport::rollUpBox12Amount(Table& row, const QString& codeField,
                                      const QString& amountField, int line) const
{
    const QString code = codeField.trimmed();
    if (code.isEmpty())
        return;
    // Read before the slot search so that the warning can show the amount.
    const Money amount = amountOf(amountField);
    for (int slot = 1; slot <= 4; ++slot) {
        if (text(row, QStringLiteral("B12Code%1").arg(slot)) == code) {
            add(row, QStringLiteral("B12Amt%1").arg(slot), amount, line);
            return;
        }
    }
    warn(row, QStringLiteral("Failed to rollup BOX 12 code ") + code + QStringLiteral(" for $") +
                  amount.toDisplayText());
}

void TW2TextImport::rollUpStateAmounts(Table& row, const QString& state, const QString& wages,
                                       const QString& tax, int line) const
{
    if (state.isEmpty())
        return;
    // Wages and tax go to the slot holding the state; with no such slot they are only warned
    // about.
    for (int slot = 1; slot <= 2; ++slot) {
        if (text(row, QStringLiteral("State%1").arg(slot)) == state) {
            add(row, QStringLiteral("State%1Wages").arg(slot), amountOf(wages), line);
            add(row, QStringLiteral("State%1Tax").arg(slot), amountOf(tax), line);
            return;
        }
    }
    warn(row, QStringLiteral("Failed to rollup STATE ") + state);
}

void TW2TextImport::rollUpLocalAmounts(Table& row, const QString& state,
                                       const QString& localityField, const QString& typeField,
                                       const QString& wages, const QString& tax, int line) const
{
    const QString place = locality(localityField);
    const QString type = localType(typeField.trimmed());
    if (state.isEmpty() || place.isEmpty())
        return;
    for (int slot = 1; slot <= 2; ++slot) {
        // A blank type is read as D here just as placeLocality read it, so the amount finds the
        // slot placeLocality filled for it.
        if (text(row, QStringLiteral("State%1").arg(slot)) == state &&
            text(row, QStringLiteral("Local%1").arg(slot)) == place &&
            localType(text(row, QStringLiteral("Local%1Type").arg(slot))) == type) {
            add(row, QStringLiteral("Local%1Wages").arg(slot), amountOf(wages), line);
            add(row, QStringLiteral("Local%1Tax").arg(slot), amountOf(tax), line);
            return;
        }
    }
    warn(row, QStringLiteral("Failed to rollup LOCALITY ") + state + QStringLiteral(": ") + place +
                  QStringLiteral(" (") + type + QLatin1Char(')'));
}
