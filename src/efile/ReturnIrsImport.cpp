/*
 * Reads the payee (B) records of an IRS information-return file into new rows of one form type.
 * IrsImportPositions turns the type's payee layout, its state and local tax fields and its amount
 * codes into positions, each with a conversion rule, and TReturnIrsImport keeps that list. Every
 * pass walks the file through forEachTaken, which remembers whether the last payer (A) record
 * matched the client's TIN and the type's code, and tags each later B record with that answer.
 * import first runs check on every tagged record. It then seeks back, and writeAll appends, fills,
 * validates and posts one row per record inside a transaction, undoing its own transaction on any
 * refusal.
 */
#include "ReturnIrsImport.h"

#include "IrsFileWriter.h"
#include "IrsRecordLayouts.h"
#include "core/TextFields.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Table.h"
#include "forms/CodeGrammar.h"
#include "forms/DateFacts.h"
#include "forms/FieldKinds.h"
#include "forms/MarkGroup.h"

#include <QByteArrayView>
#include <QDate>
#include <QIODevice>
#include <optional>
#include <utility>

namespace {

// Each record is padded with blanks to this width before write reads it, and the reader cuts a
// record off at this length when no CR LF comes first.
constexpr int RecordLength = 750;
// Every pass skips a record shorter than this before its first character is looked at, so it is
// neither a payer nor a payee.
constexpr int ShortestRecord = 28;
// These are the only payment years a record may carry at positions 2-5. payerMatches reads the
// type code at a different place for each year, and WithAmountsInYear positions are read only
// under one of them.
const QString kTaxYear = QStringLiteral("2010");
const QString kPriorYear = QStringLiteral("2009");

// Positions are 1-based and both ends are included. For example, positions(r, 2, 5) asks for 5 - 2
// + 1 = 4 characters starting at the second.
QString positions(const QString& record, int from, int to)
{
    return MidOrBlanks(record, from, to - from + 1);
}

QString trimmed(const QString& record, int from, int to)
{
    return TrimText(positions(record, from, to));
}

// A date of the file, YYYYMMDD: its day, or an invalid date for a blank or the zero date of
// older files (`blank` set) and for a text that is no date.
QDate fileDate(const QString& trimmedText, bool& blank)
{
    const QDate date = ReadFileDate(trimmedText);
    // blank is set only for an empty text or for a parsed date that IsNoDate accepts. A text that
    // does not parse leaves blank false and returns an invalid date, which conversionRefusal turns
    // into a refusal.
    blank = trimmedText.isEmpty() || (date.isValid() && IsNoDate(date));
    return blank ? QDate() : date;
}

// Any year other than these two makes WithAmountsInYear positions skip the record, even when
// amounts are included.
bool inPaymentYear(const QString& record)
{
    const QString year = positions(record, 2, 5);
    return year == kTaxYear || year == kPriorYear;
}

bool readNow(const TIrsImportPosition& position, const QString& record, bool includeAmounts,
             bool foreign)
{
    // Any matches both sides. A Domestic position is skipped for a foreign payee, and a Foreign
    // position is skipped for a domestic one.
    if (position.address == TIrsImportPosition::Address::Domestic && foreign)
        return false;
    if (position.address == TIrsImportPosition::Address::Foreign && !foreign)
        return false;
    switch (position.when) {
    case TIrsImportPosition::When::Always:
        return true;
    case TIrsImportPosition::When::WithAmounts:
        return includeAmounts;
    case TIrsImportPosition::When::WithAmountsInYear:
        return includeAmounts && inPaymentYear(record);
    }
    // This is reached only for a When value outside the three cases above.
    return false;
}

bool isForeign(const QString& record)
{
    // Only a "1" at position 247 marks a foreign payee. A blank or any other character counts as
    // domestic, which picks the City/State/Zip layout in write.
    return positions(record, 247, 247) == QLatin1String("1");
}

using Rule = TIrsImportPosition::Rule;

// How the import reads an own position of the payee layout back; nothing for the joined fields,
// which do not split again, unless the layout says where their first field ends. A text whose
// row has a grammar reads as a code of it.
std::optional<Rule> ruleOf(const MagField& own, const TFormDescriptor& descriptor)
{
    const TFormField* row = descriptor.field(QString::fromLatin1(own.source));
    const bool coded = row && row->grammar;
    // For example, a Code put on a row that is not text becomes CodedNumber. The same put on a
    // text row with a grammar becomes Code, and without a grammar it becomes Text.
    switch (own.put) {
    case MagPut::Text:
    case MagPut::TextRight:
        return coded ? Rule::Code : Rule::Text;
    case MagPut::Code:
        // A coded number (a percentage) goes to its number field; the writer leaves it blank
        // where the file has no place for it.
        if (row && row->kind != TFormField::Kind::Text)
            return Rule::CodedNumber;
        return coded ? Rule::Code : Rule::Text;
    case MagPut::Flag:
    case MagPut::FlagElse:
        return Rule::Flag;
    case MagPut::Date:
        return Rule::Date;
    case MagPut::Count:
        return Rule::Count;
    case MagPut::Decimal:
        return Rule::Decimal;
    case MagPut::Joined:
    case MagPut::JoinedRaw:
        // A joined field reads back only when readWidth gives the width of its first part.
        // IrsImportPositions then reads that part, and readRest, when set, names the field for the
        // remainder.
        if (own.readWidth > 0)
            return Rule::Text;
        break;
    }
    return std::nullopt;
}

// What the field's row says of a position read into it. The writer files a date blank unless
// the save requires it, so only a date the save requires refuses the file without one; any
// other blank date is read back blank.
void takeRowFacts(TIrsImportPosition& position, const TFormDescriptor& descriptor)
{
    const TFormField* row = descriptor.field(position.field);
    // Without a row, the caption falls back to the field name, a blank date is allowed and
    // notNumberZero stays off. Any requiredFirst entry makes a blank date refuse the file.
    position.caption = row && !row->caption.isEmpty() ? row->caption : position.field;
    position.blankAllowed = !row || row->requiredFirst.isEmpty();
    position.notNumberZero = row && row->irsNotNumberZero;
}

// Why the positions do not convert for the rule; none when they do. A code's grammar, a count's
// range and the marks are the return's to check once it is filled.
std::optional<QString> conversionRefusal(const TIrsImportPosition& position, const QString& value)
{
    const QString& name = position.caption;
    switch (position.rule) {
    case Rule::Count:
    case Rule::CodedNumber: {
        qint64 count = 0;
        // A Count passes when it parses, or when notNumberZero lets write read it as 0. A blank
        // CodedNumber also passes, and write then leaves the insert default.
        if ((position.rule == Rule::CodedNumber && value.isEmpty()) || ReadCount(value, count) ||
            position.notNumberZero)
            return std::nullopt;
        return QStringLiteral("'%1' is not a valid integer value for %2").arg(value, name);
    }
    case Rule::Decimal: {
        double number = 0;
        // A blank decimal passes, and write then leaves the field untouched.
        if (value.isEmpty() || ReadDecimal(value, number))
            return std::nullopt;
        return QStringLiteral("'%1' is not a valid number for %2").arg(value, name);
    }
    case Rule::Date: {
        bool blank = false;
        // A date passes when it parses, or when it is blank and the row allows a blank.
        if (fileDate(value, blank).isValid() || (blank && position.blankAllowed))
            return std::nullopt;
        return QStringLiteral("'%1' is not a valid date for %2").arg(value, name);
    }
    // These rules never refuse here. A Code's grammar is checked later by CheckFieldKinds, once
    // the row is filled.
    case Rule::Text:
    case Rule::AsItStands:
    case Rule::Flag:
    case Rule::Amount:
    case Rule::Code:
        break;
    }
    return std::nullopt;
}

TIrsImportPosition::Address addressOf(MagWhen when)
{
    // Only the two payee address sides restrict a position; Always reads for either address.
    switch (when) {
    case MagWhen::PayeeDomestic:
        return TIrsImportPosition::Address::Domestic;
    case MagWhen::PayeeForeign:
        return TIrsImportPosition::Address::Foreign;
    case MagWhen::Always:
        break;
    }
    return TIrsImportPosition::Address::Any;
}

} // namespace

