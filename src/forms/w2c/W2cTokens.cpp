/*
 * Turns the "~" tokens of the W-2c and W-3c form images into text. w2cToken reads the W-2c row and
 * the client row of the print context; it tries fixed token names first, then patterned ones such
 * as box 12 slots, box 13 marks, state lines and plain boxes. w3cToken reads the client row, the
 * W-3c totals and the extra W-3c items instead. Amounts go through pair with the shared picture,
 * and W-2c entries pass through TW2cRules so that unchanged ones print blank.
 */
#include "W2cTokens.h"

#include "W2cRules.h"
#include "W3cTotals.h"
#include "core/AmountFormat.h"
#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "datastore/tables/FormW2cTable.h"
#include "db/Table.h"

#include <QHash>

namespace {

QString text(Table* row, const QString& field)
{
    // A null row reads as empty text here and as false in flag, so tokens print blank when no row
    // is given.
    return row ? row->fieldByName(field).asString() : QString();
}

bool flag(Table* row, const QString& field)
{
    return row && row->fieldByName(field).asBool();
}

QString mark(bool on)
{
    return on ? QStringLiteral("X") : QString();
}

// The asked side's value goes first: the correct side passes (correct, previous), the previous
// side passes (previous, correct).
QString pair(Money previous, Money correct, bool correctSide)
{
    return FormatAmountPair(TW2cTokens::amountPicture(), correctSide ? correct : previous,
                            correctSide ? previous : correct);
}

// A box of the W-2c prints only when it corrects something.
QString boxPair(Table* row, const QString& field, bool correctSide)
{
    // With no row, or a box the rules find unchanged, neither side prints.
    if (!row || !TW2cRules::boxCorrects(*row, field))
        return {};
    return pair(row->fieldByName(QLatin1Char('P') + field).asMoney(),
                row->fieldByName(QLatin1Char('C') + field).asMoney(), correctSide);
}

QString cityLine(Table* row)
{
    // A foreign address prints the single ForeignStatePostalCC field in place of city, state and
    // ZIP.
    if (flag(row, QStringLiteral("Foreign")))
        return text(row, QStringLiteral("ForeignStatePostalCC"));
    return FormatCityStateZip(text(row, QStringLiteral("City")), text(row, QStringLiteral("State")),
                              text(row, QStringLiteral("Zip")), text(row, QStringLiteral("ZipExt")),
                              0);
}

QString employerTin(const TW2cPrintContext& c)
{
    return FormatTIN(text(c.client, QStringLiteral("TINType")),
                     text(c.client, QStringLiteral("TIN")), c.suppressDashes);
}

const auto& kBoxes = W2C_f::PairedBoxes;

// "~16.1P": the box, the line and the side of a state token.
bool boxLineSide(const QString& token, int& box, int& line, bool& correct)
{
    if (token.size() != 6 || token.at(3) != QLatin1Char('.'))
        return false;
    bool number = false;
    box = token.mid(1, 2).toInt(&number);
    line = token.at(4).digitValue();
    correct = token.at(5) == QLatin1Char('C');
    return number && (line == 1 || line == 2) && (correct || token.at(5) == QLatin1Char('P'));
}

// "~7P": a box 1 to 11 and its side.
bool boxSide(const QString& token, int& box, bool& correct)
{
    // Needs a side letter at the end and, between the first character and that letter, the plain
    // decimal form of 1 to 11. "~7P" and "~11C" pass; "~07P" fails the round-trip comparison and
    // "~12C" fails the range.
    const QChar side = token.back();
    if (token.size() < 3 || (side != QLatin1Char('P') && side != QLatin1Char('C')))
        return false;
    bool number = false;
    box = token.mid(1, token.size() - 2).toInt(&number);
    correct = side == QLatin1Char('C');
    return number && box >= 1 && box <= 11 &&
           token.mid(1, token.size() - 2) == QString::number(box);
}

} // namespace

const QString& TW2cTokens::amountPicture()
{
    static const QString picture = QStringLiteral("00000000000.00;(000000000.00)");
    return picture;
}

QString TW2cTokens::yearCaption(int year, const QString& mmrefTaxCode)
{
    // A one-letter code, after trimming and upper-casing, picks a two-letter suffix; any other
    // code, empty included, adds nothing. For example, year 2009 with code "g " gives "2009 /
    // W-2GU".
    static const QHash<QString, QString> territories{{QStringLiteral("V"), QStringLiteral("VI")},
                                                     {QStringLiteral("G"), QStringLiteral("GU")},
                                                     {QStringLiteral("S"), QStringLiteral("AS")},
                                                     {QStringLiteral("N"), QStringLiteral("CM")}};
    return QString::number(year) + QStringLiteral(" / W-2") +
           territories.value(mmrefTaxCode.trimmed().toUpper());
}

