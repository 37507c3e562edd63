// The W-2 window's raw print jobs: W-2 copies and the W-3 on PCL laser printers (overlay pages,
// preprinted stock, the 4-UP sheet) and on dot-matrix continuous forms (one or two forms wide,
// with the alignment samples). Where each value goes is the data of forms/w2/W2RawLayout.
#include "W2Window.h"

#include "StateLocalDialog.h"
#include "common/DialogRunner.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "forms/w2/W2RawLayout.h"
#include "print/LaserPrintDialog.h"
#include "print/RawPrinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// In the letters the job sends, cut to the field's size: a cut to a box counts what is printed.
QString text(Table& row, const QString& field)
{
    // FieldText is asked for printer letters.
    return FieldText(row.fieldByName(field), TextLetters::Printer);
}

QString text(Table& row, const char* field)
{
    return text(row, QLatin1String(field));
}

bool flag(Table& row, const char* field)
{
    return row.fieldByName(QLatin1String(field)).asBool();
}

// The figures of the W-3 alignment sample.
TW3Totals w3Sample()
{
    TW3Totals sample;
    // 9999999999 cents is 99,999,999.99, which fills every digit place of the amount masks.
    // HireExempt and RecapText keep the defaults of TW3Totals.
    const Money nines = Money::fromCents(9999999999);
    sample.FormsTallied = 9999999;
    for (Money* box : {&sample.Wages, &sample.Federal, &sample.SSWages, &sample.SSTax,
                       &sample.MDWages, &sample.MDTax, &sample.SSTips, &sample.AllTips,
                       &sample.AdvEIC, &sample.DepCare, &sample.Nonqual, &sample.Deferred,
                       &sample.StateWages, &sample.StateTax, &sample.LocalWages, &sample.LocalTax})
        *box = nines;
    sample.State = QStringLiteral("XX");
    // A 15-character state id of X.
    sample.StateId = QString(15, QLatin1Char('X'));
    return sample;
}

} // namespace

// One resolved layout value. Nothing means the item is skipped, Text is written as is, and Amount
// is written through mask.
struct TW2Window::RawValue
{
    enum class Kind { Nothing, Text, Amount } kind = Kind::Nothing;
    QString text;
    QString mask;
    Money amount;
};

// --- opening the dialogs ----------------------------------------------------------------------

void TW2Window::PrepareRawFiler(bool)
{
    // The employer lines are built once per run into m_employerLines for EmployerLine items.
    // Without a data module, a default address record fills them.
    TClientAddressRecord filer;
    if (TQYDM* dm = dataModule())
        dm->FilerAddressBlock40(filer, true, TextLetters::Printer);
    const QString lines[5] = {filer.Line1, filer.Line2, filer.Line3, filer.Line4, filer.Line5};
    std::copy(std::begin(lines), std::end(lines), std::begin(m_employerLines));
}

void TW2Window::PrepareDotMatrixDialog(TDotMatrixDlg& dialog)
{
    const Preferences& prefs = ctx().prefs;
    // Only 1- and 2-wide W-2 stock is expected; any other width is reported through ShowError.
    if (prefs.W2Width != 1 && prefs.W2Width != 2)
        ShowError(QStringLiteral("Invalid width specified for Form W-2"));
    // The column offset preference becomes the printer's left margin and is also shown in the
    // dialog's info.
    GenericPrinter()->LeftMargin = int(prefs.W2Offset);
    dialog.AddGeneralInfo(QString::number(prefs.W2Width) + QStringLiteral("-Wide, "));
    dialog.AddGeneralInfo(QStringLiteral("Column offset = ") + QString::number(prefs.W2Offset));
}

// --- the values of the layouts ------------------------------------------------------------------