std::vector<TIrsImportPosition> IrsImportPositions(const TFormDescriptor& descriptor)
{
    // Positions come out in this order: own fields (each readRest tail right after its first
    // part), then state and local tax, then amounts in layout order. check and write follow the
    // same order, so when two positions name one field, the later one's value stays.
    std::vector<TIrsImportPosition> positions;
    const TMagLayout* layout = MagLayoutOfFormType(descriptor.formType);
    if (!layout)
        return positions;
    // This is the fallback When for tax and amount positions only; own positions fall back to
    // Always instead.
    const TIrsReadWhen amountsWhen =
        descriptor.irsImport ? descriptor.irsImport->amounts : TIrsImport{}.amounts;
    const auto whenOf = [&](const QString& field, TIrsReadWhen otherwise) {
        const TFormField* row = descriptor.field(field);
        return row && row->irsWhen ? *row->irsWhen : otherwise;
    };

    for (const MagField& own : layout->fields) {
        const std::optional<Rule> rule = ruleOf(own, descriptor);
        if (!rule)
            continue;
        TIrsImportPosition p{.rule = *rule, .from = own.position};
        // A joined field reads back into the first of its fields.
        p.field = QString::fromLatin1(own.source).section(QLatin1Char('|'), 0, 0);
        takeRowFacts(p, descriptor);
        p.when = whenOf(p.field, TIrsReadWhen::Always);
        p.address = addressOf(own.when);
        // When readWidth is set, it is the part of a joined field that holds the first field;
        // otherwise the whole width is read.
        const int width = own.readWidth > 0 ? own.readWidth : own.width;
        // A Flag spans one position. A Date spans eight (YYYYMMDD), so from 100 gives to 107.
        // Anything else spans from + width - 1, so from 100 with width 40 gives 100..139.
        switch (*rule) {
        case Rule::Flag:
            p.to = p.from;
            p.mark = own.mark;
            break;
        case Rule::Date:
            p.to = p.from + 7;
            break;
        default:
            p.to = p.from + width - 1;
            break;
        }
        // Only plain Text turns into AsItStands; a coded text keeps Code, so the grammar still
        // normalises it.
        if (*rule == Rule::Text && own.readAsItStands)
            p.rule = Rule::AsItStands;
        positions.push_back(p);
        // The tail copy keeps the rule, When and address of the first part but takes its own row
        // facts. For example, position 100, width 40 and readWidth 15 give a first part at
        // 100..114 and a rest at 115..139.
        if (own.readRest) {
            p.field = QString::fromLatin1(own.readRest);
            takeRowFacts(p, descriptor);
            p.from = own.position + width;
            p.to = own.position + own.width - 1;
            positions.push_back(p);
        }
    }

    // A tax that adds several fields is read back into the one its layout names, or not at all.
    const auto readInto = [](const char* written, const char* into) {
        // A tax written as the sum of several fields ('+' in its source) is read into its readInto
        // field. When that field is null, the tax position is skipped below.
        return written && QByteArrayView(written).contains('+') ? into : written;
    };
    const std::pair<int, const char*> taxes[] = {
        {MagStateTaxAt, readInto(layout->stateTax, layout->stateTaxReadInto)},
        {MagLocalTaxAt, readInto(layout->localTax, layout->localTaxReadInto)}};
    for (const auto& [at, field] : taxes) {
        // Neither tax is read when the layout carries no state or local tax at all.
        if (!layout->stateLocalTax || !field)
            continue;
        const QString name = QString::fromLatin1(field);
        positions.push_back({.rule = Rule::Amount,
                             .from = at,
                             .to = at + MagAmountWidth - 1,
                             .field = name,
                             .when = whenOf(name, amountsWhen),
                             .caption = name});
    }

    for (const TIrsAmount& amount : layout->amounts) {
        // An amount that repeats a field under another code is read at its own code only.
        if (!amount.onlyWhen.isEmpty())
            continue;
        // Amounts sit in code order, one amount width each. A code with AmountIndex 2 starts at
        // MagFirstAmountAt + 2 * MagAmountWidth.
        const int at = MagFirstAmountAt + MagAmountWidth * AmountIndex(amount.code);
        positions.push_back({.rule = Rule::Amount,
                             .from = at,
                             .to = at + MagAmountWidth - 1,
                             .field = amount.field,
                             .when = whenOf(amount.field, amountsWhen),
                             .caption = amount.field});
    }
    return positions;
}

