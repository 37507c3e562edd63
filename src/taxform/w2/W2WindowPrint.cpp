// The W-2 window's parts of the GDI print routine: the W-2 and W-3 tokens of the form images
// (which the descriptor's sheets place), and the W-2 and W-3 as text on preprinted stock.
#include "W2Window.h"

#include "StateLocalDialog.h"
#include "common/DialogRunner.h"
#include "core/AppContext.h"
#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "datastore/DataModule.h"
#include "forms/w2/EmployerStateIds.h"
#include "print/GdiPrintJob.h"
#include "print/PrintFormsDialog.h"

#include <QScopeGuard>

namespace {

// Amount masks with a plain section and a parenthesised negative section. They differ only in how
// many digit places they allow, and the W-2 tokens use the wide one for boxes 1 to 11.
const QString WideMask = QStringLiteral("00000000000.00;(000000000.00)");
const QString MediumMask = QStringLiteral("000000000.00;(0000000.00)");
const QString NarrowMask = QStringLiteral("00000000.00;(000000.00)");

QString text(Table& row, const char* field)
{
    return row.fieldByName(QLatin1String(field)).asString();
}

bool flag(Table& row, const char* field)
{
    return row.fieldByName(QLatin1String(field)).asBool();
}

} // namespace

// m_w3Mode chooses between W-2 and W-3 tokens. PrintGdiTransmittal sets it while the transmittal
// sheet plays, and BeforeCopies clears it for the W-2 copies.
bool TW2Window::FormToken(const QString& token, QString& value)
{
    const bool known = m_w3Mode ? W3Token(token, value) : W2Token(token, value);
    // Every known token value is printed in upper case, including names and addresses.
    if (known)
        value = value.toUpper();
    return known;
}

QString TW2Window::EmployerTinForPrint() const
{
    Table& client = ClientRow();
    // The false argument stands where the W-2 passes its applied-for flag, so the employer TIN
    // never takes that case. The client's third-party sick pay payer flag is passed on, and dashes
    // follow SuppressDashes.
    return FormatTINForPrint(text(client, "TINType"), text(client, "TIN"),
                             flag(client, "W3ThirdPartySickPayPayer"), false,
                             ctx().prefs.SuppressDashes);
}

QString TW2Window::AmountText(const QString& mask, Money amount) const
{
    // Turns FormatAmount's output parameter into a return value for the token handlers.
    QString out;
    FormatAmount(mask, out, amount);
    return out;
}

