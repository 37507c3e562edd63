/*
 * Implements the record rules of a W-2c table row: the defaults of a new row, the save check, the
 * derived name, ID and address fields, the copy of an employee's W-2 into it, and the comparison
 * of its previous and correct values. Most box fields come in pairs named by a side letter, 'P'
 * for previously reported and 'C' for correct, and the anonymous-namespace helpers build and read
 * those names. fetchFromW2 fills the P side, then copies it into each C group that is still blank.
 * boxCorrects and the functions built on it later compare the two sides. Only insertDefaults uses
 * the m_common member; every other method is static.
 */
#include "W2cRules.h"

#include "core/Exceptions.h"
#include "core/MessageFormat.h"
#include "core/StringTable.h"
#include "core/TinFormat.h"
#include "datastore/tables/FormW2cTable.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/w2/EmployerStateIds.h"
#include "forms/w2/W2Rules.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// Reads the field as text without trimming, so each caller trims where blanks matter.
QString text(Table& row, const QString& field)
{
    return row.fieldByName(field).asString();
}

// A field size of 0 takes the value whole; otherwise a 25-character value going into a
// 20-character field keeps its first 20.
void setText(Table& row, const QString& field, const QString& value)
{
    Field& target = row.fieldByName(field);
    // A W-2's longer texts are cut to the W-2c's fields.
    target.setAsString(target.size() > 0 ? value.left(target.size()) : value);
}

// Scans all four slots without stopping, so when slots 1 and 3 both hold code D, slot 3's amount
// wins. Codes match trimmed and in any case, so " d" finds "D". When no slot matches, the default
// Money is returned.
Money box12Amount(Table& row, const QString& side, const QString& code)
{
    Money amount;
    for (int slot = 1; slot <= 4; ++slot)
        if (text(row, side + QStringLiteral("B12Code%1").arg(slot))
                .trimmed()
                .compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            amount = row.fieldByName(side + QStringLiteral("B12Amt%1").arg(slot)).asMoney();
    return amount;
}

// The fields of the correct column that a fetch may fill, each group only as a whole: a group
// still as a new W-2c starts it (texts empty, amounts 0) is the user's to leave alone.
bool untouched(Table& row, const QStringList& fields)
{
    // Any non-zero currency field or any non-blank text field makes the whole group touched, so
    // one typed value keeps every field of the group as typed.
    for (const QString& name : fields) {
        const Field& field = row.fieldByName(name);
        if (field.type() == FieldType::Currency ? !field.asMoney().isZero()
                                                : !field.asString().trimmed().isEmpty())
            return false;
    }
    return true;
}

// The correct column of the group takes the previously reported values, when it is untouched.
void correctAsReported(Table& row, const QStringList& fields)
{
    if (!untouched(row, fields))
        return;
    for (const QString& name : fields) {
        Field& correct = row.fieldByName(name);
        // The previous field's name replaces the first letter of the correct one, so "CB12Amt2"
        // reads "PB12Amt2"; each name passed in must therefore start with its side letter.
        const Field& previous = row.fieldByName(QLatin1Char('P') + name.mid(1));
        if (correct.type() == FieldType::Currency)
            correct.setAsMoney(previous.asMoney());
        else
            correct.setAsString(previous.asString());
    }
}

// The fields of a state line without their side.
QStringList stateLine(int slot)
{
    QStringList fields;
    // Slot 2 gives the seven names "State2", "State2ID", "State2Wages", "State2Tax", "Local2",
    // "Local2Wages" and "Local2Tax".
    for (const char* part : {"State%1", "State%1ID", "State%1Wages", "State%1Tax", "Local%1",
                             "Local%1Wages", "Local%1Tax"})
        fields << QString::fromLatin1(part).arg(slot);
    return fields;
}

// Puts the side letter in front of each name, so 'C' and "State1Tax" give "CState1Tax".
QStringList sided(QChar side, const QStringList& fields)
{
    QStringList result;
    for (const QString& field : fields)
        result << side + field;
    return result;
}

} // namespace

TW2cRules::TW2cRules() : m_common(*FormDescriptorOf(ftW2C)) {}

