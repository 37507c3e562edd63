/*
 * Turns the federal W-2 wage file writer into state wage files. Each record build lets the base
 * class fill the record buffer, then runs that state's list of patches, which blank, zero or
 * rewrite fixed ranges of the record or drop it. The patches live in one table keyed by the state
 * code and indexed by record kind, built once on first use; an empty state code, or a state not in
 * the table, leaves every record as the base class built it. The submitter build resets the state
 * count and totals, each kept state record adds to them, and the total and final records read them
 * back. Maryland and Idaho replace their state total record with a reconciliation the user answers
 * through a callback; a cancel, or a file with no state records, closes the file and ends with an
 * error.
 */
#include "SsaStateFileWriter.h"

#include "IrsRecord.h"

#include "core/TextFields.h"
#include "core/UserError.h"

#include <QFileInfo>
#include <QHash>
#include <array>
#include <vector>

namespace {

using Record = TMagW2::Record;
using Patch = std::function<void(TMagW2&)>;
using Value = std::function<QString(const TMagW2&)>;
using AmountOf = std::function<Money(const TMagW2&)>;

// --- the kinds of change -------------------------------------------------------------------

Patch drop()
{
    // Once a record is suppressed, applyStateChanges runs none of the record's later patches, so a
    // drop listed first is the whole change.
    return [](TMagW2& w) { w.SuppressRecord(); };
}

// Both ends are inclusive places in the record, so blanks(5, 9) clears five places.
Patch blanks(int from, int to)
{
    return [=](TMagW2& w) { w.RecordBuffer.fill(from, to, ' '); };
}

Patch zeros(int from, int to)
{
    return [=](TMagW2& w) { w.RecordBuffer.fill(from, to, '0'); };
}

// The value in the range, blank-filled behind it.
Patch text(int from, int to, Value value)
{
    // The range is cleared first so a value shorter than the range leaves none of the base
    // record's characters behind it.
    return [=](TMagW2& w) {
        w.RecordBuffer.fill(from, to, ' ');
        w.RecordBuffer.putFitted(from, to - from + 1, value(w));
    };
}

// The value's letters after zeros filling the range (or before them), blanks typed around them
// left out.
Patch zeroPadded(int from, int to, Value value,
                 TW2Record::ZeroFill zeros = TW2Record::ZeroFill::before)
{
    // Maine's account passes ZeroFill::after so its zeros follow the digits instead of leading
    // them.
    return [=](TMagW2& w) { w.RecordBuffer.putZeroPadded(from, to - from + 1, value(w), zeros); };
}

// The value right-aligned in the range, blank-filled before it.
Patch textRight(int from, int to, Value value)
{
    return [=](TMagW2& w) { w.RecordBuffer.putRight(from, to - from + 1, value(w)); };
}

// The text is fixed when the table is built and read as Latin-1 each time the patch runs.
Patch literal(int from, int to, const char* value)
{
    return text(from, to, [value](const TMagW2&) { return QString::fromLatin1(value); });
}

// An amount of the employee's record in whole cents, zero-filled to the range.
Patch cents(int from, int to, AmountOf amount, const char* box)
{
    return [=](TMagW2& w) { w.putAmount(from, to - from + 1, amount(w), QLatin1String(box)); };
}

// A total of the employer's state records.
Patch total(int from, int to, AmountOf amount, const char* box)
{
    return [=](TMagW2& w) { w.putTotal(from, to - from + 1, amount(w), QLatin1String(box)); };
}

// The count is of the state records kept since the last submitter record, because BuildRA resets
// it.
Patch stateCount(int from, int to)
{
    return [=](TMagW2& w) { w.RecordBuffer.putCount(from, to - from + 1, w.StateRecordCount); };
}

Patch stateWagesTotal(int from, int to)
{
    return total(
        from, to, [](const TMagW2& w) { return w.StateWagesTotal; }, "box 16 total");
}

Patch stateTaxTotal(int from, int to)
{
    return total(
        from, to, [](const TMagW2& w) { return w.StateTaxTotal; }, "box 17 total");
}

// A run at 5 March 2024 gives "20240305", the eight places from 497 to 504.
QString dateText(const QDateTime& at)
{
    return at.date().toString(QStringLiteral("yyyyMMdd"));
}

// The two trailing zeros make eight places: 14:05:09 gives "14050900", filling 505 to 512.
QString timeText(const QDateTime& at)
{
    return at.time().toString(QStringLiteral("HHmmss")) + QStringLiteral("00");
}

// --- the states ----------------------------------------------------------------------------

Value employerEIN = [](const TMagW2& w) { return w.EmployerEIN; };
Value account = [](const TMagW2& w) { return w.StateEmployerAccount; };
AmountOf stateTax = [](const TMagW2& w) { return w.StateTax; };

// Zero and positive amounts both get a blank, so only a negative amount is marked.
QString signedSign(Money amount)
{
    return amount.isNegative() ? QStringLiteral("-") : QStringLiteral(" ");
}

// Used with signedSign so that a figure and its sign sit in separate places: -125.00 is written as
// 125.00 followed by "-".
Money absolute(Money amount)
{
    return amount.isNegative() ? -amount : amount;
}

// A cancelled reconciliation drops the unfinished file. A file of that name from an earlier
// run stays as it was, so only a run that leaves none tells the user not to submit it.
[[noreturn]] void failReconciliationCancelled(TMagW2& w, const char* state)
{
    // Only the base name goes into the messages; the full path is read again after closing to test
    // whether a file remains.
    const QString name = QFileInfo(w.FileName()).fileName();
    w.CloseFile();
    const QString cancelled =
        QStringLiteral("%1 reporting has been canceled at operator's request!\r\n")
            .arg(QLatin1String(state));
    // A file that still exists after CloseFile is an earlier run's. ShowError does not come back
    // here, as the function is noreturn, so the second message is reached only when no file
    // remains.
    if (QFileInfo::exists(w.FileName()))
        ShowError(cancelled + QStringLiteral("No new file was written; %1 is the file of an "
                                             "earlier run, left as it was")
                                  .arg(name));
    ShowError(cancelled + QStringLiteral("Do NOT submit file %1 to %2's Dept. of Revenue")
                              .arg(name, QLatin1String(state)));
}

// Replaces Maryland's state total record with the MW508 reconciliation: the run's figures are
// offered to the callback, and the figures it returns, possibly changed by the user, are what the
// record carries.
void buildMarylandRV(TMagW2& w)
{
    // Fails before the user is asked, since there is nothing to reconcile.
    if (w.StateRecordCount == 0)
        w.failNoStateRecords();
    TMw508Figures given;
    given.year = w.TaxYear;
    given.ein = w.EmployerEIN;
    given.centralRegistration = w.StateEmployerAccount;
    given.w2Count = w.StateRecordCount;
    given.grossPayroll = w.StateWagesTotal;
    // Maryland reconciles state and local withholding as one figure, matching its state records,
    // which carry box 17 plus box 19.
    given.stateLocalWithholding = w.StateTaxTotal + w.LocalTaxTotal;
    given.representativeName = w.EmployerContact;
    // Digits only: a number kept as "(410) 555-0101" would lose its last digits to the
    // parentheses and the blank in the record's ten places.
    given.representativeTelephone = TelephoneDigits(w.EmployerTelephone);
    // A missing callback is treated the same as a cancel.
    const std::optional<TMw508Figures> answer =
        w.Reconciliation.maryland ? w.Reconciliation.maryland(given) : std::nullopt;
    if (!answer)
        failReconciliationCancelled(w, "Maryland");
    const TMw508Figures& f = *answer;
    TW2Record& r = w.RecordBuffer;
    // Now is read once so the date and the time written at the end come from the same instant.
    const QDateTime now = w.Now();
    // putFitted and putZeroPadded take a start place and a width; the same fields as the patches'
    // from/to ranges.
    r.putFitted(3, 2, w.StateFIPS);
    r.putFitted(5, 5, u"MW508");
    r.putFitted(10, 4, f.year);
    r.putFitted(14, 9, f.ein);
    r.putZeroPadded(23, 8, f.centralRegistration);
    r.putFitted(31, 57, w.EmployerName);
    r.putFitted(88, 22, w.EmployerDeliveryAddress);
    r.putFitted(110, 22, w.EmployerCity);
    r.putFitted(132, 2, w.EmployerState);
    r.putFitted(134, 5, w.EmployerZip);
    r.putZeroPadded(139, 4, w.EmployerZipExt);
    r.putCount(143, 6, f.w2Count);
    // Nine amounts of twelve places each run from 149; the last, gross payroll, ends at 256, so
    // the zero fill starting at 257 follows directly.
    const std::pair<Money, const char*> amounts[] = {
        {f.withholdingReported, "Total Withholding Reported"},
        {f.stateLocalWithholding, "Total State & Local Withholding"},
        {f.taxPaid, "Total Withhold Tax Paid"},
        {f.taxExemptCredit, "Total Tax-Exempt Credit"},
        {f.amountDue, "Amount Due"},
        {f.overpayment, "Overpayment"},
        {f.credit, "Amount to apply as credit"},
        {f.refund, "Amount to be refunded"},
        {f.grossPayroll, "Total Gross Payroll"}};
    int position = 149;
    for (const auto& [amount, box] : amounts) {
        w.putTotal(position, 12, amount, QLatin1String(box));
        position += 12;
    }
    r.fill(257, 268, '0');
    r.putFitted(269, 28, f.representativeName);
    r.putFitted(297, 15, f.representativeTitle);
    r.putFitted(312, 8, f.dateSubmitted.toString(QStringLiteral("yyyyMMdd")));
    r.putFitted(320, 10, f.representativeTelephone);
    // The completeness answer becomes a single Y or N.
    r.putChar(330, f.complete ? 'Y' : 'N');
    r.putFitted(497, 8, dateText(now));
    r.putFitted(505, 8, timeText(now));
}

// Replaces Idaho's state total record with its annual reconciliation, in the same ask-then-write
// way as Maryland, with the user's figures written as dollar text.
void buildIdahoRV(TMagW2& w)
{
    if (w.StateRecordCount == 0)
        w.failNoStateRecords();
    TIdahoFigures given;
    given.year = w.TaxYear;
    given.ein = w.EmployerEIN;
    // The account is trimmed before padding, so stray blanks do not count toward the nine places.
    given.account = ZeroPadLeft(9, w.StateEmployerAccount.trimmed());
    given.w2Count = w.StateRecordCount;
    given.wages = w.StateWagesTotal;
    given.withheld = w.StateTaxTotal;
    const std::optional<TIdahoFigures> answer =
        w.Reconciliation.idaho ? w.Reconciliation.idaho(given) : std::nullopt;
    if (!answer)
        failReconciliationCancelled(w, "Idaho");
    const TIdahoFigures& f = *answer;
    // Only a split-monthly filer has the January and calendar-year payment fields written.
    const bool split = f.cycle == IdahoFilingCycle::SplitMonthly;
    TW2Record& r = w.RecordBuffer;
    r.putFitted(3, 9, w.EmployerEIN);
    r.putFitted(12, 4, TIdahoFigures::NameControl(w.EmployerName));
    r.putZeroPadded(16, 9, w.StateEmployerAccount);
    r.putFitted(25, 1, f.FilingCycleCode());
    // With a four-digit year this fills the six places, as "122023" for 2023.
    r.putFitted(26, 6, QStringLiteral("12") + w.TaxYear);
    r.putFitted(32, 11, TIdahoFigures::DollarText(f.wages));
    r.putFitted(43, 11, TIdahoFigures::DollarText(f.withheld));
    r.putFitted(54, 11, TIdahoFigures::DollarText(f.payments));
    if (split) {
        r.putFitted(65, 11, TIdahoFigures::DollarText(f.januaryPayments));
        r.putFitted(76, 11, TIdahoFigures::DollarText(f.calendarYearPayments));
    }
    // The remaining tax due, the total amount due and the total due each take an unsigned figure
    // followed by a one-place sign.
    r.putFitted(87, 11, TIdahoFigures::DollarText(absolute(f.remainingTaxDue)));
    r.putFitted(98, 1, signedSign(f.remainingTaxDue));
    r.putFitted(99, 11, TIdahoFigures::DollarText(f.penaltyOnTaxDue));
    r.putFitted(110, 11, TIdahoFigures::DollarText(f.interestOnTaxDue));
    r.putFitted(121, 11, TIdahoFigures::DollarText(absolute(f.totalAmountDue)));
    r.putFitted(132, 1, signedSign(f.totalAmountDue));
    // The W-2 count appears twice, at 133 and at 148, with a zero field and a zero flag between
    // them.
    r.putCount(133, 7, f.w2Count);
    r.putFitted(140, 7, u"0000000");
    r.putChar(147, '0');
    r.putCount(148, 7, f.w2Count);
    r.putFitted(155, 11, TIdahoFigures::DollarText(f.penaltyForLateFiling));
    r.putFitted(166, 11, TIdahoFigures::DollarText(absolute(f.totalDue)));
    r.putFitted(177, 1, signedSign(f.totalDue));
}

// What each state changes, record by record, in the order applied.
using Changes = std::array<std::vector<Patch>, 9>;

// Appends rather than replaces, so several calls for one state and record accumulate in call
// order; QHash's operator[] creates an empty Changes the first time a state is named.
void add(QHash<QString, Changes>& table, std::initializer_list<const char*> states, Record record,
         std::vector<Patch> patches)
{
    for (const char* state : states) {
        auto& list = table[QLatin1String(state)][std::size_t(record)];
        list.insert(list.end(), patches.begin(), patches.end());
    }
}

// Within a state, the order of the patches here is the order they run, so a later patch can
// overwrite places an earlier one filled.
QHash<QString, Changes> buildStateChanges()
{
    QHash<QString, Changes> t;

    // Submitter record.
    add(t, {"AL", "NC"}, Record::RA, {drop()});
    // Colorado keeps its submitter record but zero-pads the user and resubmission identifiers and
    // zeros two long ranges.
    add(t, {"CO"}, Record::RA,
        {zeroPadded(12, 19, [](const TMagW2& w) { return w.UserId; }),
         zeroPadded(30, 35, [](const TMagW2& w) { return w.ResubId; }), zeros(217, 350),
         zeros(356, 395)});
    add(t, {"CT"}, Record::RA, {blanks(12, 19), blanks(20, 23), blanks(29, 37), blanks(499, 512)});
    add(t, {"IN"}, Record::RA, {blanks(172, 512)});
    add(t, {"LA"}, Record::RA, {blanks(12, 216), blanks(274, 295), blanks(351, 512)});
    add(t, {"MA"}, Record::RA,
        {blanks(12, 28), blanks(30, 37), blanks(351, 395), blanks(499, 512)});
    add(t, {"NY"}, Record::RA,
        {blanks(12, 13), blanks(14, 216), blanks(347, 395), blanks(499, 512)});
    add(t, {"PA"}, Record::RA, {blanks(12, 216), blanks(351, 395), blanks(499, 512)});

    // Employer record.
    add(t, {"AL"}, Record::RE, {drop()});
    add(t, {"CO"}, Record::RE,
        {zeroPadded(27, 30, [](const TMagW2& w) { return w.EstablishmentNumber; }),
         zeroPadded(219, 219, [](const TMagW2& w) { return w.EmploymentCode; }),
         literal(220, 220, "0")});
    add(t, {"CT"}, Record::RE,
        {blanks(7, 7), text(8, 16, employerEIN), blanks(17, 39), blanks(219, 512)});
    add(t, {"IN"}, Record::RE, {blanks(7, 39), blanks(174, 512)});
    add(t, {"LA"}, Record::RE,
        {blanks(7, 7), text(8, 16, employerEIN), blanks(17, 39), blanks(97, 118),
         blanks(174, 512)});
    // Maryland's employer record carries the last state account and the run's date and time;
    // WriteStateTrailer builds it again once the state records have set that account.
    add(t, {"MD"}, Record::RE,
        {literal(26, 26, "0"), blanks(27, 30), blanks(31, 39), blanks(217, 218), blanks(219, 219),
         blanks(220, 220), zeroPadded(222, 229, [](const TMagW2& w) { return w.LastStateAccount; }),
         blanks(230, 496), text(497, 504, [](const TMagW2& w) { return dateText(w.Now()); }),
         text(505, 512, [](const TMagW2& w) { return timeText(w.Now()); })});
    add(t, {"MA"}, Record::RE, {blanks(27, 30), blanks(174, 218), blanks(220, 512)});
    add(t, {"MO", "NC"}, Record::RE, {blanks(7, 7), blanks(17, 39), blanks(174, 512)});
    // New York writes "4" followed by the tax year in 174 to 178, so five places with a four-digit
    // year.
    add(t, {"NY"}, Record::RE,
        {blanks(3, 7), blanks(17, 18), blanks(19, 39), blanks(97, 118),
         text(174, 178, [](const TMagW2& w) { return QStringLiteral("4") + w.TaxYear; }),
         blanks(179, 512)});
    // Pennsylvania ends its employer record with the last state account padded to eight places,
    // again rebuilt by WriteStateTrailer.
    add(t, {"PA"}, Record::RE,
        {blanks(7, 7), blanks(17, 39), blanks(174, 220), blanks(221, 504),
         text(505, 512, [](const TMagW2& w) { return BlankPadRight(8, w.LastStateAccount); })});

    // Employee wage record (a dropped one still counts in the employer totals).
    add(t, {"AL", "CO", "CT", "DE", "LA", "MD", "MA", "NY", "PA", "RI", "VA"}, Record::RW,
        {drop()});
    // North Carolina and West Virginia keep their wage records but blank most amounts in them.
    add(t, {"NC"}, Record::RW, {blanks(62, 187), blanks(210, 512)});
    add(t, {"WV"}, Record::RW, {blanks(143, 187), blanks(210, 512)});

    // Optional records and their totals.
    const std::initializer_list<const char*> noOptional = {"AL", "AR", "CO", "CT", "DE", "LA",
                                                           "MD", "MA", "MS", "NY", "NC", "PA",
                                                           "RI", "SC", "VA", "WV", "WI"};
    // These states take neither the optional record nor its total.
    add(t, noOptional, Record::RO, {drop()});
    add(t, noOptional, Record::RU, {drop()});

    // State record.
    add(t, {"AL"}, Record::RS,
        {blanks(3, 9), blanks(69, 247), zeroPadded(248, 257, account), text(258, 266, employerEIN),
         blanks(267, 273),
         cents(
             298, 307, [](const TMagW2& w) { return w.amount(W2Amount::FederalTax); }, "box 2"),
         blanks(308, 337), zeros(338, 348), blanks(349, 392),
         text(393, 396, [](const TMagW2& w) { return w.TaxYear; }), blanks(397, 512)});
    add(t, {"AR"}, Record::RS,
        {blanks(5, 9), blanks(195, 273), blanks(298, 337), text(338, 346, employerEIN),
         text(413, 432, account)});
    // Arizona writes the employee's numeric state code and the state wages and tax in its own
    // places.
    add(t, {"AZ"}, Record::RS,
        {blanks(5, 9), text(139, 140, [](const TMagW2& w) { return w.EmployeeStateFIPS; }),
         blanks(150, 202),
         cents(
             203, 213, [](const TMagW2& w) { return w.StateWages; }, "box 16 (state wages)"),
         cents(214, 224, stateTax, "box 17 (state income tax)"), blanks(225, 247),
         [](TMagW2& w) {
             // Only a trimmed account of seven characters or fewer gets "000" in 255 to 257; a
             // longer account keeps what the base record has there.
             if (w.StateEmployerAccount.trimmed().size() <= 7)
                 w.RecordBuffer.putFitted(255, 3, u"000");
         },
         blanks(258, 512)});
    // Colorado writes the state tax rounded to whole dollars but still in cents: 123.50 becomes
    // 124 dollars, written as "00000012400" in the eleven places.
    add(t, {"CO"}, Record::RS,
        {zeros(5, 9), zeros(195, 242),
         cents(
             287, 297,
             [](const TMagW2& w) { return Money::fromDollars(WholeDollarsHalfUp(w.StateTax)); },
             "box 17 (state income tax)"),
         zeros(298, 308), zeros(331, 487)});
    add(t, {"CT", "DE", "MN", "UT", "VA", "WI"}, Record::RS,
        {blanks(5, 9), blanks(195, 247), blanks(298, 512)});
    add(t, {"MA"}, Record::RS, {blanks(5, 9), blanks(150, 273), blanks(298, 512)});
    // Georgia puts a year-end date, its account right-aligned and the full employer block into the
    // state record.
    add(t, {"GA"}, Record::RS,
        {blanks(195, 273),
         text(298, 307, [](const TMagW2& w) { return QStringLiteral("12/31/") + w.TaxYear; }),
         blanks(309, 319), blanks(320, 330), textRight(331, 339, account),
         text(340, 396, [](const TMagW2& w) { return w.EmployerName; }),
         text(397, 418, [](const TMagW2& w) { return w.EmployerLocationAddress; }),
         text(419, 440, [](const TMagW2& w) { return w.EmployerDeliveryAddress; }),
         text(441, 462, [](const TMagW2& w) { return w.EmployerCity; }),
         text(463, 464, [](const TMagW2& w) { return w.EmployerState; }),
         text(465, 469, [](const TMagW2& w) { return w.EmployerZip; }),
         text(470, 473, [](const TMagW2& w) { return w.EmployerZipExt; }),
         text(474, 482, employerEIN), blanks(483, 512)});
    add(t, {"ID"}, Record::RS,
        {blanks(5, 9), blanks(150, 247), zeroPadded(248, 267, account), blanks(268, 273),
         blanks(298, 512)});
    add(t, {"IL"}, Record::RS, {blanks(5, 9), blanks(195, 247)});
    add(t, {"IN"}, Record::RS,
        {blanks(5, 9),
         cents(
             193, 203, [](const TMagW2& w) { return w.amount(W2Amount::AdvanceEIC); }, "box 9"),
         blanks(204, 273), blanks(298, 306),
         [](TMagW2& w) {
             // The tax type is the last two characters of the other state data, stored back on the
             // writer before it is written.
             w.TaxTypeCode = TakeRight(w.OtherStateData, 2);
             w.RecordBuffer.fill(307, 308, ' ');
             w.RecordBuffer.putFitted(307, 2, BlankPadRight(2, w.TaxTypeCode));
             // The trimmed account is kept on the writer. Its first ten characters go to 331 and
             // its last three to 341, so "1234567890123" gives "1234567890" and "123".
             w.StateEmployerAccount = w.StateEmployerAccount.trimmed();
             w.RecordBuffer.fill(331, 343, ' ');
             w.RecordBuffer.putFitted(331, 10, w.StateEmployerAccount.left(10));
             w.RecordBuffer.putFitted(341, 3, TakeRight(w.StateEmployerAccount, 3));
         },
         blanks(344, 512)});
    add(t, {"KS"}, Record::RS,
        {blanks(5, 9), blanks(195, 247), blanks(308, 308),
         cents(
             338, 348, [](const TMagW2& w) { return w.Box14Amount(QStringLiteral("KPER")); },
             "box 14 (KPER)"),
         blanks(349, 512)});
    // Kentucky adds four box 14 amounts, each found by its prefix, after its control number.
    add(t, {"KY"}, Record::RS,
        {blanks(5, 9), blanks(195, 247), zeroPadded(248, 267, account),
         zeroPadded(298, 307, [](const TMagW2& w) { return w.OtherStateData; }),
         zeroPadded(331, 337, [](const TMagW2& w) { return w.StateControlNumber; }),
         cents(
             338, 348, [](const TMagW2& w) { return w.Box14Amount(QStringLiteral("KRED")); },
             "box 14 (KRED)"),
         cents(
             349, 359, [](const TMagW2& w) { return w.Box14Amount(QStringLiteral("KJDA")); },
             "box 14 (KJDA)"),
         cents(
             360, 370, [](const TMagW2& w) { return w.Box14Amount(QStringLiteral("KIRA")); },
             "box 14 (KIRA)"),
         cents(
             371, 381, [](const TMagW2& w) { return w.Box14Amount(QStringLiteral("KIDA")); },
             "box 14 (KIDA)"),
         blanks(382, 512)});
    add(t, {"LA"}, Record::RS,
        {blanks(5, 9), blanks(73, 94), blanks(150, 247), blanks(258, 275), blanks(298, 512)});
    // Maine's account is zero-filled after its characters rather than before.
    add(t, {"ME"}, Record::RS,
        {blanks(5, 9), blanks(195, 196), blanks(203, 273), blanks(298, 337),
         zeroPadded(338, 348, account, TW2Record::ZeroFill::after), blanks(349, 512)});
    add(t, {"MD"}, Record::RS,
        {blanks(3, 9), blanks(69, 72), blanks(150, 273),
         cents(
             287, 297, [](const TMagW2& w) { return w.StateTax + w.LocalTax; },
             "boxes 17 and 19 (state and local income tax)"),
         zeros(298, 307), blanks(308, 327),
         text(328, 336,
              [](const TMagW2& w) {
                  // An agent's EIN takes the place of the employer's when the agent indicator
                  // marks one.
                  return SsaIsAgent(w.AgentIndicator) ? w.AgentEIN : w.EmployerEIN;
              }),
         blanks(337, 337), text(338, 345, account),
         cents(
             346, 356, [](const TMagW2& w) { return w.amount(W2Amount::Wages); }, "box 1"),
         cents(
             357, 367, [](const TMagW2& w) { return w.amount(W2Amount::FederalTax); }, "box 2"),
         zeroPadded(368, 369,
                    [](const TMagW2& w) {
                        // Integer division by the scale keeps whole units only, so a WHAL amount
                        // of 12.75 is written as "12".
                        const Money whal = w.Box14Amount(QStringLiteral("WHAL"));
                        return QString::number(whal.raw() / Money::Scale);
                    }),
         blanks(370, 496), text(497, 504, [](const TMagW2& w) { return dateText(w.Now()); }),
         text(505, 512, [](const TMagW2& w) { return timeText(w.Now()); })});
    add(t, {"MI"}, Record::RS, {blanks(5, 9), blanks(69, 72), blanks(150, 247), blanks(268, 275)});
    add(t, {"MO", "NC"}, Record::RS,
        {blanks(5, 9), blanks(69, 247), blanks(268, 275), blanks(298, 512)});
    add(t, {"MT"}, Record::RS, {blanks(5, 9), text(197, 202, [](const TMagW2& w) {
                                    return QStringLiteral("12") + w.TaxYear;
                                })});
    add(t, {"NE"}, Record::RS,
        {blanks(5, 9), blanks(155, 247),
         zeroPadded(248, 267,
                    [](const TMagW2& w) {
                        // A leading "21-" is removed before zero-padding, so "21-1234567" becomes
                        // "1234567".
                        QString number = w.StateEmployerAccount.trimmed();
                        if (number.startsWith(QStringLiteral("21-")))
                            number = number.mid(3);
                        return number;
                    }),
         blanks(298, 512)});
    // New Jersey writes a "P" flag before each plan number that is present and a "D" flag when
    // there is a 401(k) deferral.
    add(t, {"NJ"}, Record::RS,
        {blanks(5, 9), blanks(195, 247), blanks(260, 275), blanks(298, 298),
         text(299, 299,
              [](const TMagW2& w) {
                  // A blank plan number leaves the flag blank, since text fills the range with
                  // blanks first.
                  return w.FLIPlanNumber.trimmed().isEmpty() ? QString() : QStringLiteral("P");
              }),
         text(300, 313, [](const TMagW2& w) { return BlankPadRight(14, w.FLIPlanNumber); }),
         cents(
             314, 318, [](const TMagW2& w) { return w.FLIAmount; }, "family leave insurance"),
         blanks(319, 337),
         text(338, 338,
              [](const TMagW2& w) {
                  return w.Box14PlanNumber().isEmpty() ? QString() : QStringLiteral("P");
              }),
         text(339, 352, [](const TMagW2& w) { return BlankPadRight(14, w.Box14PlanNumber()); }),
         cents(
             353, 357, [](const TMagW2& w) { return w.Box14Amount(QStringLiteral("UI/HC/WF")); },
             "box 14 (UI/HC/WF)"),
         cents(
             358, 362, [](const TMagW2& w) { return w.Box14Amount(QStringLiteral("DI")); },
             "box 14 (DI)"),
         text(363, 363,
              [](const TMagW2& w) { return w.RetirementPlan ? QStringLiteral("P") : QString(); }),
         text(364, 364,
              [](const TMagW2& w) {
                  // The "D" flag follows the same amount that is written in 365 to 373, so the
                  // flag and the amount agree.
                  return w.amount(W2Amount::Deferred401k).isZero() ? QString()
                                                                   : QStringLiteral("D");
              }),
         cents(
             365, 373, [](const TMagW2& w) { return w.amount(W2Amount::Deferred401k); },
             "box 12 code D"),
         blanks(374, 512)});
    // New York fixes "W" at 243 and reports state and local tax as one amount.
    add(t, {"NY"}, Record::RS,
        {blanks(5, 9), blanks(73, 202),
         cents(
             203, 213, [](const TMagW2& w) { return w.Box14Amount(QStringLiteral("SUIWG")); },
             "box 14 (SUIWG)"),
         blanks(214, 242), literal(243, 243, "W"), blanks(244, 275),
         cents(
             287, 297, [](const TMagW2& w) { return w.StateTax + w.LocalTax; },
             "boxes 17 and 19 (state and local income tax)"),
         blanks(298, 512)});
    add(t, {"OH"}, Record::RS,
        {blanks(5, 9), blanks(195, 196),
         cents(
             298, 307, [](const TMagW2& w) { return w.amount(W2Amount::Wages); }, "box 1"),
         text(331, 337, [](const TMagW2& w) { return w.OtherStateData; }), blanks(338, 512)});
    // Oregon takes two dates from box 14 lines; a missing or unreadable date leaves its eight
    // places blank.
    add(t, {"OR"}, Record::RS,
        {blanks(5, 9), blanks(195, 226),
         text(227, 234, [](const TMagW2& w) { return w.Box14Date(QStringLiteral("DE")); }),
         text(235, 242, [](const TMagW2& w) { return w.Box14Date(QStringLiteral("DS")); }),
         blanks(243, 247), zeroPadded(248, 267, account), blanks(298, 512)});
    add(t, {"PA"}, Record::RS, {blanks(5, 9), blanks(150, 275), blanks(298, 512)});
    add(t, {"SC"}, Record::RS,
        {blanks(5, 9), blanks(195, 196), blanks(298, 307), blanks(309, 512)});
    add(t, {"WV"}, Record::RS, {blanks(5, 9), blanks(69, 247), blanks(298, 512)});

    // State total record.
    add(t, {"IL", "NE", "OR"}, Record::RV,
        {stateCount(3, 9), stateWagesTotal(10, 24), stateTaxTotal(25, 39), blanks(40, 512)});
    // Indiana's total record carries the state code, the count and the state and local tax totals,
    // with no wage total.
    add(t, {"IN"}, Record::RV,
        {text(3, 4, [](const TMagW2& w) { return w.StateFIPS; }), stateCount(5, 17),
         stateTaxTotal(18, 30),
         total(
             31, 43, [](const TMagW2& w) { return w.LocalTaxTotal; }, "box 19 total"),
         blanks(44, 512)});
    // The whole Maryland total record is one patch, so the table holds the reconciliation as it
    // holds a range change.
    add(t, {"MD"}, Record::RV, {buildMarylandRV});
    add(t, {"ID"}, Record::RV, {buildIdahoRV});

    // Employer total record.
    add(t, {"AL", "CO", "DE", "LA", "MD", "NC", "VA", "WV", "WI"}, Record::RT, {drop()});
    add(t, {"CT", "MA"}, Record::RT,
        {stateCount(3, 9), stateWagesTotal(10, 24), stateTaxTotal(25, 39), blanks(40, 512)});
    // New York's employer total record is rewritten under the identifier "RU" with only the state
    // record count.
    add(t, {"NY"}, Record::RT, {literal(1, 2, "RU"), stateCount(3, 9), blanks(10, 512)});
    add(t, {"PA"}, Record::RT,
        {blanks(3, 475), stateCount(476, 482), stateWagesTotal(483, 497), stateTaxTotal(498, 512)});
    add(t, {"RI"}, Record::RT,
        {stateCount(3, 9), stateWagesTotal(40, 54), stateTaxTotal(100, 114), blanks(115, 512)});

    // Final record.
    add(t, {"AL", "LA", "MD", "NC", "WV"}, Record::RF, {drop()});
    // Arizona and New York keep only the final record's identifier.
    add(t, {"AZ", "NY"}, Record::RF, {blanks(3, 512)});
    add(t, {"CO", "IN", "MA", "RI"}, Record::RF,
        {blanks(3, 7), stateCount(8, 16), blanks(17, 512)});
    add(t, {"CT"}, Record::RF,
        {stateCount(3, 11), stateWagesTotal(12, 27), stateTaxTotal(28, 43), blanks(44, 512)});
    add(t, {"PA"}, Record::RF,
        {blanks(3, 475), stateCount(476, 482), stateWagesTotal(483, 497), stateTaxTotal(498, 512)});
    return t;
}

// The table is built on the first call and shared after that; C++ runs the static initializer only
// once.
const QHash<QString, Changes>& stateChanges()
{
    static const QHash<QString, Changes> table = buildStateChanges();
    return table;
}

// The comparison is exact and case-sensitive, unlike listed in SsaReportingSupport.h.
bool isOneOf(const QString& state, std::initializer_list<const char*> states)
{
    for (const char* code : states)
        if (state == QLatin1String(code))
            return true;
    return false;
}

} // namespace