bool TW2Window::W2Token(const QString& token, QString& value)
{
    Table& w2 = const_cast<TW2Window*>(this)->txForm();
    // The SuppressDashes preference, passed only to the employee TIN formatting below.
    const bool raw = ctx().prefs.SuppressDashes;
    const auto amount = [&](const char* field, const QString& mask) {
        return AmountText(mask, w2.fieldByName(QLatin1String(field)).asMoney());
    };
    // Field names of boxes 1 to 10 in box order. The numeric fallback at the end indexes this with
    // box - 1, so ~1 reads Wages and ~10 reads DepCare.
    static const char* const boxes[10] = {"Wages", "Federal", "SSWages", "SSTax",  "MDWages",
                                          "MDTax", "SSTips",  "AllTips", "AdvEIC", "DepCare"};
    if (token == QLatin1String("~A")) {
        // The employee TIN is left blank when the GDI print dialog is open and asks for truncated
        // TINs. With no dialog it prints in full.
        const TGDIDlg* dialog = TGDIDlg::instance();
        value = dialog && dialog->TruncateTIN()
                    ? QString()
                    : FormatTINForPrint(text(w2, "TINType"), text(w2, "TIN"),
                                        flag(w2, "ThirdPartySickPay"), flag(w2, "AppliedFor"), raw);
    } else if (token == QLatin1String("~B")) {
        value = EmployerTinForPrint();
    } else if (token.startsWith(QLatin1String("~C.")) && token.size() == 4) {
        // ~C.1 to ~C.5 give the data module's filer address lines. A non-digit gives n = 0, so it,
        // a digit above 5 or a missing data module all make the token unknown.
        TQYDM* dm = dataModule();
        const int n = token.right(1).toInt();
        if (!dm || n < 1 || n > 5)
            return false;
        const TClientAddressRecord& filer = dm->FilerAddress;
        const QString lines[5] = {filer.Line1, filer.Line2, filer.Line3, filer.Line4, filer.Line5};
        value = lines[n - 1];
    } else if (token == QLatin1String("~D")) {
        value = text(w2, "Control");
    } else if (token == QLatin1String("~E")) {
        value = text(w2, "EmployeeFullName");
    } else if (token == QLatin1String("~E.1")) {
        // The outer trim drops the space when the middle initial is empty: "Ann" plus " " plus ""
        // prints "Ann".
        value = (text(w2, "FirstName").trimmed() + QLatin1Char(' ') + text(w2, "MiddleInitial"))
                    .trimmed();
    } else if (token == QLatin1String("~E.2")) {
        value = text(w2, "LastName");
    } else if (token == QLatin1String("~SU")) {
        value = text(w2, "Suffix");
    } else if (token == QLatin1String("~F.0")) {
        // The client's W2SuppressFullName flag blanks this line on every W-2 of that client.
        value = flag(ClientRow(), "W2SuppressFullName") ? QString() : text(w2, "EmployeeFullName");
    } else if (token == QLatin1String("~F.1")) {
        value = text(w2, "Street");
    } else if (token == QLatin1String("~F.2")) {
        value = text(w2, "Street2");
    } else if (token == QLatin1String("~F.3")) {
        // Foreign addresses print their state, postal code and country text in place of the city,
        // state and ZIP line.
        value = flag(w2, "Foreign") ? text(w2, "ForeignStatePostalCC")
                                    : FormatCityStateZip(text(w2, "City"), text(w2, "State"),
                                                         text(w2, "Zip"), text(w2, "ZipExt"), 0);
    } else if (token == QLatin1String("~F.4")) {
        value = text(w2, "ForeignCountry");
    } else if (token == QLatin1String("~RE")) {
        // Corrected wins over Reissue when both flags are set; with neither, the line is blank.
        value = flag(w2, "Corrected") ? QStringLiteral("- CORRECTED -")
                : flag(w2, "Reissue") ? QStringLiteral("REISSUED STATEMENT")
                                      : QString();
    } else if (token == QLatin1String("~ADFT") || token.startsWith(QLatin1String("~IND."))) {
        // The advanced-feature and ~IND. tokens are answered by the shared return-window handler,
        // and its result is returned as is.
        return CommonFormToken(token, value);
    } else if (token == QLatin1String("~11")) {
        // Box 11 prints the sum of the two nonqualified plan fields.
        value = AmountText(WideMask, w2.fieldByName(QStringLiteral("Nonqual")).asMoney() +
                                         w2.fieldByName(QStringLiteral("NonqualNot457")).asMoney());
    } else if (token.size() == 4 && token.startsWith(QLatin1String("~12"))) {
        // ~12A to ~12D map letters to code slots 1 to 4. For example, ~12C gives 'C' - 'A' + 1 = 3
        // and reads B12Code3. A fifth letter or a digit falls outside 1..4 and is unknown.
        const int slot = token.at(3).unicode() - 'A' + 1;
        if (slot < 1 || slot > 4)
            return false;
        value = w2.fieldByName(QStringLiteral("B12Code%1").arg(slot)).asString();
    } else if (token.size() == 6 && token.startsWith(QLatin1String("~12")) &&
               token.endsWith(QLatin1String(".1"))) {
        const int slot = token.at(3).unicode() - 'A' + 1;
        if (slot < 1 || slot > 4)
            return false;
        value =
            AmountText(MediumMask, w2.fieldByName(QStringLiteral("B12Amt%1").arg(slot)).asMoney());
    } else if (token == QLatin1String("~13A") || token == QLatin1String("~13B") ||
               token == QLatin1String("~13C")) {
        static const char* const marks[3] = {"StatutoryEmployee", "RetirementPlan",
                                             "ThirdPartySickPay"};
        // ~13A, ~13B and ~13C index the mark fields by letter, so ~13B prints X when
        // RetirementPlan is set.
        value = flag(w2, marks[token.at(3).unicode() - 'A']) ? QStringLiteral("X") : QString();
    } else if (token.size() == 4 && token.startsWith(QLatin1String("~14"))) {
        // ~14A to ~14D read B14Line1 to B14Line4 by the same letter-to-number rule as box 12.
        const int line = token.at(3).unicode() - 'A' + 1;
        if (line < 1 || line > 4)
            return false;
        value = w2.fieldByName(QStringLiteral("B14Line%1").arg(line)).asString();
    } else if ((token.startsWith(QLatin1String("~S")) || token.startsWith(QLatin1String("~L"))) &&
               token.size() >= 3 &&
               (token.at(2) == QLatin1Char('1') || token.at(2) == QLatin1Char('2'))) {
        const QString n = token.mid(2, 1);
        const QString rest = token.mid(3);
        const bool state = token.at(1) == QLatin1Char('S');
        if (state && rest.isEmpty())
            value = w2.fieldByName(QStringLiteral("State%1ToPrint").arg(n)).asString();
        else if (state && rest == QLatin1String("ID"))
            value = w2.fieldByName(QStringLiteral("PayerState%1Number").arg(n)).asString();
        else if (rest == QLatin1String("WG"))
            value = AmountText(MediumMask, w2.fieldByName((state ? QStringLiteral("State%1Wages")
                                                                 : QStringLiteral("Local%1Wages"))
                                                              .arg(n))
                                               .asMoney());
        else if (rest == QLatin1String("WH"))
            value = AmountText(
                NarrowMask,
                w2.fieldByName(
                      (state ? QStringLiteral("State%1Tax") : QStringLiteral("Local%1Tax")).arg(n))
                    .asMoney());
        else if (!state && rest.isEmpty())
            value = w2.fieldByName(QStringLiteral("Local%1").arg(n)).asString();
        else
            return false;
    } else {
        // Anything else must be ~ followed by exactly the decimal text of a number from 1 to 10.
        // The round-trip compare rejects forms such as ~01 that toInt alone would accept.
        bool number = false;
        const int box = token.mid(1).toInt(&number);
        if (!number || box < 1 || box > 10 || token.mid(1) != QString::number(box))
            return false;
        value = amount(boxes[box - 1], WideMask);
    }
    return true;
}