void TW2cRules::insertDefaults(Table& row, const TW2cInsertContext& context) const
{
    m_common.commonDefaults(row, context.clientId);
    // Without repeat, every address field keeps whatever the common defaults gave it.
    if (context.repeatAddress) {
        const TLastAddress& last = context.last.address;
        setText(row, QStringLiteral("City"), last.city);
        setText(row, QStringLiteral("State"), last.state);
        setText(row, QStringLiteral("Zip"), last.zip);
        setText(row, QStringLiteral("ZipExt"), last.zipExt);
        setText(row, QStringLiteral("ForeignState"), last.foreignState);
        setText(row, QStringLiteral("ForeignPostalCode"), last.foreignPostalCode);
        setText(row, QStringLiteral("CountryCode"), last.countryCode);
        row.fieldByName(QStringLiteral("Foreign")).setAsBool(last.foreign);
    }
    // A last year of 0 means no W-2c has been saved yet, so the client's tax year is parsed after
    // trimming; text such as "abc" throws EConvertError instead of storing 0.
    int year = context.last.year;
    if (year == 0) {
        bool number = false;
        year = context.clientTaxYear.trimmed().toInt(&number);
        if (!number)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value")
                                    .arg(context.clientTaxYear.trimmed()));
    }
    row.fieldByName(QStringLiteral("Year")).setAsInteger(year);
}

TW2cLast TW2cRules::lastAfter(Table& row, TW2cLast last)
{
    // The address rules of the W-2 are reused; the year is read back from the saved row so that
    // the next W-2c repeats it.
    last.address = TW2Rules::lastAddressAfter(row, last.address);
    last.year = int(row.fieldByName(QStringLiteral("Year")).asInteger());
    return last;
}

RuleResult TW2cRules::check(Table& row)
{
    // The required-entry check runs first, so an empty correct SSN gets the message of string 1006
    // rather than the nine-digit one.
    const QString ssn = text(row, QStringLiteral("SSN")).trimmed();
    if (ssn.isEmpty())
        return TRefusal{FormatText(LoadStr(1006), {QStringLiteral("Correct SSN")}),
                        QStringLiteral("SSN")};
    // A short SSN would be printed and filed as another employee's number.
    static const QRegularExpression nineDigits(QStringLiteral("^[0-9]{9}$"));
    const struct
    {
        const char* field;
        const char* label;
    } ssns[2] = {{"SSN", "Correct SSN"}, {"IncorrectSSN", "Incorrect SSN"}};
    // The incorrect SSN may stay empty. Any SSN given must be exactly nine digits, so "12345678"
    // and "123-45-6789" are both refused. The refusal carries the name of the failing field.
    for (const auto& [field, label] : ssns) {
        const QString value = text(row, QLatin1String(field)).trimmed();
        if (!value.isEmpty() && !nineDigits.match(value).hasMatch())
            return TRefusal{QStringLiteral("The %1 must be nine digits; \"%2\" is not.")
                                .arg(QLatin1String(label), value),
                            QLatin1String(field)};
    }
    // No refusal means the row may be saved.
    return std::nullopt;
}

void TW2cRules::calculateFields(Table& row, bool suppressDashes)
{
    setText(row, QStringLiteral("TaxpayerID"),
            FormatTIN(QStringLiteral("SSN"), text(row, QStringLiteral("SSN")), suppressDashes));
    // The flag is set as soon as any of the incorrect SSN or the three previous name parts is
    // non-blank.
    bool corrected = false;
    for (const char* field : {"IncorrectSSN", "PFirstName", "PMiddleInitial", "PLastName"})
        corrected = corrected || !text(row, QLatin1String(field)).trimmed().isEmpty();
    row.fieldByName(QStringLiteral("CorrectedSSNorName")).setAsBool(corrected);

    // The first part is always kept, even when it is empty. Each later part is added after one
    // space only when it is non-blank, so "Ann", "", "Lee", "" give "Ann Lee".
    const auto joined = [&row](std::initializer_list<const char*> parts) {
        auto it = parts.begin();
        QString name = text(row, QLatin1String(*it)).trimmed();
        for (++it; it != parts.end(); ++it) {
            const QString part = text(row, QLatin1String(*it)).trimmed();
            if (!part.isEmpty())
                name += QLatin1Char(' ') + part;
        }
        return name;
    };
    setText(row, QStringLiteral("EmployeeFullName"),
            joined({"FirstName", "MiddleInitial", "LastName", "Suffix"}));
    setText(row, QStringLiteral("EmployeePFullName"),
            joined({"PFirstName", "PMiddleInitial", "PLastName"}));

    // For a domestic row both strings stay empty, so the two fields are cleared rather than
    // keeping an earlier foreign address.
    QString provinceLine, country;
    if (row.fieldByName(QStringLiteral("Foreign")).asBool()) {
        provinceLine = text(row, QStringLiteral("City")).trimmed() + QStringLiteral(", ") +
                       text(row, QStringLiteral("ForeignState")).trimmed() + QLatin1Char(' ') +
                       text(row, QStringLiteral("ForeignPostalCode")).trimmed();
        country = CountryName(row.database(), text(row, QStringLiteral("CountryCode")));
    }
    setText(row, QStringLiteral("ForeignStatePostalCC"), provinceLine);
    setText(row, QStringLiteral("ForeignCountry"), country);
}

