#include "ReturnIrsImport.h"

#include "IrsFileWriter.h"
#include "IrsRecordLayouts.h"
#include "core/TextFields.h"
#include "db/Field.h"
#include "db/Table.h"

#include <QByteArrayView>
#include <QDate>
#include <QIODevice>
#include <optional>
#include <utility>

namespace {

constexpr int RecordLength = 750;
constexpr int ShortestRecord = 28;
const QString kTaxYear = QStringLiteral("2010");
const QString kPriorYear = QStringLiteral("2009");

QString positions(const QString& record, int from, int to)
{
    return MidOrBlanks(record, from, to - from + 1);
}

QString trimmed(const QString& record, int from, int to)
{
    return TrimText(positions(record, from, to));
}

bool isDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

// The certified date of the file, YYYYMMDD; an invalid one is null.
QDate dateOf(const QString& text)
{
    if (text.size() != 8 || !isDigits(text))
        return {};
    return QDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
}

bool inPaymentYear(const QString& record)
{
    const QString year = positions(record, 2, 5);
    return year == kTaxYear || year == kPriorYear;
}

bool readNow(const TIrsImportPosition& position, const QString& record, bool includeAmounts,
             bool foreign)
{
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
    return false;
}

bool isForeign(const QString& record)
{
    return positions(record, 247, 247) == QLatin1String("1");
}

using Rule = TIrsImportPosition::Rule;

// How the import reads an own position of the payee layout back; nothing for the joined fields
// (they do not split again) and for the numbers the writer may leave blank (a coded number
// outside its range, the shares when there are none), which a count would refuse.
std::optional<Rule> ruleOf(const MagField& own, const TFormDescriptor& descriptor)
{
    switch (own.put) {
    case MagPut::Text:
    case MagPut::TextRight:
        return Rule::Text;
    case MagPut::Code: {
        // A text code (a distribution code) reads back as text; a coded number (a percentage)
        // is left as the writer may have left it blank.
        const TFormField* row = descriptor.field(QString::fromLatin1(own.source));
        if (!row || row->kind == TFormField::Kind::Text)
            return Rule::Text;
        break;
    }
    case MagPut::Flag:
    case MagPut::FlagElse:
        return Rule::Flag;
    case MagPut::Date:
        return Rule::Date;
    case MagPut::Count:
        return Rule::Count;
    case MagPut::Joined:
    case MagPut::JoinedRaw:
    case MagPut::Decimal:
        break;
    }
    return std::nullopt;
}

TIrsImportPosition::Address addressOf(MagWhen when)
{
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
    std::vector<TIrsImportPosition> positions;
    const TMagLayout* layout = MagLayoutOfFormType(descriptor.formType);
    if (!layout)
        return positions;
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
        p.field = QString::fromLatin1(own.source);
        p.when = whenOf(p.field, TIrsReadWhen::Always);
        p.address = addressOf(own.when);
        const int width = own.readWidth > 0 ? own.readWidth : own.width;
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
        if (*rule == Rule::Text && own.readAsItStands)
            p.rule = Rule::AsItStands;
        positions.push_back(p);
        if (own.readRest) {
            p.field = QString::fromLatin1(own.readRest);
            p.from = own.position + width;
            p.to = own.position + own.width - 1;
            positions.push_back(p);
        }
    }

    const std::pair<int, const char*> taxes[] = {{MagStateTaxAt, layout->stateTax},
                                                 {MagLocalTaxAt, layout->localTax}};
    for (const auto& [at, field] : taxes) {
        // A tax that adds several fields is not read back.
        if (!layout->stateLocalTax || !field || QByteArrayView(field).contains('+'))
            continue;
        const QString name = QString::fromLatin1(field);
        positions.push_back({.rule = Rule::Amount,
                             .from = at,
                             .to = at + MagAmountWidth - 1,
                             .field = name,
                             .when = whenOf(name, amountsWhen)});
    }