TW2Window::RawValue TW2Window::rawValue(const TW2RawItem& item, const TW2DotStock* stock,
                                        bool laser)
{
    using V = TW2RawItem::Value;
    Table& w2 = txForm();
    Table& client = ClientRow();
    const QString field = QString::fromLatin1(item.field);
    RawValue out;
    // Both helpers fill out and return a copy of it, so each case returns in one expression.
    const auto textOf = [&out](const QString& value) {
        out.kind = RawValue::Kind::Text;
        out.text = value;
        return out;
    };
    const auto amountOf = [&](Money value) {
        out.kind = RawValue::Kind::Amount;
        out.amount = value;
        out.mask = QString::fromLatin1(item.mask);
        // On dot-matrix stock, items flagged Large or Box12 take the stock's mask instead of their
        // own. Laser calls pass no stock and keep item.mask.
        if (stock && item.stockMask == TW2RawItem::StockMask::Large)
            out.mask = stock->largeMask;
        else if (stock && item.stockMask == TW2RawItem::StockMask::Box12)
            out.mask = stock->box12Mask;
        return out;
    };
    // item.cut is the width for most text. It means a line number for EmployerLine and a width for
    // CityLine.
    const auto cut = [&item](const QString& value) { return PrinterText(value, item.cut); };
    const auto cityLine = [&](int width) {
        return flag(w2, "Foreign") ? cut(text(w2, "ForeignStatePostalCC"))
                                   : FormatCityStateZip(text(w2, "City"), text(w2, "State"),
                                                        text(w2, "Zip"), text(w2, "ZipExt"), width);
    };
    switch (item.value) {
    case V::Text:
    // Box14Left reads like plain text; writeDotLine moves it one column left when it is 15
    // characters long.
    case V::Box14Left:
        return textOf(cut(text(w2, field)));
    case V::TrimmedText:
        return textOf(cut(text(w2, field).trimmed()));
    case V::Amount:
        return amountOf(w2.fieldByName(field).asMoney());
    case V::Box12Amount: {
        const Money value = w2.fieldByName(field).asMoney();
        // A zero box 12 amount gives Nothing, so the slot stays blank.
        return value.isZero() ? out : amountOf(value);
    }
    case V::NonqualPlans:
        return amountOf(w2.fieldByName(QStringLiteral("Nonqual")).asMoney() +
                        w2.fieldByName(QStringLiteral("NonqualNot457")).asMoney());
    case V::Mark:
        return flag(w2, item.field) ? textOf(QStringLiteral("X")) : out;
    case V::Ssn: {
        const TLaserDlg* dialog = TLaserDlg::instance();
        // Only laser jobs with the laser dialog open and asking for truncated TINs blank the
        // employee TIN.
        if (laser && dialog && dialog->TruncateTIN())
            return textOf(QString());
        return textOf(FormatTINForPrint(text(w2, "TINType"), text(w2, "TIN"),
                                        flag(w2, "ThirdPartySickPay"), flag(w2, "AppliedFor"),
                                        ctx().prefs.SuppressDashes));
    }
    case V::EmployerTin:
        return textOf(EmployerTinForPrint());
    case V::EmployerLine:
        return textOf(m_employerLines[std::clamp(item.cut, 1, 5) - 1]);
    case V::EmployerBlock:
        return out; // written line by line by the laser routine
    case V::NameAndInitial:
        return textOf(
            cut((text(w2, "FirstName") + QLatin1Char(' ') + text(w2, "MiddleInitial")).trimmed()));
    case V::FirstAndInitial:
        // Only the first name is cut, and the initial is appended after a space even when empty.
        return textOf(cut(text(w2, "FirstName")) + QLatin1Char(' ') + text(w2, "MiddleInitial"));
    case V::CityLine:
        return textOf(cityLine(item.cut));
    case V::CityLine37:
        return textOf(flag(w2, "Foreign") ? text(w2, "ForeignStatePostalCC")
                                          : CityStateZip37(text(w2, "City"), text(w2, "State"),
                                                           text(w2, "Zip"), text(w2, "ZipExt")));
    case V::Corrected:
        if (flag(w2, "Corrected"))
            return textOf(QStringLiteral("- CORRECTED -"));
        // The reissue wording comes from the layout item's own text.
        return flag(w2, "Reissue") ? textOf(QString::fromLatin1(item.text)) : out;
    case V::CodeRight:
        // The code is trimmed and padded on the left to two characters, so a one-letter code sits
        // in the right place.
        return textOf(BlankPadLeft(2, text(w2, field).trimmed()));
    case V::Locality:
        // The locality width comes from the dot-matrix stock, or 7 on laser.
        return textOf(PrinterText(text(w2, field), stock ? stock->localityWidth : 7));
    case V::ClientText:
        return textOf(cut(text(client, field)));
    case V::ClientCityLine: {
        if (flag(client, "Foreign"))
            return textOf(cut(text(client, "Street3")));
        // The client's city is cut to item.cityCut. cityWidth 32 picks the 32-wide city line and
        // any other value the 40-wide one. The ZIP extension is included only when the item asks
        // for it.
        const QString city = TakeLeft(text(client, "City"), item.cityCut);
        const QString ext = item.zipExtension ? text(client, "ZipExt") : QString();
        return textOf(item.cityWidth == 32
                          ? CityStateZip32(city, text(client, "State"), text(client, "Zip"), ext)
                          : CityStateZip40(city, text(client, "State"), text(client, "Zip"), ext));
    }
    case V::ClientAmount:
        return amountOf(client.fieldByName(field).asMoney());
    case V::ClientPhone:
        return textOf(FormatPhoneForPrint(text(client, field)));
    case V::OtherEin:
        return textOf(FormatTIN(QStringLiteral("EIN"), text(client, "W3OtherEIN"),
                                ctx().prefs.SuppressDashes));
    case V::EmployerKind:
        // Prints X when the client's employer-kind code, trimmed and upper-cased, equals the
        // item's text.
        return text(client, "W2TypeOfEmployer").trimmed().toUpper() == QLatin1String(item.text)
                   ? textOf(QStringLiteral("X"))
                   : out;
    case V::ClientMark:
        return flag(client, item.field) ? textOf(QStringLiteral("X")) : out;
    case V::W3Count:
        return textOf(QString::number(m_w3.FormsTallied));
    case V::W3Amount:
        // A field name W3Figure does not answer prints as zero, and one W3Text does not answer
        // prints as empty text.
        return amountOf(W3Figure(m_w3, item.field).value_or(Money()));
    case V::W3Text:
        return textOf(cut(W3Text(m_w3, item.field).value_or(QString())));
    }
    // Reached only by a value the switch does not list, which gives Nothing.
    return out;
}

