/*
 * Supplies the 1099-LTC's own behaviour as free functions over one return row: the calculated
 * fields (the insured's SSN and the codes of the box 3 and box 5 check-box groups), a save rule,
 * the Verify findings and the insured's printed texts. InsuredAddressLines builds the address
 * block that both Form1099LtcToken and Form1099LtcPrintedTexts read, so changing its line order
 * moves text on the plain-paper and preprinted copies alike. The Foreign flag decides throughout
 * whether the last address line is InsStreet3 or the city, state and ZIP.
 */
#include "Form1099LtcRules.h"

#include "core/TinFormat.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnVerify.h"

#include <QRegularExpression>

namespace {

// Trims both ends, so a field holding only blanks reads as empty in the checks below.
QString text(Table& row, const char* field)
{
    return row.fieldByName(QString::fromLatin1(field)).asString().trimmed();
}

// The code of the check-box group of a box, as the descriptor states the group.
QString groupCode(Table& row, const char* box)
{
    // Takes the first mark group of the 1099-LTC descriptor whose box equals the given number and
    // returns MarkCode of that group.
    for (const TMarkGroup& group : FormDescriptorOf(ftLTC)->markGroups)
        if (group.box == QLatin1String(box))
            return MarkCode(row, group);
    // The descriptor has no group for this box.
    return QString();
}

} // namespace

QString InsuredSsnOf(Table& row, const TCalcOptions& options)
{
    // The stored TIN is trimmed first, and the dashes are dropped when options.suppressDashes is
    // set.
    return FormatTIN(QStringLiteral("SSN"), text(row, "InsTIN"), options.suppressDashes);
}

QString TypeOfPaymentOf(Table& row, const TCalcOptions&)
{
    return groupCode(row, "3");
}

QString TypeOfIllnessOf(Table& row, const TCalcOptions&)
{
    return groupCode(row, "5");
}

// The checks run in order and the first failure is returned, so a bad SSN hides a bad ZIP. The
// TRefusal carries the message and the field that the message names.
RuleResult Form1099LtcRule(Table& row)
{
    // A short number would be printed zero-padded and filed as another person's SSN.
    static const QRegularExpression nineDigits(QStringLiteral("^[0-9]{9}$"));
    const QString insuredTin = text(row, "InsTIN");
    // An empty SSN passes. "12345678" and "123-45-6789" are refused because the pattern admits
    // exactly nine digits and nothing else.
    if (!insuredTin.isEmpty() && !nineDigits.match(insuredTin).hasMatch())
        return TRefusal{QStringLiteral("The Insured's Social Security must be nine digits; "
                                       "\"%1\" is not.")
                            .arg(insuredTin),
                        QStringLiteral("InsTIN")};
    // The file and the copies split the ZIP after five digits; any other text would be filed
    // and printed as a broken ZIP and extension.
    static const QRegularExpression zipDigits(QStringLiteral("^([0-9]{5}|[0-9]{9})$"));
    const QString insuredZip = text(row, "InsZip");
    // Foreign rows skip the ZIP check entirely. For a domestic row, "12345-6789" is refused
    // because of the hyphen, while "123456789" passes.
    if (!row.fieldByName(QStringLiteral("Foreign")).asBool() && !insuredZip.isEmpty() &&
        !zipDigits.match(insuredZip).hasMatch())
        return TRefusal{QStringLiteral("The Insured's Zip Code must be five or nine digits; "
                                       "\"%1\" is not.")
                            .arg(insuredZip),
                        QStringLiteral("InsZip")};
    return std::nullopt;
}