    for (const TIrsAmount& amount : layout->amounts) {
        // An amount that repeats a field under another code is read at its own code only.
        if (!amount.onlyWhen.isEmpty())
            continue;
        const int at = MagFirstAmountAt + MagAmountWidth * AmountIndex(amount.code);
        positions.push_back({.rule = Rule::Amount,
                             .from = at,
                             .to = at + MagAmountWidth - 1,
                             .field = amount.field,
                             .when = whenOf(amount.field, amountsWhen)});
    }
    return positions;
}

bool TIrsRecordReader::fill()
{
    if (m_at < m_buffer.size())
        return true;
    m_buffer = m_file.read(64 * 1024);
    m_at = 0;
    return !m_buffer.isEmpty();
}

bool TIrsRecordReader::next(QByteArray& record)
{
    record.clear();
    while (record.size() < RecordLength && fill()) {
        const char ch = m_buffer.at(m_at++);
        record.append(ch);
        if (ch == '\n' && record.size() > 2 && record.at(record.size() - 2) == '\r')
            break;
    }
    if (record.isEmpty())
        return false;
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
    if (positions(text, 12, 20) != clientTin)
        return false;
    const QString year = positions(text, 2, 5);
    const QString code = m_descriptor.returnTypeCode;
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
    for (const TIrsImportPosition& position : m_positions) {
        // Only counts and dates can fail to convert; the other rules take any text.
        if ((position.rule != Rule::Count && position.rule != Rule::Date) ||
            !readNow(position, record, includeAmounts, foreign))
            continue;
        const QString value = trimmed(record, position.from, position.to);
        const QString& field = position.field;
        if (position.rule == Rule::Count) {
            bool whole = false;
            value.toInt(&whole);
            if (!whole)
                throw EIrsImportRefused(
                    QStringLiteral("'%1' is not a valid integer value for %2").arg(value, field),
                    number);
        } else if (!value.isEmpty() && !dateOf(value).isValid()) {
            throw EIrsImportRefused(
                QStringLiteral("'%1' is not a valid date for %2").arg(value, field), number);
        }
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
    if (tin.trimmed().isEmpty())
        text("TINType", QStringLiteral("N/A"));
    text("Name1", trimmed(record, 248, 287));
    text("Name2", trimmed(record, 288, 327));
    text("NameControl", trimmed(record, 7, 10));
    text("Street", trimmed(record, 368, 407));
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
            target.setAsMoney(CentsFieldToMoney(record, position.from, 12));
            break;
        case TIrsImportPosition::Rule::Count:
            target.setAsInteger(trimmed(record, position.from, position.to).toInt());
            break;
        case TIrsImportPosition::Rule::Date: {
            const QString value = trimmed(record, position.from, position.to);
            if (!value.isEmpty())
                target.setAsDate(dateOf(value));
            break;
        }
        }
    }
    if (options.includeAmounts && m_descriptor.irsImport && m_descriptor.irsImport->afterAmounts)
        m_descriptor.irsImport->afterAmounts(row);
}

int TReturnIrsImport::import(QIODevice& file, Table& table, const TIrsImportOptions& options) const
{
    const qint64 start = file.pos();
    // Every taken record is checked before the first is written.
    forEachTaken(file, options.clientTin,
                 [&](const QByteArray& record, int number, bool payer, bool matching) {
                     if (!payer && matching)
                         check(QString::fromLatin1(record), number, options.includeAmounts);
                 });
    file.seek(start);
    int written = 0;
    forEachTaken(file, options.clientTin,
                 [&](const QByteArray& bytes, int, bool payer, bool matching) {
                     if (payer || !matching)
                         return;
                     QString record = QString::fromLatin1(bytes);
                     if (record.endsWith(QLatin1String("\r\n")))
                         record.chop(2);
                     record = BlankPadRight(RecordLength, record);
                     table.append();
                     if (options.newReturn)
                         options.newReturn(table);
                     write(record, table, options);
                     table.post();
                     ++written;
                     if (options.progress)
                         options.progress(written);
                 });
    return written;
}