bool TIrsRecordReader::fill()
{
    // The buffer is refilled only once it is used up. An empty read, at the end of the file or
    // from a failed read, ends the records.
    if (m_at < m_buffer.size())
        return true;
    m_buffer = m_file.read(64 * 1024);
    m_at = 0;
    return !m_buffer.isEmpty();
}

bool TIrsRecordReader::next(QByteArray& record)
{
    record.clear();
    // A CR LF ends the record only once it holds more than two characters, and the CR LF stays in
    // the record. A bare "\r\n" therefore runs into the next record. A file with no line ends is
    // cut every 750 characters.
    while (record.size() < RecordLength && fill()) {
        const char ch = m_buffer.at(m_at++);
        record.append(ch);
        if (ch == '\n' && record.size() > 2 && record.at(record.size() - 2) == '\r')
            break;
    }
    if (record.isEmpty())
        return false;
    // Every record counts, short ones that are skipped later included, so a refusal names the
    // record's place in the file.
    ++m_number;
    return true;
}

TReturnIrsImport::TReturnIrsImport(const TFormDescriptor& descriptor)
    : m_descriptor(descriptor), m_positions(IrsImportPositions(descriptor))
{
}

bool TReturnIrsImport::payerMatches(const QByteArray& record, const QString& clientTin) const
{
    const QString text = QString::fromLatin1(record);
    // The TIN at 12-20 is compared untrimmed, so the stored TIN must have exactly this
    // nine-character form.
    if (positions(text, 12, 20) != clientTin)
        return false;
    const QString year = positions(text, 2, 5);
    const QString code = m_descriptor.returnTypeCode;
    // A 2009 record holds the code in the single position 27. A 2010 record trims 26-27, so " A"
    // reads as "A". Any other year never matches.
    if (year == kPriorYear)
        return positions(text, 27, 27) == code;
    if (year == kTaxYear)
        return trimmed(text, 26, 27) == code;
    return false;
}