TMagW2::TMagW2() = default;

// StateCode must match a table key exactly, such as "MD"; another spelling writes the federal
// layout unchanged.
void TMagW2::applyStateChanges(Record record)
{
    if (StateCode.isEmpty())
        return;
    const auto found = stateChanges().constFind(StateCode);
    if (found == stateChanges().constEnd())
        return;
    for (const Patch& patch : (*found)[std::size_t(record)]) {
        // Checked before every patch, including the first, so a record the base build already
        // suppressed gets no state changes.
        if (Suppressed())
            return;
        patch(*this);
    }
}

void TMagW2::BuildRA()
{
    // Resetting at the submitter record makes the count and totals cover only the state records of
    // this file.
    StateRecordCount = 0;
    StateWagesTotal = StateTaxTotal = LocalWagesTotal = LocalTaxTotal = Money();
    TMagW2Base::BuildRA();
    applyStateChanges(Record::RA);
}

void TMagW2::BuildRE()
{
    TMagW2Base::BuildRE();
    applyStateChanges(Record::RE);
}

void TMagW2::BuildRW()
{
    TMagW2Base::BuildRW();
    applyStateChanges(Record::RW);
}

void TMagW2::BuildRO()
{
    TMagW2Base::BuildRO();
    applyStateChanges(Record::RO);
}

