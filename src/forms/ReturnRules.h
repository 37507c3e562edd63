#pragma once

#include "FormDescriptor.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <vector>

class Table;
class QRandomGenerator;

// The address and TIN type that a new return repeats from the last one saved. The 1099 types
// keep a foreign address in Street3; the W-2 in fields of its own.
struct TLastAddress
{
    QString city, state, zip, zipExt, street3, tinType;
    QString street; // repeated only where the type says so for the client
    bool foreign = false;
    QString foreignState, foreignPostalCode, countryCode;

    // The dates of the last return saved (an invalid date where it had none), of the fields
    // whose new returns start with the last saved date.
    QMap<QString, QDate> savedDates;
    // The values of the fields a new return repeats from the last one saved ("1" or empty for a
    // flag).
    QMap<QString, QString> savedValues;
};

// The record rules of a return of any type, over its table row: what a new return starts with
// and what must hold before it is saved. The entry window shows a refusal and focuses the
// control of its field.
class TReturnRules
{
public:
    explicit TReturnRules(const TFormDescriptor& descriptor) : m_descriptor(descriptor) {}

    // A new return of the client: a fresh TIN-matching id, not void, corrected or printed,
    // summarised on Form 1096 and filed electronically, domestic, the last TIN type (SSN when
    // none), the type's own flags false and amounts 0; with repeat, the last city, state and
    // ZIP code; then the type's own defaults, which see the context.
    void insertDefaults(Table& row, const QString& clientId, const TLastAddress& last, bool repeat,
                        const TRuleContext& context = {}) const;
    // What every new return starts with: the client's id, a fresh TIN-matching id, not void or
    // printed, summarised on the transmittal and filed electronically, domestic, the type's own
    // flags false and amounts 0.
    void commonDefaults(Table& row, const QString& clientId) const;
    // What the next new return repeats after this one was saved: a foreign return leaves the
    // domestic city line as it was. A W-2 or W-2c row changes nothing.
    static TLastAddress lastAddressAfter(Table& row, TLastAddress last);
    // Who saved the return and when (a new one also as its creation); the user name is cut to
    // its field's 15 characters.
    static void stamp(Table& row, const QString& user, const QDateTime& now);
    // Tidies what was typed: the delivery point takes two digits.
    static void normalise(Table& row);
    // The checks of a save, the first that fails: a correcting client's return is a G or C
    // correction; the fields required before the TIN (a date box, for a correcting client
    // too); a TIN unless its type is "N/A", and none with "N/A"; nine digits for an SSN
    // or EIN; the type's required fields (not for a correcting client, the state not abroad);
    // the type's check-box groups, its ordered limits, its counts within their ranges and its
    // codes of their grammars, and its own rule.
    RuleResult check(Table& row, const TRuleContext& context) const;
    // The same where the rules read nothing of the client but its correction flag.
    RuleResult check(Table& row, bool clientFilesCorrections) const
    {
        TRuleContext context;
        context.correctsReturns = clientFilesCorrections;
        return check(row, context);
    }
    // A TIN of an SSN or EIN is nine digits (an empty one is the caller's to judge).
    static RuleResult checkTinDigits(Table& row);
    // The type's required fields, in order (a foreign address needs no state).
    RuleResult checkRequired(Table& row) const;

    // The dates a new return starts with: the first or last day of the tax year, or the date of
    // the last return saved in the window (January 1 of the tax year while it knows none).
    void startDates(Table& row, const TLastAddress& last) const;
    // The dates and the carried fields that the next new return repeats after this one was
    // saved.
    TLastAddress lastDatesAfter(Table& row, TLastAddress last) const;
    // The fields a save requires before the TIN checks, for a correcting client too: the first
    // that is empty (a date field: no date) is refused with its own text.
    RuleResult checkRequiredFirst(Table& row) const;

private:
    const TFormDescriptor& m_descriptor;
};

// A TIN-matching id for a new return: from 1 to 9,999,999, drawn from one generator seeded once
// per run, and unique within the table so that a matching answer names exactly one return.
qint64 NewBulkTinId(Table& table);

// The TIN-matching ids 1 to 9,999,999 taken in a table, one bit each: 1.25 MB however many
// returns the table holds, and a look-up that neither allocates nor rehashes as it fills.
class TBulkTinIdSet
{
public:
    static constexpr qint64 Highest = 9999999;
    TBulkTinIdSet();
    // Takes an id; false when it was taken already. An id outside 1 to 9,999,999 is never drawn,
    // so it takes no place and is never reported as taken.
    bool take(qint64 id);
    bool taken(qint64 id) const;
    // The memory the set holds, the same from the first id to the last.
    qsizetype bytes() const { return qsizetype(m_words.size() * sizeof(quint64)); }

private:
    std::vector<quint64> m_words;
};

// The TIN-matching ids of a table read once, for a run that adds many returns inside one
// transaction (a text import): while it lives, NewBulkTinId draws for that cursor against the
// ids read and drawn instead of asking the table for each return. The transaction keeps other
// stations from adding returns meanwhile. A table without the field draws none.
class TBulkTinIdBatch
{
public:
    explicit TBulkTinIdBatch(Table& table);
    ~TBulkTinIdBatch();
    TBulkTinIdBatch(const TBulkTinIdBatch&) = delete;
    TBulkTinIdBatch& operator=(const TBulkTinIdBatch&) = delete;

private:
    friend qint64 NewBulkTinId(Table& table);
    Table& m_table;
    TBulkTinIdSet m_used;
    TBulkTinIdBatch* m_outer;
};
// The one random generator of the returns (bulk TIN ids, account numbers), seeded once per
// process so that two draws in one second do not repeat each other.
QRandomGenerator& ProcessRandom();