template <typename Taken>
void TReturnIrsImport::forEachTaken(QIODevice& file, const QString& clientTin, Taken taken) const
{
    TIrsRecordReader reader(file);
    QByteArray record;
    // matching carries from the last A record to the B records after it. A record of another kind
    // is passed false without resetting it, and any B record before the first A gets false.
    bool matching = false;
    while (reader.next(record)) {
        if (record.size() < ShortestRecord)
            continue;
        if (record.at(0) == 'A') {
            matching = payerMatches(record, clientTin);
            taken(record, reader.number(), true, matching);
        } else if (record.at(0) == 'B') {
            taken(record, reader.number(), false, matching);
        } else {
            taken(record, reader.number(), false, false);
        }
    }
}

TIrsImportScan TReturnIrsImport::scan(QIODevice& file, const TIrsImportOptions& options) const
{
    TIrsImportScan scan;
    int records = 0;
    forEachTaken(file, options.clientTin, [&](const QByteArray&, int, bool payer, bool matching) {
        // progress runs for every record long enough to be taken, whether or not it matches.
        if (options.progress)
            options.progress(++records);
        if (matching)
            ++(payer ? scan.payers : scan.payees);
    });
    return scan;
}

void TReturnIrsImport::check(const QString& record, int number, bool includeAmounts) const
{
    const bool foreign = isForeign(record);
    // This uses the same readNow test as write, so only the positions write will read can refuse
    // the file.
    for (const TIrsImportPosition& position : m_positions) {
        if (!readNow(position, record, includeAmounts, foreign))
            continue;
        if (const std::optional<QString> refusal =
                conversionRefusal(position, trimmed(record, position.from, position.to)))
            throw EIrsImportRefused(*refusal, number);
    }
}