void TW2cRules::fetchFromW2(Table& w2, Table& w2c, bool withAmounts,
                            const TEmployerStateIds& stateIds)
{
    // Identity and address go into the unsided fields; the W-2's TIN becomes the correct SSN.
    for (const char* name :
         {"FirstName", "MiddleInitial", "LastName", "Suffix", "Street", "Street2", "City", "State",
          "Zip", "ZipExt", "ForeignState", "ForeignPostalCode", "CountryCode"})
        setText(w2c, QLatin1String(name), text(w2, QLatin1String(name)));
    w2c.fieldByName(QStringLiteral("Foreign"))
        .setAsBool(w2.fieldByName(QStringLiteral("Foreign")).asBool());
    setText(w2c, QStringLiteral("SSN"), text(w2, QStringLiteral("TIN")));
    const struct
    {
        const char* w2;
        const char* mark;
    } marks[3] = {
        {"StatutoryEmployee", "STA"}, {"RetirementPlan", "RET"}, {"ThirdPartySickPay", "TPS"}};
    // Both box-13 columns get the W-2's mark even without amounts, so a mark only counts as a
    // correction once the user changes one side.
    for (const auto& [from, mark] : marks) {
        const bool on = w2.fieldByName(QLatin1String(from)).asBool();
        w2c.fieldByName(QStringLiteral("P") + QLatin1String(mark)).setAsBool(on);
        w2c.fieldByName(QStringLiteral("C") + QLatin1String(mark)).setAsBool(on);
    }
    // Without amounts the boxes, slots and state lines of the W-2c keep their current values.
    if (!withAmounts)
        return;
    const auto amount = [&](const QString& from, const QString& to) {
        w2c.fieldByName(to).setAsMoney(w2.fieldByName(from).asMoney());
    };
    for (const char* box : W2C_f::PairedBoxes)
        amount(QLatin1String(box), QStringLiteral("P") + QLatin1String(box));
    for (int slot = 1; slot <= 4; ++slot) {
        setText(w2c, QStringLiteral("PB12Code%1").arg(slot),
                text(w2, QStringLiteral("B12Code%1").arg(slot)));
        amount(QStringLiteral("B12Amt%1").arg(slot), QStringLiteral("PB12Amt%1").arg(slot));
    }
    for (int line = 1; line <= 3; ++line)
        setText(w2c, QStringLiteral("PB14Line%1").arg(line),
                text(w2, QStringLiteral("B14Line%1").arg(line)));
    // The state is copied before fillStateId runs, because that function reads the P state to
    // choose the employer's id.
    for (int slot = 1; slot <= 2; ++slot) {
        const QString n = QString::number(slot);
        setText(w2c, QStringLiteral("PState") + n, text(w2, QStringLiteral("State") + n));
        fillStateId(w2c, QStringLiteral("PState") + n, QStringLiteral("PState%1ID").arg(n),
                    stateIds);
        for (const char* part : {"State%1Wages", "State%1Tax", "Local%1Wages", "Local%1Tax"})
            amount(QString::fromLatin1(part).arg(n),
                   QStringLiteral("P") + QString::fromLatin1(part).arg(n));
        setText(w2c, QStringLiteral("PLocal") + n, text(w2, QStringLiteral("Local") + n));
    }
    // What the W-2 reported is correct until the user says otherwise.
    for (const char* box : W2C_f::PairedBoxes)
        correctAsReported(w2c, {QStringLiteral("C") + QLatin1String(box)});
    // A box-12 slot is checked as code and amount together, so a slot whose code alone was typed
    // keeps both fields as typed.
    for (int slot = 1; slot <= 4; ++slot)
        correctAsReported(
            w2c, {QStringLiteral("CB12Code%1").arg(slot), QStringLiteral("CB12Amt%1").arg(slot)});
    for (int line = 1; line <= 3; ++line)
        correctAsReported(w2c, {QStringLiteral("CB14Line%1").arg(line)});
    // Each state line is one group of seven fields, so one typed entry keeps the whole line from
    // being copied.
    for (int slot = 1; slot <= 2; ++slot)
        correctAsReported(w2c, sided(u'C', stateLine(slot)));
}