// Each field is read through FieldText in the given letters and trimmed.
QStringList InsuredAddressLines(Table& row, TextLetters letters)
{
    const auto field = [&row, letters](const char* name) {
        return FieldText(&row, QLatin1String(name), letters).trimmed();
    };
    QString cityLine;
    if (row.fieldByName(QStringLiteral("Foreign")).asBool()) {
        cityLine = field("InsStreet3");
    } else {
        const QString zip = field("InsZip");
        // Splits the ZIP after five characters. "123456789" gives "12345" and "6789"; "12345"
        // gives an empty extension.
        cityLine = CityStateZipFull(field("InsCity"), field("InsState"), zip.left(5), zip.mid(5))
                       .trimmed();
    }
    QStringList lines;
    for (const QString& line :
         {field("InsName1"), field("InsName2"), field("InsStreet"), field("InsStreet2"), cityLine})
        if (!line.isEmpty())
            lines.append(line);
    while (lines.size() < 6)
        lines.append(QString());
    return lines;
}

QStringList Form1099LtcVerify(Table& row, qint64 counter)
{
    // A domestic row requires city, state and ZIP; a foreign row requires only the name and
    // street.
    const bool domestic = !row.fieldByName(QStringLiteral("Foreign")).asBool();
    const struct
    {
        const char* field;
        bool applies;
        const char* text;
    } checks[] = {
        {"InsName1", true, "Insured name line 1 required"},
        {"InsStreet", true, "Insured street address line 1 required"},
        {"InsCity", domestic, "Insured city required"},
        {"InsState", domestic, "Insured state required"},
        {"InsZip", domestic, "Insured zip code required"},
    };
    QStringList lines;
    for (const auto& check : checks)
        if (check.applies && IsBlankText(text(row, check.field)))
            lines << QStringLiteral("ID # %1: %2").arg(counter).arg(QLatin1String(check.text));
    return lines;
}

bool Form1099LtcToken(Table& row, const QString& token, const TTraitPrintOptions& options,
                      QString& value)
{
    // Returns true after setting value when the token is one of the insured's. For any other token
    // it returns false and leaves value unchanged.
    if (token == QLatin1String("~ITIN")) {
        // This reads the raw stored text, untrimmed, unlike InsuredSsnOf.
        const QString tin = row.fieldByName(QStringLiteral("InsTIN")).asString();
        // Without truncation the dashes are always kept, whatever suppressDashes says; only the
        // masked form honours it.
        value = options.truncateTin ? MaskTIN(QStringLiteral("SSN"), tin, options.suppressDashes)
                                    : FormatTIN(QStringLiteral("SSN"), tin, false);
        return true;
    }
    if (token.startsWith(QLatin1String("~I.")) && token.size() == 4) {
        // digitValue gives -1 for a non-digit, so "~I.x" fails the range check just as "~I.7"
        // does.
        const int line = token.at(3).digitValue();
        if (line < 1 || line > 6)
            return false;
        value = InsuredAddressLines(row).at(line - 1);
        return true;
    }
    return false;
}

std::vector<TPlacedText> Form1099LtcPrintedTexts(Table& row, bool fedCopyA,
                                                 const TTraitPrintOptions& options)
{
    std::vector<TPlacedText> texts;
    if (!fedCopyA) {
        const QStringList insured = InsuredAddressLines(row);
        for (int i = 0; i < 5; ++i)
            texts.push_back({.text = insured.at(i), .column = 41, .line = 12.8f + float(i)});
    } else {
        // Fed Copy A takes the whole ZIP and an empty extension through the 40-wide city line,
        // where InsuredAddressLines splits the ZIP.
        const QString zip = row.fieldByName(QStringLiteral("InsZip")).asString().trimmed();
        texts.push_back(
            {.text = row.fieldByName(QStringLiteral("Foreign")).asBool()
                         ? row.fieldByName(QStringLiteral("InsStreet3")).asString()
                         : CityStateZip40(row.fieldByName(QStringLiteral("InsCity")).asString(),
                                          row.fieldByName(QStringLiteral("InsState")).asString(),
                                          zip, QString()),
             .column = 41,
             .line = 17.8f});
    }
    const QString tin = row.fieldByName(QStringLiteral("InsTIN")).asString();
    const bool raw = options.suppressDashes;
    texts.push_back({.text = options.truncateTin ? MaskTIN(QStringLiteral("SSN"), tin, raw)
                                                 : FormatTIN(QStringLiteral("SSN"), tin, raw),
                     .column = 57,
                     .line = 10.8f});
    return texts;
}