void TReturnIrsImport::write(const QString& record, Table& row,
                             const TIrsImportOptions& options) const
{
    const auto text = [&](const char* field, const QString& value) {
        row.fieldByName(QString::fromLatin1(field)).setAsString(value);
    };
    // The payee block: the foreign flag first, it decides the address layout.
    const bool foreign = isForeign(record);
    row.fieldByName(QStringLiteral("Foreign")).setAsBool(foreign);
    const QString type = positions(record, 11, 11);
    if (type == QLatin1String("1"))
        text("TINType", QStringLiteral("EIN"));
    else if (type == QLatin1String("2"))
        text("TINType", QStringLiteral("SSN"));
    const QString tin = positions(record, 12, 20);
    text("TIN", tin);
    // A blank TIN replaces whatever TIN type position 11 gave with "N/A".
    if (tin.trimmed().isEmpty())
        text("TINType", QStringLiteral("N/A"));
    text("Name1", trimmed(record, 248, 287));
    text("Name2", trimmed(record, 288, 327));
    text("NameControl", trimmed(record, 7, 10));
    text("Street", trimmed(record, 368, 407));
    // Narrow recipients have no Street2, so positions 408-447 are not read for them.
    if (m_descriptor.recipientShape != TRecipientShape::Narrow)
        text("Street2", trimmed(record, 408, 447));
    if (foreign) {
        text("Street3", trimmed(record, 448, 487));
    } else {
        text("City", trimmed(record, 448, 472));
        text("State", trimmed(record, 488, 489));
        text("Zip", trimmed(record, 490, 494));
        text("ZipExt", trimmed(record, 495, 498));
    }
    if (m_descriptor.hasAccount)
        text("Account", trimmed(record, 21, 40));
    if (m_descriptor.cfsp) {
        const QString program = trimmed(record, 747, 748);
        // The trimmed code only tests for a blank; the untrimmed two characters go to the lookup.
        // An empty state from the lookup leaves CFSP untouched.
        if (!program.isEmpty() && options.stateOfProgramCode) {
            const QString state = options.stateOfProgramCode(positions(record, 747, 748));
            if (!state.isEmpty())
                text("CFSP", state);
        }
    }

    for (const TIrsImportPosition& position : m_positions) {
        if (!readNow(position, record, options.includeAmounts, foreign))
            continue;
        Field& target = row.fieldByName(position.field);
        switch (position.rule) {
        case TIrsImportPosition::Rule::Text:
            target.setAsString(trimmed(record, position.from, position.to));
            break;
        case TIrsImportPosition::Rule::AsItStands:
            target.setAsString(positions(record, position.from, position.to));
            break;
        case TIrsImportPosition::Rule::Flag:
            target.setAsBool(positions(record, position.from, position.from) ==
                             QString(QLatin1Char(position.mark)));
            break;
        case TIrsImportPosition::Rule::Amount:
            // The amount takes twelve positions from from, which matches to because to = from +
            // MagAmountWidth - 1.
            target.setAsMoney(CentsFieldToMoney(record, position.from, 12));
            break;
        case TIrsImportPosition::Rule::Count: {
            // Not a number only where it reads as 0; the first pass refused it otherwise.
            qint64 count = 0;
            if (!ReadCount(trimmed(record, position.from, position.to), count))
                count = 0;
            target.setAsInteger(count);
            break;
        }
        case TIrsImportPosition::Rule::Date: {
            bool blank = false;
            const QDate date = fileDate(trimmed(record, position.from, position.to), blank);
            // A date the writer left blank comes back blank, not as a new return's start.
            if (blank)
                target.clear();
            else
                target.setAsDate(date);
            break;
        }
        case TIrsImportPosition::Rule::Code: {
            const TFormField* row = m_descriptor.field(position.field);
            const QString value = trimmed(record, position.from, position.to);
            target.setAsString(row && row->grammar ? row->grammar->normalised(value) : value);
            break;
        }
        case TIrsImportPosition::Rule::CodedNumber: {
            qint64 number = 0;
            // A blank or unparseable coded number leaves the insert default; check has already
            // refused anything that is not blank.
            if (ReadCount(trimmed(record, position.from, position.to), number))
                target.setAsInteger(number);
            break;
        }
        case TIrsImportPosition::Rule::Decimal: {
            double number = 0;
            if (ReadDecimal(trimmed(record, position.from, position.to), number))
                target.setAsFloat(number);
            break;
        }
        }
    }
    // afterAmounts runs only when amounts were read, after every position, while the row is still
    // being inserted.
    if (options.includeAmounts && m_descriptor.irsImport && m_descriptor.irsImport->afterAmounts)
        m_descriptor.irsImport->afterAmounts(row);
}