void TMagW2::BuildRU()
{
    TMagW2Base::BuildRU();
    applyStateChanges(Record::RU);
}

void TMagW2::BuildRS()
{
    TMagW2Base::BuildRS();
    // A line with no state and no local amounts is never written or counted.
    const bool noState = StateWages.isZero() && StateTax.isZero();
    if (noState && (LocalWages.isZero() && LocalTax.isZero())) {
        SuppressRecord();
        return;
    }
    // Indiana and Ohio take lines with local amounts only.
    if (noState && StateCode != u"IN" && StateCode != u"OH") {
        SuppressRecord();
        return;
    }
    // The totals are added before the state patches run, so the total and final records include
    // every kept state record.
    ++StateRecordCount;
    StateWagesTotal += WholeCents(StateWages);
    StateTaxTotal += WholeCents(StateTax);
    LocalWagesTotal += WholeCents(LocalWages);
    LocalTaxTotal += WholeCents(LocalTax);
    applyStateChanges(Record::RS);
}

void TMagW2::BuildRV()
{
    TMagW2Base::BuildRV();
    applyStateChanges(Record::RV);
}

void TMagW2::BuildRT()
{
    TMagW2Base::BuildRT();
    applyStateChanges(Record::RT);
}

void TMagW2::BuildRF()
{
    // A state file is refused at its final record when no state line was kept; the federal file
    // with an empty state code is not checked.
    if (!StateCode.isEmpty() && StateRecordCount == 0)
        failNoStateRecords();
    TMagW2Base::BuildRF();
    applyStateChanges(Record::RF);
}