bool TW2Window::W3Token(const QString& token, QString& value)
{
    Table& client = ClientRow();
    const TW3Totals& w3 = m_w3;
    // The client's employer-kind code, trimmed and upper-cased, so " r" matches "R".
    const QString kind = text(client, "W2TypeOfEmployer").trimmed().toUpper();
    const auto mark = [](bool on) { return on ? QStringLiteral("X") : QString(); };
    // Employer-kind codes for ~B1 to ~B8 by index. The empty entry at index 6 is never compared,
    // because ~B7 prints the third-party sick pay payer mark instead.
    static const char* const kinds[8] = {"R", "M", "A", "X", "H", "Q", "", "F"};
    const Money boxes[10] = {w3.Wages, w3.Federal, w3.SSWages, w3.SSTax,  w3.MDWages,
                             w3.MDTax, w3.SSTips,  w3.AllTips, w3.AdvEIC, w3.DepCare};
    if (token == QLatin1String("~A")) {
        // The W-3 has no employee TIN, so ~A always prints blank in W-3 mode.
        value.clear();
    } else if (token.size() == 3 && token.startsWith(QLatin1String("~B")) &&
               token.at(2) >= QLatin1Char('1') && token.at(2) <= QLatin1Char('8')) {
        // The digit becomes a zero-based index: ~B1 gives 0, ~B8 gives 7.
        const int n = token.at(2).unicode() - '1';
        value = n == 6 ? mark(flag(client, "W3ThirdPartySickPayPayer"))
                       : mark(kind == QLatin1String(kinds[n]));
    } else if (token == QLatin1String("~C")) {
        // The count of W-2s that ComputeW3Totals tallied into m_w3.
        value = QString::number(w3.FormsTallied);
    } else if (token == QLatin1String("~D")) {
        value = text(client, "W2EstablishmentNumber");
    } else if (token == QLatin1String("~E")) {
        value = EmployerTinForPrint();
    } else if (token == QLatin1String("~F")) {
        // Employer name and address lines are cut to 36 characters, and the city to 21 before the
        // 40-wide city line is built.
        value = TakeLeft(text(client, "Name1"), 36);
    } else if (token == QLatin1String("~G.1") || token == QLatin1String("~G.2") ||
               token == QLatin1String("~G.3")) {
        static const char* const lines[3] = {"Name2", "Street1", "Street2"};
        // ~G.1 to ~G.3 take the line from the last character: ~G.2 gives index 1, Street1.
        value = TakeLeft(text(client, lines[token.right(1).toInt() - 1]), 36);
    } else if (token == QLatin1String("~G.4")) {
        // A foreign employer prints Street3 where the city, state and ZIP line would go.
        value = flag(client, "Foreign")
                    ? TakeLeft(text(client, "Street3"), 36)
                    : CityStateZip40(TakeLeft(text(client, "City"), 21), text(client, "State"),
                                     text(client, "Zip"), text(client, "ZipExt"));
    } else if (token == QLatin1String("~H")) {
        value = FormatTIN(QStringLiteral("EIN"), text(client, "W3OtherEIN"),
                          ctx().prefs.SuppressDashes);
    } else if (token == QLatin1String("~11")) {
        value = AmountText(WideMask, w3.Nonqual);
    } else if (token == QLatin1String("~12A")) {
        value = AmountText(WideMask, w3.Deferred);
    } else if (token == QLatin1String("~12B")) {
        value = AmountText(WideMask, w3.HireExempt);
    } else if (token == QLatin1String("~13")) {
        value = w3.RecapText;
    } else if (token == QLatin1String("~14")) {
        // Third-party sick pay withholding comes from the client row, not from the tallied totals.
        value = AmountText(WideMask,
                           client.fieldByName(QStringLiteral("W3ThirdPartySickPayWH")).asMoney());
    } else if (token == QLatin1String("~15")) {
        value = w3.State;
    } else if (token == QLatin1String("~15.1")) {
        value = w3.StateId;
    } else if (token == QLatin1String("~16") || token == QLatin1String("~17") ||
               token == QLatin1String("~18") || token == QLatin1String("~19")) {
        const Money sums[4] = {w3.StateWages, w3.StateTax, w3.LocalWages, w3.LocalTax};
        // ~16 to ~19 index the four totals by number minus 16. For example, ~18 gives index 2,
        // LocalWages.
        value = AmountText(WideMask, sums[token.mid(1).toInt() - 16]);
    } else if (token == QLatin1String("~CONTACT")) {
        value = text(client, "Contact");
    } else if (token == QLatin1String("~TELEPHONE")) {
        value = text(client, "Telephone");
    } else if (token == QLatin1String("~EMAIL")) {
        value = text(client, "EMail");
    } else if (token == QLatin1String("~FAX")) {
        value = text(client, "Fax");
    } else {
        // Boxes 1 to 10 of the W-3 follow the same strict number rule as the W-2, reading the
        // tallied totals.
        bool number = false;
        const int box = token.mid(1).toInt(&number);
        if (!number || box < 1 || box > 10 || token.mid(1) != QString::number(box))
            return false;
        value = AmountText(WideMask, boxes[box - 1]);
    }
    return true;
}