void TW2Window::writeLaserItems(std::span<const TW2RawItem> items, float rowBase, float columnBase)
{
    TLaserPrinter& job = *m_laserPrinter;
    // The city line closes up under the street when there is no second street line.
    const float street2 = text(txForm(), "Street2").trimmed().isEmpty() ? 0 : 1;
    for (const TW2RawItem& item : items) {
        // Name2 and Street2 are left out when empty, so the block has three to five lines. A
        // five-line block starts one row higher, so it ends on the same row as a four-line one:
        // with item.row 5 it runs from 4 to 8.
        if (item.value == TW2RawItem::Value::EmployerBlock) {
            Table& client = ClientRow();
            const QString name2 = text(client, "Name2");
            // This street2 is the client's text and hides the employee row offset within this
            // branch.
            const QString street2 = text(client, "Street2");
            QStringList lines = {text(client, "Name1")};
            if (!name2.isEmpty())
                lines << name2;
            lines << text(client, "Street1");
            if (!street2.isEmpty())
                lines << street2;
            lines << (flag(client, "Foreign")
                          ? text(client, "Street3")
                          : CityStateZip40(text(client, "City"), text(client, "State"),
                                           text(client, "Zip"), text(client, "ZipExt")));
            const bool five = lines.size() == 5;
            float row = rowBase + item.row - (five ? 1 : 0);
            for (const QString& line : lines) {
                job.MoveTo(row++, columnBase + item.column);
                job.WriteRaw(line);
            }
            continue;
        }
        // Laser items are resolved with no stock, so they keep their own masks and the laser-only
        // TIN rule applies.
        const RawValue value = rawValue(item, nullptr, true);
        if (value.kind == RawValue::Kind::Nothing)
            continue;
        // Items marked streetShift move one row down when the employee has a second street line.
        job.MoveTo(rowBase + item.row + (item.streetShift ? street2 : 0), columnBase + item.column);
        if (value.kind == RawValue::Kind::Amount)
            job.WriteBoxAmount(value.mask, value.amount);
        else
            job.WriteRaw(value.text);
    }
}