bool TW2cTokens::w2cToken(const QString& token, const TW2cPrintContext& c, QString& value)
{
    Table* row = c.row;
    const auto t = [row](const char* field) { return text(row, QLatin1String(field)); };
    const bool foreign = flag(row, QStringLiteral("Foreign"));
    const bool secondLine = !t("Street2").trimmed().isEmpty();
    int box = 0, line = 0;
    bool correct = false;
    // "~A1" to "~A5" take the filer lines in order, and a number past the list's size prints
    // blank; "~A0" and "~A6" to "~A9" are not tokens.
    if (token.size() == 3 && token.startsWith(QLatin1String("~A")) && token.at(2).isDigit()) {
        const int n = token.at(2).digitValue();
        if (n < 1 || n > 5)
            return false;
        value = n <= c.filerLines.size() ? c.filerLines.at(n - 1) : QString();
    } else if (token == QLatin1String("~B")) {
        value = employerTin(c);
    } else if (token == QLatin1String("~C")) {
        // With no row the caption uses year 0.
        value = yearCaption(int(row ? row->fieldByName(QStringLiteral("Year")).asInteger() : 0),
                            text(c.client, QStringLiteral("MMREFTaxCode")));
    } else if (token == QLatin1String("~D")) {
        // truncateTin blanks the employee SSN entirely; the previously reported SSN under "~F"
        // still prints.
        value = c.truncateTin ? QString()
                              : FormatTIN(QStringLiteral("SSN"), t("SSN"), c.suppressDashes);
    } else if (token == QLatin1String("~E")) {
        value = mark(flag(row, QStringLiteral("CorrectedSSNorName")));
    } else if (token == QLatin1String("~F")) {
        value = FormatTIN(QStringLiteral("SSN"), t("IncorrectSSN"), c.suppressDashes);
    } else if (token == QLatin1String("~G")) {
        value = t("EmployeePFullName");
    } else if (token == QLatin1String("~H1")) {
        value = t("FirstName") + QLatin1Char(' ') + t("MiddleInitial");
    } else if (token == QLatin1String("~H2")) {
        value = t("LastName");
    } else if (token == QLatin1String("~H3")) {
        value = t("Suffix");
    } else if (token == QLatin1String("~I1") || token == QLatin1String("~HI.2")) {
        value = t("Street");
    } else if (token == QLatin1String("~I2") || token == QLatin1String("~HI.3")) {
        value = secondLine ? t("Street2").trimmed() : cityLine(row);
    } else if (token == QLatin1String("~I3") || token == QLatin1String("~HI.4")) {
        value = secondLine ? cityLine(row) : foreign ? t("ForeignCountry") : QString();
    } else if (token == QLatin1String("~HI.1")) {
        value = t("EmployeeFullName");
    } else if (token == QLatin1String("~HI.5")) {
        value = secondLine && foreign ? t("ForeignCountry") : QString();
    } else if (token.size() == 6 && token.startsWith(QLatin1String("~12")) &&
               token.at(3) >= QLatin1Char('A') && token.at(3) <= QLatin1Char('D')) {
        // For example, "~12BAC" gives slot 2 and kind "AC", so the pair of PB12Amt2 and CB12Amt2
        // prints with the correct side first; "~12BCP" prints PB12Code2.
        const int slot = token.at(3).unicode() - 'A' + 1;
        const QString kind = token.mid(4);
        const QString code = QStringLiteral("B12Code%1").arg(slot);
        const QString amount = QStringLiteral("B12Amt%1").arg(slot);
        if (kind != QLatin1String("CP") && kind != QLatin1String("CC") &&
            kind != QLatin1String("AP") && kind != QLatin1String("AC"))
            return false;
        // A slot whose code and amount stand as reported prints nothing.
        if (!row || !TW2cRules::box12SlotCorrects(*row, slot))
            value.clear();
        else if (kind.at(0) == QLatin1Char('C'))
            value = text(row, kind.at(1) + code);
        else
            value = pair(row->fieldByName(QLatin1Char('P') + amount).asMoney(),
                         row->fieldByName(QLatin1Char('C') + amount).asMoney(),
                         kind == QLatin1String("AC"));
    } else if (token.size() == 5 && token.startsWith(QLatin1String("~13"))) {
        // For example, "~13RC" looks up "RET" and prints "X" when CRET is set and the rules find
        // RET changed.
        static const QHash<QChar, QString> marks{{QLatin1Char('S'), QStringLiteral("STA")},
                                                 {QLatin1Char('R'), QStringLiteral("RET")},
                                                 {QLatin1Char('T'), QStringLiteral("TPS")}};
        const QChar side = token.at(4);
        if (!marks.contains(token.at(3)) || (side != QLatin1Char('P') && side != QLatin1Char('C')))
            return false;
        const QString field = marks.value(token.at(3));
        value = row && TW2cRules::boxCorrects(*row, field) ? mark(flag(row, QString(side) + field))
                                                           : QString();
    } else if (token.size() == 6 && token.startsWith(QLatin1String("~14."))) {
        const int n = token.at(4).digitValue();
        const QChar side = token.at(5);
        if (n < 1 || n > 4 || (side != QLatin1Char('P') && side != QLatin1Char('C')))
            return false;
        const QString field = QStringLiteral("B14Line%1").arg(n);
        // "~14.4P" and "~14.4C" are accepted as tokens but always print blank, since only three
        // box 14 lines are stored.
        value = n == 4 || !row || !TW2cRules::boxCorrects(*row, field)
                    ? QString()
                    : text(row, QString(side) + field);
    } else if (token.startsWith(QLatin1String("~15.")) &&
               (token.size() == 6 ||
                (token.size() == 8 && token.mid(5, 2) == QLatin1String("ID")))) {
        // For example, "~15.2CID" reads CState2ID and "~15.1P" reads PState1.
        const int n = token.at(4).digitValue();
        const QChar side = token.back();
        if ((n != 1 && n != 2) || (side != QLatin1Char('P') && side != QLatin1Char('C')))
            return false;
        // The state and its id name a state line that corrects something.
        value = row && TW2cRules::stateLineCorrects(*row, n)
                    ? text(row, QString(side) + QStringLiteral("State%1").arg(n) +
                                    (token.size() == 8 ? QStringLiteral("ID") : QString()))
                    : QString();
    } else if (boxLineSide(token, box, line, correct) && box >= 16 && box <= 20) {
        const QString n = QString::number(line);
        // Box 20 is the locality name, shown under the same state-line test as the state. Boxes 16
        // to 19 index parts by box - 16, so "~19.2P" asks boxPair for "Local2Tax".
        if (box == 20) {
            value = row && TW2cRules::stateLineCorrects(*row, line)
                        ? text(row, QString(correct ? 'C' : 'P') + QStringLiteral("Local") + n)
                        : QString();
        } else {
            static const char* const parts[4] = {"State%1Wages", "State%1Tax", "Local%1Wages",
                                                 "Local%1Tax"};
            value = boxPair(row, QString::fromLatin1(parts[box - 16]).arg(n), correct);
        }
    } else if (boxSide(token, box, correct)) {
        // Tried last, after every patterned form; box n reads kBoxes[n - 1], so "~1C" uses the
        // first paired box.
        value = boxPair(row, QLatin1String(kBoxes[box - 1]), correct);
    } else {
        return false;
    }
    // Only accepted tokens are upper-cased; every false return leaves value as it was.
    value = value.toUpper();
    return true;
}