void TW2Window::PrepareReturnForPrint()
{
    // The W-2's boxes are its own fields; the employer block was filled with the dialog.
}

bool TW2Window::BeforeCopies(TGDIDlg& dialog)
{
    // Every W-2 copy run starts in W-2 token mode. The result is false only when the state and
    // locality dialog was aborted.
    m_w3Mode = false;
    return AskStateLocalFilter(dialog.SingleRecord);
}

bool TW2Window::PrintsReturn()
{
    // Each W-2's two states and two localities are matched against the choices held by the filter
    // dialog.
    Table& w2 = txForm();
    return StateLocalFilter().Matches(text(w2, "State1"), text(w2, "State2"), text(w2, "Local1"),
                                      text(w2, "Local2"));
}

TfmStateLocalDialog& TW2Window::StateLocalFilter()
{
    // The filter dialog is created on first use and bound to the form table's database, table name
    // and client id. Later calls reuse it.
    if (!m_stateLocal) {
        m_stateLocal = std::make_unique<TfmStateLocalDialog>(this);
        m_stateLocal->SetTable(&txForm().database(), txForm().tableName(), clientId());
    }
    return *m_stateLocal;
}

bool TW2Window::AskStateLocalFilter(int singleRecord)
{
    TfmStateLocalDialog& filter = StateLocalFilter();
    // When m_stateIds reports no ids, or a single record is printed, the dialog is not shown. It
    // is only reset, and the run goes on.
    if (!m_stateIds->any() || singleRecord != 0) {
        filter.Reset();
        return true;
    }
    return runDialog(filter) != TfmStateLocalDialog::Aborted;
}