void TW2Window::writeDotLine(std::span<const TW2RawItem> items, int line, int shift,
                             const TW2DotStock& stock)
{
    TGenericPrinter& job = *m_genericPrinter;
    for (const TW2RawItem& item : items) {
        // Called once per printed line. Only items whose row equals the line are written, so each
        // item prints on exactly one line, moved right by shift for the right-hand form.
        if (int(item.row) != line)
            continue;
        const RawValue value = rawValue(item, &stock, false);
        int column = int(item.column) + shift;
        if (value.kind == RawValue::Kind::Amount) {
            job.WriteBoxAmountAt(column, value.mask, value.amount);
        } else if (value.kind == RawValue::Kind::Text) {
            // A 15-character box 14 left text starts one column further left; the alignment sample
            // fills these lines with 15 characters.
            if (item.value == TW2RawItem::Value::Box14Left && value.text.size() == 15)
                --column;
            job.WriteAt(column, value.text);
        }
    }
}

// --- PCL laser --------------------------------------------------------------------------------

QString TW2Window::RawTransmittalTitle(bool) const
{
    return QStringLiteral("W-3 ") + clientId();
}

bool TW2Window::BeforeRawCopies(int singleRecord)
{
    // Pending events are processed once the filter has been answered, before the raw job starts.
    if (!AskStateLocalFilter(singleRecord))
        return false;
    QApplication::processEvents();
    return true;
}

TReturnEntryWindow::TLaserPageShape TW2Window::LaserPageShape(const TLaserDlg& dialog) const
{
    // Four-up uses the shape 66, 1, true; otherwise 33, 2, false. The 33 matches the row step
    // PrintLaserW2 uses per position.
    if (dialog.FourUpActive)
        return {66, 1, true};
    return {33, 2, false};
}

void TW2Window::PrintLaserReturn(int slot)
{
    // m_laserFourUp chooses the four-up sheet over the single W-2 at the given position.
    if (m_laserFourUp)
        PrintLaser4Up();
    else
        PrintLaserW2(slot);
}

void TW2Window::PrintLaserW2(int position)
{
    // Each position moves the layout down 33 rows: position 0 starts at row 0 and position 1 at
    // row 33.
    writeLaserItems(W2LaserLayout(), 33.0f * float(position), 0);
}

void TW2Window::PrintLaser4Up()
{
    // The four-up layout is written once at each origin of the descriptor's grid.
    for (const TFourUpOrigin& form : FourUpOrigins(Descriptor().raw.laserFourUpGrid))
        writeLaserItems(W2Laser4UpLayout(), form.row, form.column);
}

void TW2Window::PrintLaserTransmittal()
{
    TLaserPrinter& job = *m_laserPrinter;
    // Totals are computed before the layout reads them. The page setup, cursor and text font come
    // first, and the job is reset afterwards with the AutoRelease preference.
    ComputeW3Totals();
    job.PageSetup(false);
    job.MoveTo(0, 0);
    job.SelectTextFont();
    writeLaserItems(W3LaserLayout(), 0, 0);
    job.Reset(ctx().prefs.AutoRelease);
}

// --- dot matrix -------------------------------------------------------------------------------