bool TW2cTokens::w3cToken(const QString& token, const TW2cPrintContext& c, QString& value)
{
    // Without totals, no W-3c token is recognised.
    if (!c.totals)
        return false;
    const TW3cTotals& w3c = *c.totals;
    const QString kind = text(c.client, QStringLiteral("W2TypeOfEmployer")).trimmed().toUpper();
    int box = 0;
    bool correct = false;
    // sidePair reads correct by reference, so it uses the side that the last successful isSide or
    // boxSide call set.
    const auto sidePair = [&](int item) {
        return pair(w3c.previous(item), w3c.correct(item), correct);
    };
    const auto isSide = [&](const QString& stem) {
        if (token == stem + QLatin1Char('P') || token == stem + QLatin1Char('C')) {
            correct = token.back() == QLatin1Char('C');
            return true;
        }
        return false;
    };
    if (token == QLatin1String("~A")) {
        // The year comes from the totals, unless they hold 0 and a current W-2c row exists, in
        // which case it comes from that row.
        value = yearCaption(w3c.year() != 0 || !c.row
                                ? w3c.year()
                                : int(c.row->fieldByName(QStringLiteral("Year")).asInteger()),
                            text(c.client, QStringLiteral("MMREFTaxCode")));
    } else if (token.size() == 3 && token.startsWith(QLatin1String("~B")) &&
               token.at(2).isDigit()) {
        const int n = token.at(2).digitValue();
        if (n < 1 || n > 4)
            return false;
        // Empty filer lines are dropped first. If more than four remain, the second is removed so
        // the block fits four lines: name, name2, street, city, country print as name, street,
        // city, country.
        QStringList lines = c.filerLines;
        lines.removeAll(QString());
        if (lines.size() > 4)
            lines.removeAt(1); // the second name line gives way
        value = n <= lines.size() ? lines.at(n - 1) : QString();
    } else if (token.size() == 3 && token.startsWith(QLatin1String("~C")) &&
               token.at(2).isDigit()) {
        // "~C1" to "~C7" mark the box whose letter equals the employer type; "~C8" marks the
        // client's third-party sick pay flag; "~C9" is not a token.
        static const char* const kinds[7] = {"R", "M", "A", "F", "X", "H", "Q"};
        const int n = token.at(2).digitValue();
        if (n < 1 || n > 8)
            return false;
        value = n == 8 ? mark(flag(c.client, QStringLiteral("W3ThirdPartySickPayPayer")))
                       : mark(kind == QLatin1String(kinds[n - 1]));
    } else if (token == QLatin1String("~D")) {
        value = QString::number(w3c.formCount());
    } else if (token == QLatin1String("~E")) {
        value = employerTin(c);
    } else if (token == QLatin1String("~F")) {
        value = text(c.client, QStringLiteral("W2EstablishmentNumber"));
    } else if (token == QLatin1String("~G")) {
        value = c.items.stateIdCaption;
    } else if (token == QLatin1String("~H")) {
        value = c.items.incorrectEIN;
    } else if (token == QLatin1String("~I")) {
        value = c.items.incorrectEstablishment;
    } else if (token == QLatin1String("~J")) {
        value.clear();
    } else if (isSide(QStringLiteral("~12A"))) {
        value = sidePair(TW3cTotals::Deferrals);
    } else if (isSide(QStringLiteral("~12B"))) {
        value = sidePair(TW3cTotals::CodeCC);
    } else if (isSide(QStringLiteral("~14"))) {
        value = pair(c.items.previousSickPayTax, c.items.correctedSickPayTax, correct);
    } else if (isSide(QStringLiteral("~16")) || isSide(QStringLiteral("~17")) ||
               isSide(QStringLiteral("~18")) || isSide(QStringLiteral("~19"))) {
        // For example, "~18C" gives 2 * (18 - 16) = 4, and both state lines are summed with the
        // correct side first.
        const auto part = TW3cTotals::Part(2 * (token.mid(1, 2).toInt() - 16));
        value = pair(w3c.previousOfBothLines(part), w3c.correctOfBothLines(part), correct);
    } else if (token == QLatin1String("~EX.1")) {
        value = c.items.decreases1;
    } else if (token == QLatin1String("~EX.2")) {
        value = c.items.decreases2;
    } else if (token == QLatin1String("~Y")) {
        value = mark(c.items.adjustment);
    } else if (token == QLatin1String("~N")) {
        value = mark(!c.items.adjustment);
    } else if (token == QLatin1String("~DATE")) {
        // A missing or invalid date prints blank; otherwise it prints as month/day/year.
        value = c.items.dateFiled.isValid()
                    ? c.items.dateFiled.toString(QStringLiteral("MM/dd/yyyy"))
                    : QString();
    } else if (token == QLatin1String("~CONTACT")) {
        // Contact and email are cut to 25 characters, while phone and fax print whole.
        value = TakeLeft(text(c.client, QStringLiteral("Contact")), 25);
    } else if (token == QLatin1String("~PHONE")) {
        value = text(c.client, QStringLiteral("Telephone"));
    } else if (token == QLatin1String("~EMAIL")) {
        value = TakeLeft(text(c.client, QStringLiteral("EMail")), 25);
    } else if (token == QLatin1String("~FAX")) {
        value = text(c.client, QStringLiteral("Fax"));
    } else if (boxSide(token, box, correct)) {
        // Box n reads item Box1 + 2 * (n - 1), so box 3 reads Box1 + 4. Named forms such as
        // "~12AP" and "~16C" match earlier, so they never reach this branch.
        value = sidePair(TW3cTotals::Box1 + 2 * (box - 1));
    } else {
        return false;
    }
    value = value.toUpper();
    return true;
}
