/*
 * Builds the W-2G text that prints and is checked: the wager description from box 3, the winner's
 * address lines for the laser and dot layouts, per-row verification findings and values for print
 * tokens. Fields are read through FieldText with a chosen TextLetters. cityLine switches to
 * Street3 for foreign addresses. FormW2gWagerDescription serves both the calculated
 * WagerDescription field and the ~3 token.
 */
#include "FormW2gRules.h"

#include "core/Money.h"
#include "core/TinFormat.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"

namespace {

QString text(Table& row, const char* field, TextLetters letters = TextLetters::Held)
{
    return FieldText(row.fieldByName(QString::fromLatin1(field)), letters);
}

QString streetWithApartment(Table& row, const QString& separator,
                            TextLetters letters = TextLetters::Held)
{
    const QString apartment = text(row, "Apartment", letters).trimmed();
    const QString street = text(row, "Street", letters).trimmed();
    // The separator is added only when an apartment exists: "12 Main", " #" and "4B" give "12 Main
    // #4B".
    return apartment.isEmpty() ? street : street + separator + apartment;
}

QString cityLine(Table& row, bool full, TextLetters letters = TextLetters::Held)
{
    if (row.fieldByName(QStringLiteral("Foreign")).asBool())
        return text(row, "Street3", letters);
    const QString city = text(row, "City", letters);
    const QString state = text(row, "State", letters);
    const QString zip = text(row, "Zip", letters);
    const QString ext = text(row, "ZipExt", letters);
    // full picks the longer form for the token print; the address lists use the 40-wide form.
    return full ? CityStateZipFull(city, state, zip, ext) : CityStateZip40(city, state, zip, ext);
}

} // namespace

const QStringList& WagerTypeTexts()
{
    // The order follows the stored codes "1" to "9": code n shows text n - 1.
    static const QStringList texts{"Horses", "Dogs",  "Jai-alai", "Lottery", "Keno",
                                   "Bingo",  "Slots", "Poker",    "Other"};
    return texts;
}

QString FormW2gWagerDescription(Table& row)
{
    const QString code = text(row, "Box3Type").trimmed();
    if (code.isEmpty())
        return QString();
    // For code "3", index is 2 and the description starts "Jai-alai ".
    const int index = code.toInt() - 1;
    QString description =
        WagerTypeTexts().value(index >= 0 && index < WagerTypeTexts().size() ? index : 0) +
        QLatin1Char(' ');
    const Money wager = row.fieldByName(QStringLiteral("Box3Amount")).asMoney();
    // The wager shows only when positive; without it the trailing space stays.
    if (wager > Money())
        description += wager.toDisplayText();
    // Cut to 15 characters, the size of the WagerDescription field. "Jai-alai " already takes 9 of
    // them.
    return description.left(15);
}

QString FormW2gWagerDescriptionOf(Table& row, const TCalcOptions&)
{
    return FormW2gWagerDescription(row);
}

QStringList FormW2gLaserAddress(Table& row, TextLetters letters)
{
    const auto field = [&row, letters](const char* name) { return text(row, name, letters); };
    // Only the names are cut here; the apartment line is added only when nonblank, so the list has
    // four or five lines.
    QStringList lines{field("Name1").left(35), field("Name2").left(35), field("Street")};
    const QString apartment = field("Apartment").trimmed();
    if (!apartment.isEmpty())
        lines << QStringLiteral("APT/SUITE # ") + field("Apartment");
    lines << cityLine(row, false, letters).left(35);
    return lines;
}

QStringList FormW2gDotAddress(Table& row, TextLetters letters)
{
    // Two lines, each cut to 28 characters for the dot layout.
    return {streetWithApartment(row, QStringLiteral(" #"), letters).left(28),
            cityLine(row, false, letters).left(28)};
}

QStringList FormW2gVerify(Table& row, qint64 counter)
{
    // Each finding is prefixed with the row's counter, as in "ID # 12: Date is required".
    const QString id = QStringLiteral("ID # %1: ").arg(counter);
    QStringList findings;
    if (text(row, "Box3Type").trimmed().isEmpty())
        findings << id + QStringLiteral("Type of wager required");
    if (IsNoDate(row.fieldByName(QStringLiteral("Box4"))))
        findings << id + QStringLiteral("Date is required");
    // Raised only when both IDs are blank.
    if (text(row, "Box11").trimmed().isEmpty() && text(row, "Box12").trimmed().isEmpty())
        findings << id + QStringLiteral("IRS may require either a First or Second I.D.");
    return findings;
}

bool FormW2gToken(Table& row, const QString& token, const TTraitPrintOptions& options,
                  QString& value)
{
    // The mailer's full-width image prints the lines whole; every other image cuts them to 35.
    const auto cut = [&options](const QString& line) {
        // imageFlag marks the mailer's full-width image.
        return options.imageFlag ? line : line.left(35);
    };
    const auto client = [&options](const char* field) {
        // Without a client table, the filer's values come back empty.
        const Field* f =
            options.client ? options.client->findField(QString::fromLatin1(field)) : nullptr;
        return f ? f->asString() : QString();
    };
    // Tokens not listed return false and leave value untouched.
    if (token == QLatin1String("~F.6"))
        value = FormatTIN(client("TINType"), client("TIN"), options.suppressDashes);
    else if (token == QLatin1String("~F.7"))
        value = client("TelephoneForQuestions");
    else if (token == QLatin1String("~R.1"))
        value = text(row, "Name1");
    else if (token == QLatin1String("~R.2"))
        value = text(row, "Name2");
    else if (token == QLatin1String("~R.3"))
        value = cut(streetWithApartment(row, QStringLiteral(" # ")));
    else if (token == QLatin1String("~R.4"))
        value = row.fieldByName(QStringLiteral("Foreign")).asBool() ? text(row, "Street3")
                                                                    : cityLine(row, true);
    else if (token == QLatin1String("~R.5") || token == QLatin1String("~R.6") ||
             token == QLatin1String("~ADFT"))
        value.clear();
    else if (token == QLatin1String("~9"))
        value = options.truncateTin
                    ? MaskTIN(text(row, "TINType"), text(row, "TIN"), options.suppressDashes)
                    : FormatTIN(text(row, "TINType"), text(row, "TIN"), options.suppressDashes);
    else if (token == QLatin1String("~13")) {
        const QString state = text(row, "Box13").trimmed();
        // Prints state/payer state ID, using the untrimmed box value; an empty state prints
        // nothing.
        value = state.isEmpty() ? QString()
                                : text(row, "Box13") + QLatin1Char('/') + text(row, "PayerStateID");
    } else if (token == QLatin1String("~3"))
        value = FormW2gWagerDescription(row);
    else
        return false;
    // Reached only for a handled token.
    return true;
}