// --- the W-3 ----------------------------------------------------------------------------------

bool TW2Window::PrintGdiTransmittal()
{
    const TGDIDlg* dialog = TGDIDlg::instance();
    // Summary form ids come from the GDI dialog. Without a dialog the list is empty and the text
    // layout is used.
    const QStringList formIds =
        dialog ? FormIdList(dialog->FormIdsOf(CopyBox::Summary)) : QStringList();
    // Totals are computed before either path, so both the tokens and PrintGdiW3 read fresh figures
    // in m_w3.
    ComputeW3Totals();
    if (formIds.isEmpty()) {
        PrintGdiW3();
        return true;
    }
    // The guard turns W-3 mode off when PlaySheet returns or throws, so later W-2 tokens are not
    // answered from the totals.
    m_w3Mode = true;
    const auto w3Off = qScopeGuard([this] { m_w3Mode = false; });
    return PlaySheet(Descriptor().print.transmittalSheet, formIds, 0);
}

void TW2Window::PrintGdiW3()
{
    Table& client = ClientRow();
    const TW3Totals& w3 = m_w3;
    // The left column's mask has one more digit place than the right column's.
    const QString left = QStringLiteral("000000000000.00;(0000000000.00)");
    const QString right = QStringLiteral("00000000000.00;(000000000.00)");
    SetPrinterFont(10);
    SetFormIndex(0);
    const QString kind = text(client, "W2TypeOfEmployer").trimmed().toUpper();
    // Four check-box columns. The upper row, at 6.8, marks kinds R, M, A and F. The lower row, at
    // 8.9, marks X, H and Q in the first three columns and the third-party sick pay payer in the
    // fourth.
    const float markColumns[4] = {17.2f, 22.2f, 27.2f, 33.2f};
    const char* const upper[4] = {"R", "M", "A", "F"};
    const char* const lower[3] = {"X", "H", "Q"};
    for (int i = 0; i < 4; ++i)
        if (kind == QLatin1String(upper[i]))
            PrintText(QStringLiteral("X"), markColumns[i], 6.8f);
    // Totals print as left and right pairs at columns 42 and 65, stepping down two rows per pair.
    PrintAmount(left, w3.Wages, 42, 7);
    PrintAmount(right, w3.Federal, 65, 7);
    for (int i = 0; i < 3; ++i)
        if (kind == QLatin1String(lower[i]))
            PrintText(QStringLiteral("X"), markColumns[i], 8.9f);
    if (flag(client, "W3ThirdPartySickPayPayer"))
        PrintText(QStringLiteral("X"), markColumns[3], 8.9f);
    PrintAmount(left, w3.SSWages, 42, 9);
    PrintAmount(right, w3.SSTax, 65, 9);
    PrintText(QString::number(w3.FormsTallied), 12, 11);
    PrintText(text(client, "W2EstablishmentNumber"), 27, 11);
    PrintAmount(left, w3.MDWages, 42, 11);
    PrintAmount(right, w3.MDTax, 65, 11);
    PrintText(EmployerTinForPrint(), 15, 13);
    PrintAmount(left, w3.SSTips, 42, 13);
    PrintAmount(right, w3.AllTips, 65, 13);
    PrintText(TakeLeft(text(client, "Name1"), 36), 7, 15);
    PrintAmount(left, w3.AdvEIC, 42, 15);
    PrintAmount(right, w3.DepCare, 65, 15);
    PrintText(TakeLeft(text(client, "Name2"), 36), 7, 16.5f);
    PrintAmount(left, w3.Nonqual, 42, 17);
    PrintAmount(right, w3.Deferred, 65, 17);
    PrintText(TakeLeft(text(client, "Street1"), 36), 7, 18);
    PrintText(TakeLeft(text(client, "Street2"), 36), 7, 19);
    // The recap text prints one size smaller than the rest, and the font goes back to 10 for the
    // next amount.
    SetPrinterFont(9);
    PrintText(w3.RecapText, 39, 19);
    SetPrinterFont(10);
    PrintAmount(right, w3.HireExempt, 65, 19);
    PrintText(flag(client, "Foreign")
                  ? TakeLeft(text(client, "Street3"), 36)
                  : CityStateZip40(TakeLeft(text(client, "City"), 21), text(client, "State"),
                                   text(client, "Zip"), text(client, "ZipExt")),
              7, 20);
    // Third-party sick pay withholding comes from the client row, as it does for the ~14 token.
    PrintAmount(left, client.fieldByName(QStringLiteral("W3ThirdPartySickPayWH")).asMoney(), 42,
                21);
    PrintText(
        FormatTIN(QStringLiteral("EIN"), text(client, "W3OtherEIN"), ctx().prefs.SuppressDashes),
        15, 23);
    // State, state id and state and local totals share the bottom rows. The contact block follows,
    // with phone and fax through FormatPhoneForPrint.
    PrintText(w3.State, 7, 25);
    PrintText(w3.StateId, 16, 25);
    PrintAmount(left, w3.StateWages, 42, 25);
    PrintAmount(right, w3.StateTax, 65, 25);
    PrintAmount(left, w3.LocalWages, 42, 27);
    PrintAmount(right, w3.LocalTax, 65, 27);
    PrintText(text(client, "Contact"), 7, 28.9f);
    PrintText(FormatPhoneForPrint(text(client, "Telephone")), 40.9f, 28.9f);
    PrintText(text(client, "EMail"), 7, 30.9f);
    PrintText(FormatPhoneForPrint(text(client, "Fax")), 40.9f, 30.9f);
}