void TMagW2::BuildBlank()
{
    TMagW2Base::BuildBlank();
    // The blank record the base class builds is never written to a state file.
    SuppressRecord();
}

void TMagW2::failNoStateRecords()
{
    // The incomplete file goes at once; a state file that fails its checks is not left.
    CloseFile();
    ShowError(QStringLiteral("There are no \"") + StateCode +
              QStringLiteral("\" records to report"));
}

// Alabama's records all end at the last data place; other states use the full size except in the
// final record, where only the listed states keep the full size.
int TMagW2::recordLength(bool finalRecord) const
{
    if (StateCode == u"AL")
        return TW2Record::LastDataPosition;
    if (finalRecord && !StateCode.isEmpty())
        return isOneOf(StateCode, {"AR", "CO", "CT", "DE", "IN"}) ? TW2Record::Size
                                                                  : TW2Record::LastDataPosition;
    return TW2Record::Size;
}

void TMagW2::WriteStateTrailer()
{
    // The blank build marks the end of the state records; for Maryland and Pennsylvania the
    // employer record is then rebuilt with the account the state records set and written back with
    // seekAndWrite.
    BuildBlank();
    // The state account goes into these employer records, known only after the state records.
    if (StateCode == u"MD" || StateCode == u"PA") {
        BuildRE();
        seekAndWrite(TW2Record::Size);
    }
}

