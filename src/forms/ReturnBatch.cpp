/*
 * Builds the SQL that batch commands run over a type's return table: the columns a range can
 * filter on and the range's condition, the flips of the Printed, Summary, Mag and Corrected
 * indicators, and the statements that mark returns Void by amount. Every builder resolves a field
 * through columnOf and the table name through tableNameOf, and both throw EQyError on a miss.
 * Statements carry positional values that RunStatements binds in order inside one transaction.
 * Returns without an account number get one drawn and checked against the table, row by row.
 */
#include "forms/ReturnBatch.h"

#include "core/Exceptions.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"

#include <QRandomGenerator>

namespace {

// A column of the table by the name the caller gives; its name as the definition writes it.
const FieldDef& columnOf(const TableDef& table, const QString& field)
{
    // The lookup uses the name as given; the definition's own spelling is what goes into the
    // statement text.
    const FieldDef* def = table.field(field);
    if (!def)
        throw EQyError(QStringLiteral("The table %1 has no field %2").arg(table.name, field));
    return *def;
}

// Only ASCII letters and digits pass, because the name is written straight into statements rather
// than bound; anything else throws EQyError.
QString tableNameOf(const TableDef& table)
{
    // Table names come from the catalogue: a table code and a client id of letters and digits.
    for (const QChar c : table.name)
        if (!c.isLetterOrNumber() || c.unicode() > 127)
            throw EQyError(QStringLiteral("\"%1\" is not a table name").arg(table.name));
    return table.name;
}

// `account` tells whether the form's range columns offer Account Number before the name.
struct NameCaption
{
    const char* formName;
    const char* caption;
    bool account;
};

// A form name not listed here, and not one of the W2 forms, gets only ID Number from
// RangeFilterColumns.
const NameCaption kNameCaptions[] = {
    {"1098", "Payer/Borrower Name", true},     {"1098-C", "Donor's Name", false},
    {"1098-E", "Borrower's Name", true},       {"1098-T", "Student's Name", true},
    {"1099-A", "Borrower's Name", true},       {"1099-B", "Recipient's Name", true},
    {"1099-C", "Debtor's Name", true},         {"1099-CAP", "Shareholder's Name", true},
    {"1099-DIV", "Recipient's Name", true},    {"1099-G", "Recipient's Name", true},
    {"1099-H", "Recipient's Name", false},     {"1099-INT", "Recipient's Name", true},
    {"1099-LTC", "Policyholder's Name", true}, {"1099-MISC", "Recipient's Name", true},
    {"1099-OID", "Recipient's Name", true},    {"1099-PATR", "Recipient's Name", true},
    {"1099-Q", "Recipient's Name", true},      {"1099-R", "Recipient's Name", true},
    {"1099-S", "Transferor's Name", true},     {"1099-SA", "Recipient's Name", true},
    {"3921", "Employee's Name", true},         {"3922", "Employee's Name", true},
    {"5498", "Participant's Name", true},      {"5498-ESA", "Beneficary's Name", true},
    {"5498-SA", "Participant's Name", true},
};

// A value as the filter writes it: a decimal number without trailing zeros ("600", "1250.5").
QString decimalText(Money value)
{
    // Trailing zeros are cut only after a decimal point. A text of "1250.50" becomes "1250.5" and
    // "600.00" becomes "600", while "600" keeps its zeros.
    QString text = value.toPlainText();
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

QString columnsText(const QStringList& columns)
{
    // This gives one placeholder per column: {"A", "B"} yields "A = ?, B = ?".
    return columns.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?");
}

} // namespace

// --- ranges ------------------------------------------------------------------------------------

QList<TRangeColumn> RangeFilterColumns(const QString& formName)
{
    // ID Number on Counter leads every form's list, including a form this function does not know.
    QList<TRangeColumn> columns{{QStringLiteral("ID Number"), QStringLiteral("Counter")}};
    const auto add = [&columns](const char* caption, const char* field) {
        columns.append({QString::fromLatin1(caption), QString::fromLatin1(field)});
    };
    if (formName == QLatin1String("W2G")) {
        add("Transaction", "Box5");
        add("Winner's Name", "Name1");
        add("Date Won", "Box4");
    } else if (formName == QLatin1String("W2")) {
        add("Control Number", "Control");
        add("Last Name", "LastName");
        add("SSN", "TIN");
        add("City", "City");
        add("State", "State");
        add("Zip Code", "Zip");
        add("Reporting State #1", "State1");
        add("Reporting State #2", "State2");
        add("Reporting Local #1", "Local1");
        add("Reporting Local #2", "Local2");
        // W2 and W2C return here, without the shared payee columns and the descriptor captions
        // below; W2G falls through to them.
        return columns;
    } else if (formName == QLatin1String("W2C")) {
        add("Last Name", "LastName");
        add("SSN", "SSN");
        add("City", "City");
        add("State", "State");
        add("Zip Code", "Zip");
        return columns;
    } else {
        const NameCaption* found = nullptr;
        for (const NameCaption& entry : kNameCaptions)
            if (formName == QLatin1String(entry.formName))
                found = &entry;
        if (!found)
            return columns;
        // Account Number, where the form offers it, comes before the name caption.
        if (found->account)
            add("Account Number", "Account");
        add(found->caption, "Name1");
    }
    add("Taxpayer ID", "TIN");
    add("Name Control", "NameControl");
    add("Apartment Number", "Apartment");
    add("City", "City");
    add("State", "State");
    add("Zip Code", "Zip");
    // Fields that the form's descriptor gives a range caption follow the fixed columns, in the
    // descriptor's order.
    if (const TFormDescriptor* form = FormDescriptorOf(FormTypeOfFormName(formName)))
        for (const TFormField& field : form->fields)
            if (!field.rangeCaption.isEmpty())
                columns.append({field.rangeCaption, field.field});
    return columns;
}

std::optional<QVariant> TReturnRange::single() const
{
    // With both ends set, the range is a single value only when the ends are equal. Otherwise a
    // lone end is the single value, and with neither end set the result is empty.
    if (from && to)
        return *from == *to ? from : std::nullopt;
    return from ? from : to;
}

QString TReturnRange::describe(const QString& caption) const
{
    QString text;
    if (whole())
        text = QStringLiteral("FROM:  BEGINNING OF FILE\r\nTO:  END OF FILE");
    else if (const std::optional<QVariant> value = single())
        text = caption + QStringLiteral(" = ") + value->toString();
    else
        text = QStringLiteral("FILTER = ") + caption + QStringLiteral("\r\n\r\nFROM:  ") +
               from->toString() + QStringLiteral("\r\nTO:  ") + to->toString();
    // An ampersand followed by a blank would mark an accelerator in the message box.
    text.replace(QStringLiteral(" & "), QStringLiteral(" && "));
    // The whole-file text stands alone; any other range gets the heading.
    if (!whole())
        text.prepend(QStringLiteral("The following range has been specified: \r\n\r\n"));
    return text;
}

TSqlPart RangeCondition(const TReturnRange& range, const TableDef& table)
{
    if (range.whole())
        return {};
    // An unknown range field throws before any text is built.
    const FieldDef& def = columnOf(table, range.field);
    QString column = def.name;
    // The value list offers an empty text for a text never typed; it stands for both.
    const auto bound = [&def](const QVariant& value) {
        // This pairs with the COALESCE below. A null bound on a text column becomes '', so a range
        // on a never-typed text matches rows whose column is either NULL or empty.
        return def.type == FieldType::Text && value.isNull() ? QVariant(QString(QLatin1String("")))
                                                             : value;
    };
    if (def.type == FieldType::Text)
        column = QStringLiteral("COALESCE(%1, '')").arg(def.name);
    // A lone end, or two equal ends, tests equality. single() leaves the last case only with both
    // ends set and differing, and those ends become the inclusive bounds.
    if (const std::optional<QVariant> value = range.single())
        return {QStringLiteral(" AND (%1 = ?)").arg(column), {bound(*value)}};
    return {QStringLiteral(" AND (%1 >= ? AND %1 <= ?)").arg(column),
            {bound(*range.from), bound(*range.to)}};
}

// --- indicator commands ------------------------------------------------------------------------

TSqlPart IndicatorStatement(const TableDef& table, TIndicatorCommand command,
                            const TReturnRange& range)
{
    const QString name = tableNameOf(table);
    TSqlPart statement;
    // A flag never written reads as false, in the window as here.
    const auto flip = [&](const char* field, bool value) {
        const QString column = columnOf(table, QString::fromLatin1(field)).name;
        // Each flip sets the flag only on rows that do not already hold the value, with NULL
        // counted as false. Set binds {true, false} and Clear binds {false, true}.
        statement.text =
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE COALESCE(%2, 0) = ?").arg(name, column);
        statement.values = {value, !value};
    };
    switch (command) {
    case TIndicatorCommand::ClearPrinted:
        flip("Printed", false);
        break;
    case TIndicatorCommand::SetPrinted:
        flip("Printed", true);
        break;
    case TIndicatorCommand::Clear1096:
        flip("Summary", false);
        break;
    case TIndicatorCommand::Set1096:
        flip("Summary", true);
        break;
    case TIndicatorCommand::ClearEfile:
        flip("Mag", false);
        break;
    case TIndicatorCommand::SetEfile:
        flip("Mag", true);
        break;
    case TIndicatorCommand::ClearCorrected: {
        const QString g = columnOf(table, QStringLiteral("CorrectedG")).name;
        const QString c = columnOf(table, QStringLiteral("CorrectedC")).name;
        // Both Corrected flags are cleared on every row where either flag is not false. The four
        // false values fill the two SET placeholders and then the two WHERE placeholders.
        statement.text =
            QStringLiteral("UPDATE %1 SET %2 WHERE (COALESCE(%3, 0) <> ? OR COALESCE(%4, 0) <> ?)")
                .arg(name, columnsText({g, c}), g, c);
        statement.values = {false, false, false, false};
        break;
    }
    case TIndicatorCommand::SetCorrectedG:
    case TIndicatorCommand::SetCorrectedC: {
        // Setting one Corrected flag skips rows whose other flag is set, so this command never
        // leaves a return with both.
        const bool g = command == TIndicatorCommand::SetCorrectedG;
        const QString set = columnOf(table, g ? QStringLiteral("CorrectedG") : "CorrectedC").name;
        const QString other = columnOf(table, g ? QStringLiteral("CorrectedC") : "CorrectedG").name;
        statement.text =
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE COALESCE(%3, 0) = ?").arg(name, set, other);
        statement.values = {true, false};
        break;
    }
    }
    // The range's values follow the statement's own, matching the order of the placeholders in the
    // joined text.
    const TSqlPart suffix = RangeCondition(range, table);
    statement.text += suffix.text;
    statement.values += suffix.values;
    return statement;
}

// --- the filter to VOID ------------------------------------------------------------------------

QString FilterOperatorText(TFilterOperator op)
{
    switch (op) {
    case TFilterOperator::Less:
        return QStringLiteral(" < ");
    case TFilterOperator::LessOrEqual:
        return QStringLiteral(" <= ");
    case TFilterOperator::Equal:
        return QStringLiteral(" = ");
    case TFilterOperator::GreaterOrEqual:
        return QStringLiteral(" >= ");
    case TFilterOperator::Greater:
        return QStringLiteral(" > ");
    }
    return QString();
}

QString FilterText(const std::vector<TFilterCondition>& conditions)
{
    // With no conditions, the filter matches no row.
    if (conditions.empty())
        return QStringLiteral("1 = 0");
    QStringList parts;
    for (const TFilterCondition& c : conditions)
        parts << c.field + FilterOperatorText(c.op) + decimalText(c.value);
    return parts.join(QStringLiteral(" AND "));
}

QStringList FilterFields(const TFormDescriptor& descriptor, const TableDef& table)
{
    QStringList fields;
    // Stored currency columns come first, then calculated currency fields that are sums. These are
    // the names VoidFilterStatements can turn into operands.
    for (const FieldDef& field : table.fields)
        if (field.type == FieldType::Currency)
            fields << field.name;
    for (const TCalculatedField& field : descriptor.calculatedFields)
        if (field.type == FieldType::Currency && !field.sumOf.isEmpty())
            fields << field.name;
    return fields;
}

std::vector<TSqlPart> VoidFilterStatements(const TFormDescriptor& descriptor, const TableDef& table,
                                           const TVoidFilter& filter)
{
    const QString name = tableNameOf(table);
    const QString voidColumn = columnOf(table, QStringLiteral("Void")).name;
    std::vector<TSqlPart> statements;
    // The reset clears Void on every voided row of the table, not only on those the filter will
    // mark, and it runs before the marking.
    if (filter.resetVoids)
        statements.push_back(
            {QStringLiteral("UPDATE %1 SET %2 = ? WHERE COALESCE(%2, 0) = ?").arg(name, voidColumn),
             {false, true}});
    // The bound true fills the first placeholder; each condition's value is appended after it, in
    // order.
    TSqlPart mark{QStringLiteral("UPDATE %1 SET %2 = ? WHERE (").arg(name, voidColumn), {true}};
    if (filter.conditions.empty())
        mark.text += QStringLiteral("1 = 0"); // marks nothing
    for (std::size_t i = 0; i < filter.conditions.size(); ++i) {
        const TFilterCondition& c = filter.conditions[i];
        QString operand;
        // A calculated field that matches without regard to case and has parts compares as the sum
        // of its columns, with NULL taken as 0. Parts Box1 and Box2 give "(COALESCE(Box1, 0) +
        // COALESCE(Box2, 0))".
        for (const TCalculatedField& calculated : descriptor.calculatedFields)
            if (calculated.name.compare(c.field, Qt::CaseInsensitive) == 0 &&
                !calculated.sumOf.isEmpty()) {
                QStringList columns;
                for (const QString& part : calculated.sumOf)
                    columns << QStringLiteral("COALESCE(%1, 0)").arg(columnOf(table, part).name);
                operand = QLatin1Char('(') + columns.join(QStringLiteral(" + ")) + QLatin1Char(')');
            }
        // Otherwise the name must be a currency column of the table, or the whole build throws.
        if (operand.isEmpty()) {
            const FieldDef& column = columnOf(table, c.field);
            if (column.type != FieldType::Currency)
                throw EQyError(QStringLiteral("%1 is not a currency field").arg(column.name));
            // An amount never typed compares as 0, as the window shows it.
            operand = QStringLiteral("COALESCE(%1, 0)").arg(column.name);
        }
        if (i > 0)
            mark.text += QStringLiteral(" AND ");
        mark.text += operand + FilterOperatorText(c.op) + QLatin1Char('?');
        // Unlike FilterText, this statement binds each amount instead of writing it into the text.
        mark.values << QVariant::fromValue(c.value);
    }
    mark.text += QLatin1Char(')');
    statements.push_back(mark);
    return statements;
}

void RunStatements(Database& database, const std::vector<TSqlPart>& statements)
{
    // All the statements run in one transaction: the first failure rolls back every earlier one
    // and is rethrown to the caller.
    database.startTransaction();
    try {
        Query query(database);
        for (const TSqlPart& statement : statements) {
            query.prepare(statement.text);
            // Values bind by position, so each part's value list must follow the order of its
            // placeholders.
            for (int i = 0; i < statement.values.size(); ++i)
                query.bindValue(i, statement.values.at(i));
            query.exec();
        }
        database.commit();
    } catch (...) {
        database.rollback();
        throw;
    }
}

// --- account numbers ---------------------------------------------------------------------------

QString AccountNumberOf(const QString& name1, quint32 drawn)
{
    // The drawn number is taken modulo 1000000000 and padded to nine digits after the name's first
    // letter. The name " smith" with 42 gives "S000000042", and an empty name gives the digits
    // alone.
    return name1.trimmed().left(1).toUpper() +
           QStringLiteral("%1").arg(drawn % 1000000000u, 9, 10, QLatin1Char('0'));
}

int AssignAccountNumbers(Table& table, const std::function<void()>& step, const QString& field,
                         const QString& nameField)
{
    const QString name = tableNameOf(table.definition());
    const QString column = columnOf(table.definition(), field).name;
    Query taken(table.database());
    // One prepared lookup serves every draw; it is closed after each read so that it can run
    // again.
    taken.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(name, column));
    const auto isTaken = [&taken](const QString& account) {
        taken.bindValue(0, account);
        taken.exec();
        const bool found = taken.next();
        taken.close();
        return found;
    };
    int numbered = 0;
    for (table.first(); !table.eof(); table.next()) {
        // The step runs for every row walked, skipped or not, so a progress count matches the
        // table's rows.
        if (step)
            step();
        // Rows that already hold a non-blank number, and voided rows, keep what they have.
        if (!table.fieldByName(field).asString().trimmed().isEmpty() ||
            table.fieldByName(QStringLiteral("Void")).asBool())
            continue;
        const QString name1 = table.fieldByName(nameField).asString();
        QString account;
        // The draw repeats for as long as any row of the table holds the number.
        do
            account = AccountNumberOf(name1, ProcessRandom().bounded(1000000000u));
        while (isTaken(account));
        // Each number is posted before the walk moves to the next row.
        table.edit();
        table.fieldByName(field).setAsString(account);
        table.post();
        ++numbered;
    }
    // The count covers only the rows that received a number.
    return numbered;
}