void TW2cRules::fillStateId(Table& row, const QString& stateField, const QString& idField,
                            const TEmployerStateIds& stateIds)
{
    // A blank state also empties any id typed for it.
    const QString state = text(row, stateField).trimmed();
    if (state.isEmpty()) {
        setText(row, idField, QString());
        return;
    }
    // The id is written only when the employer has an entry for this state, that entry's id is not
    // empty, and the field is still blank.
    const auto id = stateIds.of(state);
    // An id already typed is never overwritten.
    if (id && !id->stateId.isEmpty() && text(row, idField).trimmed().isEmpty())
        setText(row, idField, id->stateId);
}

bool TW2cRules::corrects(Money previous, Money correct)
{
    return previous.wholeCents() != correct.wholeCents();
}

bool TW2cRules::corrects(const QString& previous, const QString& correct)
{
    // " abc" and "ABC" agree, so they count as no correction.
    return previous.trimmed().compare(correct.trimmed(), Qt::CaseInsensitive) != 0;
}

bool TW2cRules::corrects(bool previous, bool correct)
{
    return previous != correct;
}

bool TW2cRules::boxCorrects(Table& row, const QString& field)
{
    const Field& previous = row.fieldByName(QLatin1Char('P') + field);
    const Field& correct = row.fieldByName(QLatin1Char('C') + field);
    // The type of the previous field chooses the comparison, and the correct field is read the
    // same way. Any type other than currency or boolean is compared as text.
    switch (previous.type()) {
    case FieldType::Currency:
        return corrects(previous.asMoney(), correct.asMoney());
    case FieldType::Boolean:
        return corrects(previous.asBool(), correct.asBool());
    default:
        return corrects(previous.asString(), correct.asString());
    }
}

bool TW2cRules::box12SlotCorrects(Table& row, int slot)
{
    // The amount is compared only when the codes agree.
    return boxCorrects(row, QStringLiteral("B12Code%1").arg(slot)) ||
           boxCorrects(row, QStringLiteral("B12Amt%1").arg(slot));
}

bool TW2cRules::stateLineCorrects(Table& row, int slot)
{
    const QStringList fields = stateLine(slot);
    // Stops at the first of the seven fields that differs.
    return std::any_of(fields.begin(), fields.end(),
                       [&row](const QString& field) { return boxCorrects(row, field); });
}

Money TW2cRules::previousBox12Amount(Table& row, const QString& code)
{
    // The side letter makes the names "PB12Code1" to "PB12Amt4".
    return box12Amount(row, QStringLiteral("P"), code);
}

Money TW2cRules::correctBox12Amount(Table& row, const QString& code)
{
    return box12Amount(row, QStringLiteral("C"), code);
}

bool TW2cRules::jurisdictionDiffers(const QString& mmrefTaxCode, const QString& code)
{
    // Only the first character of the tax code is used. With an empty code, a blank tax code or
    // one starting outside "GNPSV" differs, while "S..." does not. Otherwise that single character
    // is compared with the whole code, so a code of two or more characters always differs.
    const QString first = mmrefTaxCode.left(1);
    if (code.isEmpty())
        return first.isEmpty() || !QStringLiteral("GNPSV").contains(first);
    return first != code;
}