int TReturnIrsImport::writeAll(QIODevice& file, Table& table,
                               const TIrsImportOptions& options) const
{
    TRuleContext context = options.context;
    // Only this copy is marked as importing; the caller's context is left as it was.
    context.run = TRuleContext::Run::Importing;
    int written = 0;
    forEachTaken(file, options.clientTin,
                 [&](const QByteArray& bytes, int number, bool payer, bool matching) {
                     // Payer records and B records under a payer that did not match are passed
                     // over.
                     if (payer || !matching)
                         return;
                     QString record = QString::fromLatin1(bytes);
                     // The CR LF is dropped before padding, so it never lands inside a read
                     // position. For example, 600 characters plus CR LF become 600 characters plus
                     // 150 blanks.
                     if (record.endsWith(QLatin1String("\r\n")))
                         record.chop(2);
                     record = BlankPadRight(RecordLength, record);
                     table.append();
                     // Defaults are set before write, so any field the record does not read keeps
                     // its insert default.
                     if (options.newReturn)
                         options.newReturn(table, context);
                     write(record, table, options);
                     // The return keeps to its kinds and its groups as a save holds it.
                     RuleResult refusal = CheckFieldKinds(m_descriptor, table);
                     if (!refusal)
                         refusal = SecondMarkRefused(table, m_descriptor.markGroups);
                     // The row is still being inserted when this throws; import's handler cancels
                     // it.
                     if (refusal)
                         throw EIrsImportRefused(refusal->message, number);
                     table.post();
                     ++written;
                     if (options.progress)
                         options.progress(written);
                 });
    return written;
}

int TReturnIrsImport::import(QIODevice& file, Table& table, const TIrsImportOptions& options) const
{
    // The start is remembered so the writing pass rereads exactly the records the check pass saw.
    const qint64 start = file.pos();
    // Every taken record converts before the first is written.
    forEachTaken(file, options.clientTin,
                 [&](const QByteArray& record, int number, bool payer, bool matching) {
                     if (!payer && matching)
                         check(QString::fromLatin1(record), number, options.includeAmounts);
                 });
    file.seek(start);
    Database& db = table.database();
    // When the caller already has a transaction open, a refusal leaves the rows posted so far to
    // the caller's rollback.
    const bool ownTransaction = !db.inTransaction();
    if (ownTransaction)
        db.startTransaction();
    try {
        const int written = writeAll(file, table, options);
        if (ownTransaction)
            db.commit();
        return written;
    } catch (...) {
        // The return being filled does not outlive the import.
        if (table.state() == TableState::Insert)
            table.cancel();
        if (ownTransaction) {
            db.rollback();
            // After the rollback, the table is refreshed so it no longer shows the rows that were
            // posted and then undone.
            table.refresh();
        }
        throw;
    }
}