QStringList TMagW2::box14Lines() const
{
    // The four box 14 lines, searched in this order by the lookups below.
    return {Box14Line1, Box14Line2, Box14Line3, Box14Line4};
}

Money TMagW2::Box14Amount(const QString& prefix) const
{
    Money amount;
    // Every line starting with the prefix is parsed, so a later matching line overrides an earlier
    // one; with no match the amount stays zero.
    for (const QString& line : box14Lines())
        if (line.startsWith(prefix))
            Money::parse(ParseAmountText(line.mid(prefix.size())), amount);
    return amount;
}

QString TMagW2::Box14PlanNumber() const
{
    QString plan;
    // The last line starting with "PP#" wins, with the text after those three characters trimmed.
    for (const QString& line : box14Lines())
        if (line.startsWith(QStringLiteral("PP#")))
            plan = line.mid(3).trimmed();
    return plan;
}

QString TMagW2::Box14Date(const QString& prefix) const
{
    QString found;
    bool matched = false;
    for (const QString& line : box14Lines())
        if (line.startsWith(prefix.left(2))) {
            found = line.mid(2).trimmed();
            matched = true;
        }
    // A missing line gives an empty string, as does a matched line whose text is not a date.
    if (!matched)
        return QString();
    // The fixed US short date, with a four- or a two-digit year.
    QDate date = QDate::fromString(found, QStringLiteral("M/d/yyyy"));
    if (!date.isValid()) {
        date = QDate::fromString(found, QStringLiteral("M/d/yy"));
        // A two-digit year is read in the 1900s, so years below 50 move a century on: "3/5/24"
        // becomes 2024, while "3/5/87" stays 1987.
        if (date.isValid() && date.year() < 1950)
            date = date.addYears(100);
    }
    // The date comes out as eight digits, month first: 5 March 2024 gives "03052024".
    return date.isValid() ? date.toString(QStringLiteral("MMddyyyy")) : QString();
}