// --- the preprinted W-2 -------------------------------------------------------------------------

void TW2Window::PrintGdiReturn(int slot)
{
    Table& w2 = txForm();
    const QString boxMask = QStringLiteral("0000000000.00;(00000000.00)");
    const QString smallMask = QStringLiteral("0000000.00;(00000.00)");
    const QString taxMask = QStringLiteral("000000.00;(0000.00)");
    const auto money = [&w2](const QString& field) { return w2.fieldByName(field).asMoney(); };
    SetPrinterFont(12);
    // The slot from the print routine goes to SetFormIndex, unlike the W-3, which always uses
    // index 0.
    SetFormIndex(float(slot));
    SetFormPitch(5.5);
    // Corrected wins over Reissue, the same rule as the ~RE token.
    PrintText(flag(w2, "Corrected") ? QStringLiteral("- CORRECTED -")
              : flag(w2, "Reissue") ? QStringLiteral("REISSUED STATEMENT")
                                    : QString(),
              61, 2.5f);
    PrintText(FormatTINForPrint(text(w2, "TINType"), text(w2, "TIN"), flag(w2, "ThirdPartySickPay"),
                                flag(w2, "AppliedFor"), ctx().prefs.SuppressDashes),
              26, 4.85f);
    PrintText(EmployerTinForPrint(), 20, 6.9f);
    TQYDM* dm = dataModule();
    // Without a data module, a default address record is used for the five employer lines.
    const TClientAddressRecord filer = dm ? dm->FilerAddress : TClientAddressRecord();
    const QString lines[5] = {filer.Line1, filer.Line2, filer.Line3, filer.Line4, filer.Line5};
    const float lineRows[5] = {8.9f, 9.9f, 10.9f, 11.9f, 12.9f};
    // Boxes 1 to 10 as five left and right pairs at columns 49 and 66. The same loop writes the
    // five employer address lines at column 7, on their own rows.
    const char* const pairs[5][2] = {{"Wages", "Federal"},
                                     {"SSWages", "SSTax"},
                                     {"MDWages", "MDTax"},
                                     {"SSTips", "AllTips"},
                                     {"AdvEIC", "DepCare"}};
    const float pairRows[5] = {6.9f, 8.9f, 10.9f, 12.9f, 14.9f};
    for (int i = 0; i < 5; ++i) {
        PrintAmount(boxMask, money(QLatin1String(pairs[i][0])), 49, pairRows[i]);
        PrintAmount(boxMask, money(QLatin1String(pairs[i][1])), 66, pairRows[i]);
        PrintText(lines[i], 7, lineRows[i]);
    }
    PrintText(text(w2, "Control"), 20, 14.8f);
    // First name and middle initial are cut to 16 characters after trimming.
    PrintText(
        TakeLeft((text(w2, "FirstName").trimmed() + QLatin1Char(' ') + text(w2, "MiddleInitial"))
                     .trimmed(),
                 16),
        7, 16.85f);
    PrintText(text(w2, "LastName"), 26, 16.85f);
    PrintText(text(w2, "Suffix"), 44, 16.85f);
    // Box 11 is the sum of both nonqualified plan fields, as in the ~11 token.
    PrintAmount(boxMask, money(QStringLiteral("Nonqual")) + money(QStringLiteral("NonqualNot457")),
                49, 16.9f);
    const float codeRows[4] = {16.9f, 18.9f, 20.9f, 22.9f};
    // Each box 12 code prints at column 66. Its amount prints at 70 only when non-zero, so an
    // empty slot shows no zeros.
    for (int slotOf12 = 1; slotOf12 <= 4; ++slotOf12) {
        PrintText(w2.fieldByName(QStringLiteral("B12Code%1").arg(slotOf12)).asString(), 66,
                  codeRows[slotOf12 - 1]);
        const Money amount = money(QStringLiteral("B12Amt%1").arg(slotOf12));
        if (amount != Money())
            PrintAmount(smallMask, amount, 70, codeRows[slotOf12 - 1]);
    }
    const char* const marks[3] = {"StatutoryEmployee", "RetirementPlan", "ThirdPartySickPay"};
    const float markColumns[3] = {49.3f, 54.3f, 59.3f};
    for (int i = 0; i < 3; ++i)
        if (flag(w2, marks[i]))
            PrintText(QStringLiteral("X"), markColumns[i], 18.95f);
    // The client's W2SuppressFullName flag leaves the full-name line empty.
    if (!flag(ClientRow(), "W2SuppressFullName"))
        PrintText(text(w2, "EmployeeFullName"), 7, 19);
    PrintText(text(w2, "Street"), 7, 20);
    PrintText(text(w2, "Street2"), 7, 21);
    // Foreign employees get the postal text and country on two lines in place of the city line.
    if (flag(w2, "Foreign")) {
        PrintText(text(w2, "ForeignStatePostalCC"), 7, 22);
        PrintText(text(w2, "ForeignCountry"), 7, 23);
    } else {
        PrintText(FormatCityStateZip(text(w2, "City"), text(w2, "State"), text(w2, "Zip"),
                                     text(w2, "ZipExt"), 0),
                  7, 22);
    }
    // Only three box 14 lines print on this stock.
    PrintText(text(w2, "B14Line1"), 48.5f, 21);
    PrintText(text(w2, "B14Line2"), 48.5f, 22);
    PrintText(text(w2, "B14Line3"), 48.5f, 23);
    // Two state and local rows, one per slot, each with state, employer state number, wages, tax
    // and locality name.
    const float slotRows[2] = {25.8f, 27.7f};
    for (int n = 1; n <= 2; ++n) {
        const float row = slotRows[n - 1];
        PrintText(w2.fieldByName(QStringLiteral("State%1ToPrint").arg(n)).asString(), 7, row);
        PrintText(w2.fieldByName(QStringLiteral("PayerState%1Number").arg(n)).asString(), 11, row);
        PrintAmount(smallMask, money(QStringLiteral("State%1Wages").arg(n)), 29.5f, row);
        PrintAmount(taxMask, money(QStringLiteral("State%1Tax").arg(n)), 41.5f, row);
        PrintAmount(smallMask, money(QStringLiteral("Local%1Wages").arg(n)), 52.5f, row);
        PrintAmount(taxMask, money(QStringLiteral("Local%1Tax").arg(n)), 64.5f, row);
        PrintText(w2.fieldByName(QStringLiteral("Local%1").arg(n)).asString(), 74.08f, row);
    }
}