void TW2Window::FillAlignmentSample(Table& w2)
{
    // Fills the W-2 row with X text and 999999 cents, 9,999.99, in each amount so every field of
    // the dot-matrix layout has something to print.
    const auto set = [&w2](const char* field, const QString& value) {
        w2.fieldByName(QLatin1String(field)).setAsString(value);
    };
    const auto xs = [](int n) { return QString(n, QLatin1Char('X')); };
    const Money sample = Money::fromCents(999999);
    w2.fieldByName(QStringLiteral("Foreign")).setAsBool(false);
    set("LastName", xs(20));
    set("MiddleInitial", xs(1));
    set("FirstName", xs(15));
    set("Street", xs(30));
    set("Street2", xs(30));
    set("City", xs(19));
    set("State", xs(2));
    set("Zip", xs(5));
    set("ZipExt", xs(4));
    w2.fieldByName(QStringLiteral("Void")).setAsBool(true);
    set("Control", xs(10));
    set("TINType", QStringLiteral("SSN"));
    set("TIN", QStringLiteral("000000000"));
    for (const char* box : {"Wages", "Federal", "SSWages", "SSTax", "MDWages", "MDTax", "SSTips",
                            "AllTips", "AdvEIC", "DepCare", "Nonqual"})
        w2.fieldByName(QLatin1String(box)).setAsMoney(sample);
    // NonqualNot457 is zeroed, so box 11 shows the single sample figure.
    w2.fieldByName(QStringLiteral("NonqualNot457")).setAsMoney(Money());
    for (int n = 1; n <= 4; ++n) {
        w2.fieldByName(QStringLiteral("B12Code%1").arg(n)).setAsString(xs(1));
        w2.fieldByName(QStringLiteral("B12Amt%1").arg(n)).setAsMoney(sample);
    }
    for (int n = 1; n <= 3; ++n)
        w2.fieldByName(QStringLiteral("B14Line%1").arg(n)).setAsString(xs(15));
    for (const char* mark : {"StatutoryEmployee", "RetirementPlan", "ThirdPartySickPay"})
        w2.fieldByName(QLatin1String(mark)).setAsBool(true);
    for (int n = 1; n <= 2; ++n) {
        // Both state slots take the client's state.
        w2.fieldByName(QStringLiteral("State%1").arg(n)).setAsString(text(ClientRow(), "State"));
        w2.fieldByName(QStringLiteral("Local%1").arg(n)).setAsString(xs(7));
        for (const char* amount : {"State%1Wages", "State%1Tax", "Local%1Wages", "Local%1Tax"})
            w2.fieldByName(QString::fromLatin1(amount).arg(n)).setAsMoney(sample);
    }
}

QString TW2Window::DotMatrixProgressName()
{
    return text(txForm(), "EmployeeFullName");
}

void TW2Window::PrintDotMatrixReturn()
{
    PrintDotMatrixW2();
}

void TW2Window::PrintDotMatrixW2()
{
    TGenericPrinter& job = *m_genericPrinter;
    const Preferences& prefs = ctx().prefs;
    // In two-wide mode each line writes the left-form items first, then the standard items shifted
    // by W2DotRightFormShift.
    const bool twoWide = prefs.W2Width == 2;
    const TW2DotStock stock = W2DotStock(int(prefs.W2Width), int(prefs.W2Offset));
    for (int line = 1; line <= W2DotLines; ++line) {
        if (twoWide)
            writeDotLine(W2DotLeftForm(), line, 0, stock);
        writeDotLine(W2DotStandard(), line, twoWide ? W2DotRightFormShift : 0, stock);
        job.NextLine();
    }
    // After W2DotLines lines, the rest of LinesPerForm is fed so the next W-2 starts on the next
    // form.
    job.FeedLines(job.LinesPerForm - W2DotLines);
}

void TW2Window::PrintDotMatrixTransmittal(bool alignment)
{
    TGenericPrinter& job = *m_genericPrinter;
    // The alignment run replaces m_w3 with the sample figures. A later ComputeW3Totals call is
    // needed before real totals print again.
    if (alignment)
        m_w3 = w3Sample();
    else
        ComputeW3Totals();
    // The W-3 always uses one-wide stock with no offset, whatever the W-2 width preference.
    const TW2DotStock stock = W2DotStock(1, 0);
    for (int line = 1; line <= W3DotLines; ++line) {
        writeDotLine(W3DotLayout(), line, 0, stock);
        job.NextLine();
    }
    // A form feed ends the W-3 page.
    job.FormFeed();
}
