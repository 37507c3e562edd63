// The raw print routines of the 1099 windows: PCL laser copies on overlay pages or preprinted
// stock, dot-matrix forms on continuous stock, and Form 1096 on both. What differs between the
// types (pages, rows, columns, the 1096 marks) comes from the descriptor's raw layout.
#include "Form1099Window.h"

#include "common/DialogRunner.h"
#include "common/PrinterInfo.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "print/LaserPrintDialog.h"
#include "print/RawPrinter.h"
#include "print/RecipientAddress.h"
#include "shell/MainWindow.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <algorithm>

namespace {

// The 1096 pictures: one for the federal tax box, and a total picture that is wider on laser than
// on dot matrix.
const QString Mask1096Federal = QStringLiteral("00000000.00;(000000.00)");
const QString MaskLaser1096Total = QStringLiteral("000000000000.00;(0000000000.00)");
const QString MaskDot1096Total = QStringLiteral("0000000000.00;(00000000.00)");
// Fill amount that an alignment 1096 on dot matrix prints in both amount boxes.
const Money AlignmentAmount = Money::fromCents(999999999);

// In the letters the job sends, cut to the field's size: a cut to a box counts what is printed.
QString printed(Table& table, const QString& field)
{
    return FieldText(&table, field, TextLetters::Printer);
}

// Only a width of exactly 32 gives the 32-column city line; any other width gives the 40-column
// one.
QString cityLine(Table& table, int width)
{
    const QString city = printed(table, QStringLiteral("City"));
    const QString state = printed(table, QStringLiteral("State"));
    const QString zip = printed(table, QStringLiteral("Zip"));
    const QString ext = printed(table, QStringLiteral("ZipExt"));
    return width == 32 ? CityStateZip32(city, state, zip, ext)
                       : CityStateZip40(city, state, zip, ext);
}

} // namespace

// --- opening the dialogs ----------------------------------------------------------------------

void T1099Window::PrepareRawFiler(bool dot)
{
    // Fills m_filerLines, which rawItemText reads for filer lines and the phone, from the client
    // in printer letters. Without a data module, all five lines stay empty.
    TQYDM* dm = dataModule();
    TClientAddressRecord filer;
    if (dm) {
        const TextLetters letters = TextLetters::Printer;
        // Three-line types take the short block, 32 wide on dot matrix. Other types take the full
        // block on dot matrix or the 40-column block on laser, each given the type's five-line
        // flag.
        if (Descriptor().filerThreeLines) {
            if (dot)
                dm->FilerShortAddress32(filer, letters);
            else
                dm->FilerShortAddress(filer, letters);
        } else if (dot) {
            dm->FilerAddressBlock(filer, Descriptor().filerFiveLines, letters);
        } else {
            dm->FilerAddressBlock40(filer, Descriptor().filerFiveLines, letters);
        }
    }
    const QString lines[5] = {filer.Line1, filer.Line2, filer.Line3, filer.Line4, filer.Line5};
    std::copy(std::begin(lines), std::end(lines), std::begin(m_filerLines));
}

// --- item texts -------------------------------------------------------------------------------

QString T1099Window::rawItemText(const TRawItem& item, bool dot, bool truncateTin)
{
    using K = TRawItem::Kind;
    Table& row = txForm();
    const bool raw = ctx().prefs.SuppressDashes;
    const auto text = [&row](const QString& field) { return printed(row, field); };
    const auto cut = [](const QString& value, int width) {
        return width > 0 ? TakeLeft(value, width) : value;
    };
    switch (item.kind) {
    case K::CheckX:
        // Always "X"; itemPrints decides from the field whether the mark prints at all.
        return QStringLiteral("X");
    case K::Text:
    case K::FedText:
    case K::TextSmallWhenLong:
        return cut(text(item.field), item.index);
    case K::Date:
        return DateText(row.fieldByName(item.field).asDate(),
                        item.picture.isEmpty() ? QStringLiteral("MMddyyyy") : item.picture);
    case K::FilerLine:
        return cut(m_filerLines[std::clamp(item.index, 1, 5) - 1],
                   dot ? Descriptor().raw.dotFilerWidth : Descriptor().raw.laserFilerWidth);
    case K::FilerPhone:
        // The phone uses the filer line named by index only when that line is blank. An index
        // outside 1..5 always gets the phone.
        if (item.index >= 1 && item.index <= 5 && !m_filerLines[item.index - 1].trimmed().isEmpty())
            return QString();
        return FilerTelephone(TextLetters::Printer);
    case K::FilerTin:
        return FormatTIN(printed(ClientRow(), QStringLiteral("TINType")),
                         printed(ClientRow(), QStringLiteral("TIN")), raw);
    case K::RecipientTin:
        // Truncation applies only on laser; dot matrix always prints the full TIN.
        return !dot && truncateTin ? MaskTIN(text("TINType"), text("TIN"), raw)
                                   : FormatTIN(text("TINType"), text("TIN"), raw);
    case K::InsuredTin: {
        // The insured's number, read from the item's field, is always formatted as an SSN.
        const QString ssn = QStringLiteral("SSN");
        return !dot && truncateTin ? MaskTIN(ssn, text(item.field), raw)
                                   : FormatTIN(ssn, text(item.field), raw);
    }
    case K::RecipientLine: {
        // Reads the block the laser routines store in m_recipientBlock, with the index clamped to
        // 1..6.
        const TRecipientAddressRecord& r = m_recipientBlock;
        const QString lines[6] = {r.Line1, r.Line2, r.Line3, r.Line4, r.Line5, r.Line6};
        return lines[std::clamp(item.index, 1, 6) - 1];
    }
    case K::InsuredLine: {
        // Types with no second-block function have no insured lines. An index past the returned
        // lines gives an empty text.
        const QStringList lines = Descriptor().raw.secondBlock
                                      ? Descriptor().raw.secondBlock(row, TextLetters::Printer)
                                      : QStringList();
        return item.index >= 1 && item.index <= lines.size() ? lines.at(item.index - 1) : QString();
    }
    case K::FedStreet:
    case K::DotStreet: {
        // The apartment joins the street as " #" plus the apartment. The result is cut to 32
        // characters on dot matrix and 40 on laser.
        const QString apartment = NoApartmentInPrint() ? QString() : text("Apartment").trimmed();
        const QString street = apartment.isEmpty()
                                   ? text("Street")
                                   : text("Street").trimmed() + QStringLiteral(" #") + apartment;
        return TakeLeft(street, dot ? 32 : 40);
    }
    case K::FedCity:
    case K::DotCity:
        // A foreign address prints its third street line instead, cut to 32 characters only on dot
        // matrix.
        return row.fieldByName(QStringLiteral("Foreign")).asBool()
                   ? (dot ? TakeLeft(text("Street3"), 32) : text("Street3"))
                   : cityLine(row, dot ? 32 : 40);
    case K::InsuredCity:
        // The insured city line reads "City, ST Zip" from the Ins fields, with the city trimmed
        // and no ZIP extension.
        return row.fieldByName(QStringLiteral("Foreign")).asBool()
                   ? text("InsStreet3")
                   : text("InsCity").trimmed() + QStringLiteral(", ") + text("InsState") +
                         QLatin1Char(' ') + text("InsZip");
    case K::StateSlash: {
        // Joins state and number as "CA/123", and a positive index cuts the result to that width.
        // itemPrints keeps out an empty state.
        const QString slashed = text(item.field) + QLatin1Char('/') + text(item.other);
        return item.index > 0 ? TakeLeft(slashed, item.index) : slashed;
    }
    case K::ClientText:
        return printed(ClientRow(), item.field);
    case K::TextRight:
        return BlankPadLeft(item.index, text(item.field).trimmed());
    case K::Amount:
        // Amounts have no text here; the callers write them as box amounts.
        break;
    }
    return QString();
}

namespace {

// Whether an item prints at all for this return: flags, states and dates that are empty
// print nothing (and move nowhere).
bool itemPrints(const TRawItem& item, Table& row)
{
    using K = TRawItem::Kind;
    switch (item.kind) {
    case K::CheckX:
        return row.fieldByName(item.field).asBool();
    case K::StateSlash:
        return !FieldText(&row, item.field).trimmed().isEmpty();
    case K::Date:
        return !IsNoDate(row.fieldByName(item.field));
    default:
        return true;
    }
}

} // namespace

// --- PCL laser --------------------------------------------------------------------------------

QString T1099Window::RawTransmittalTitle(bool dotMatrix) const
{
    // The dot-matrix title names the current client; the laser title is the window title followed
    // by " 1096".
    return dotMatrix ? QStringLiteral("1096 ") + ctx().CurrentClientId
                     : windowTitle() + QStringLiteral(" 1096");
}

TReturnEntryWindow::TLaserPageShape T1099Window::LaserPageShape(const TLaserDlg& dialog) const
{
    // The instructions page holds one form; so does the 4-UP page, four times over.
    if (dialog.InstructionsChosen)
        return {};
    // The four-up shape, 66 lines holding one form, applies only when the dialog has it on and the
    // type has four-up items.
    if (dialog.FourUpActive && !Descriptor().raw.laserFourUp.empty())
        return {66, 1, true};
    const TRawPrintLayout& layout = Descriptor().raw;
    // The preprinted shape needs the layout to give its lines per form and a laser printer without
    // an overlay. Otherwise the layout's standard laser shape is used.
    if (layout.laserPreprintedLinesPerForm > 0 && m_laserPrinter && !m_laserPrinter->HasOverlay())
        return {layout.laserPreprintedLinesPerForm, layout.laserPreprintedFormsPerPage, false};
    return {layout.laserLinesPerForm, layout.laserFormsPerPage, false};
}

// Prints Form 1096 on laser at fixed rows and columns, from the client row and from the totals the
// totals command leaves once setTotalsFor1096 is set.
void T1099Window::PrintLaserTransmittal()
{
    TLaserPrinter& job = *m_laserPrinter;
    const TRawPrintLayout& layout = Descriptor().raw;
    setTotalsFor1096(true);
    muMainFileTotalsClick();
    const PassTotals totals = passTotals();
    Table& client = ClientRow();
    const auto field = [&client](const char* name) { return printed(client, QLatin1String(name)); };
    const auto at = [&job](float row, float column, const QString& text) {
        job.MoveTo(row, column);
        job.WriteRaw(text);
    };
    job.PageSetup(false);
    job.MoveTo(0, 0);
    job.SelectTextFont();
    at(8, 7, field("Name1"));
    at(9, 7, field("Name2"));
    at(11, 7, field("Street1"));
    at(12, 7, field("Street2"));
    at(13.8f, 7,
       client.fieldByName(QStringLiteral("Foreign")).asBool()
           ? field("Street3")
           : CityStateZip40(field("City"), field("State"), field("Zip"), field("ZipExt")));
    at(15.8f, 7, field("ContactForQuestions"));
    at(15.8f, 31.5f, FormatPhoneForPrint(field("TelephoneForQuestions")));
    at(17.8f, 4, field("EMail"));
    at(17.8f, 31.5f, FormatPhoneForPrint(field("Fax")));
    const QString tinType = field("TINType");
    // An SSN starts at column 18, any other TIN type at column 4.
    at(19.8f, tinType == QLatin1String("SSN") ? 18 : 4,
       FormatTIN(tinType, field("TIN"), ctx().prefs.SuppressDashes));
    at(19.8f, 36, QString::number(totals.formCount));
    // The federal and total boxes print only for types whose layout asks for them.
    if (layout.laser1096Federal) {
        job.MoveTo(19.8f, 43);
        job.WriteBoxAmount(Mask1096Federal, totals.federal);
    }
    if (layout.laser1096Total) {
        job.MoveTo(19.8f, 60);
        job.WriteBoxAmount(MaskLaser1096Total, totals.amount);
    }
    if (client.fieldByName(QStringLiteral("FinalReturn")).asBool())
        at(layout.laser1096FinalRow, 71.5f, QStringLiteral("X"));
    // The type's own 1096 mark goes at the row and column its layout gives. The job is then reset
    // with the AutoRelease preference.
    at(layout.laser1096TypeRow, layout.laser1096TypeColumn, QStringLiteral("X"));
    job.Reset(ctx().prefs.AutoRelease);
}

void T1099Window::PrintLaserReturn(int slot)
{
    using K = TRawItem::Kind;
    using W = TRawItem::When;
    // A four-up job prints all four forms of the page through printLaserFourUp, and slot is not
    // used.
    if (m_laserFourUp) {
        printLaserFourUp();
        return;
    }
    TLaserPrinter& job = *m_laserPrinter;
    const TRawPrintLayout& layout = Descriptor().raw;
    TLaserDlg* dialog = TLaserDlg::instance();
    const bool fedCopyA = dialog && dialog->IsFedCopyA();
    const bool truncate = dialog && dialog->TruncateTIN();
    const bool overlay = job.HasOverlay();
    // Block A is the recipient block of the overlay pages and of the preprinted copies that
    // are not the federal Copy A; block B the return's own fields on Fed Copy A.
    const bool blockA = overlay || !fedCopyA;
    // Each form starts LinesPerForm lines below the one before it: slot 2 with 22 lines per form
    // starts at row 44.
    const float base = float(slot * job.LinesPerForm);
    // The apartment is left out when printing says so, or when the type's Copy A has none and the
    // stock has no overlay.
    m_recipientBlock = RecipientBlock(NoApartmentInPrint() ||
                                          (Descriptor().print.copyAWithoutApartment && !overlay),
                                      false, TextLetters::Printer);
    for (const TRawItem& item : layout.laser) {
        // An item is wanted if its when setting fits: always, only with the overlay, only without
        // it, or only in block A.
        bool wanted = item.when == W::Always || (item.when == W::WithOverlay && overlay) ||
                      (item.when == W::WithoutOverlay && !overlay) ||
                      (item.when == W::BlockA && blockA);
        // Recipient and insured address lines belong to block A, while the Fed fields and the
        // insured city belong to block B, whatever their when setting says.
        if (item.kind == K::RecipientLine || item.kind == K::InsuredLine)
            wanted = wanted && blockA;
        if (item.kind == K::FedText || item.kind == K::FedStreet || item.kind == K::FedCity ||
            item.kind == K::InsuredCity)
            wanted = wanted && !blockA;
        if (!wanted)
            continue;
        // On overlay pages, the item's overlay row offset is added.
        writeLaserItem(item, base + item.row + (overlay ? item.overlayRow : 0), 0, truncate);
    }
}

// Writes one item at the given row, with columnBase added to its column; the four-up pass uses
// this to place each copy.
void T1099Window::writeLaserItem(const TRawItem& item, float row, float columnBase,
                                 bool truncateTin)
{
    using K = TRawItem::Kind;
    TLaserPrinter& job = *m_laserPrinter;
    const TRawPrintLayout& layout = Descriptor().raw;
    if (item.value) {
        const QString text =
            PrintValueText(*item.value, txForm(), TPrintTarget::Raw, job.SuppressZeroAmounts,
                           item.picture.isEmpty() ? layout.laserPicture : item.picture);
        // An empty value is skipped unless PrintValueMovesWhenEmpty asks for the move anyway.
        if (text.isEmpty() && !PrintValueMovesWhenEmpty(*item.value, true))
            return;
        job.MoveTo(row, columnBase + PrintValueColumn(*item.value, txForm(), item.column));
        job.WriteRaw(text);
        return;
    }
    if (!itemPrints(item, txForm()))
        return;
    job.MoveTo(row, columnBase + item.column);
    if (item.kind == K::Amount) {
        job.WriteBoxAmount(item.picture.isEmpty() ? layout.laserPicture : item.picture,
                           txForm().fieldByName(item.field).asMoney());
        return;
    }
    const QString text = rawItemText(item, false, truncateTin);
    // Texts over 11 characters go in the small font, and the text font is selected again
    // afterwards.
    if (item.kind == K::TextSmallWhenLong && text.size() > 11) {
        job.SelectSmallFont();
        job.WriteRaw(text);
        job.SelectTextFont();
        return;
    }
    job.WriteRaw(text);
}

// Writes every four-up item at each origin of the layout's grid, offset by that origin's row and
// column. The items' when settings and Fed Copy A are not checked here.
void T1099Window::printLaserFourUp()
{
    const TRawPrintLayout& layout = Descriptor().raw;
    TLaserDlg* dialog = TLaserDlg::instance();
    const bool truncate = dialog && dialog->TruncateTIN();
    m_recipientBlock = RecipientBlock(NoApartmentInPrint(), layout.laserFourUpApartmentOnStreet,
                                      TextLetters::Printer);
    for (const TFourUpOrigin& form : FourUpOrigins(layout.laserFourUpGrid))
        for (const TRawItem& item : layout.laserFourUp)
            writeLaserItem(item, form.row + item.row, form.column, truncate);
}

// --- dot matrix -------------------------------------------------------------------------------

void T1099Window::FillAlignmentSample(Table& row)
{
    // Fills row with alignment sample values. The named fields get 32 X's, the city 15, and state,
    // ZIP and extension their full widths. The Void flag and listed flags are set, and listed
    // dates get today.
    const TRawPrintLayout& layout = Descriptor().raw;
    const QString x32(32, QLatin1Char('X'));
    for (const QString& name : layout.alignmentNames)
        row.fieldByName(name).setAsString(x32);
    row.fieldByName(QStringLiteral("City")).setAsString(QString(15, QLatin1Char('X')));
    row.fieldByName(QStringLiteral("State")).setAsString(QStringLiteral("XX"));
    row.fieldByName(QStringLiteral("Zip")).setAsString(QStringLiteral("XXXXX"));
    row.fieldByName(QStringLiteral("ZipExt")).setAsString(QStringLiteral("XXXX"));
    row.fieldByName(QStringLiteral("Void")).setAsBool(true);
    for (const QString& flag : layout.alignmentFlags)
        row.fieldByName(flag).setAsBool(true);
    for (const QString& date : layout.alignmentDates)
        row.fieldByName(date).setAsDate(QDate::currentDate());
}

// Prints one return on continuous stock line by line, from 1 to the job's LinesPerForm, and moves
// to the next line after each whether or not anything printed there.
void T1099Window::PrintDotMatrixReturn()
{
    using K = TRawItem::Kind;
    TGenericPrinter& job = *m_genericPrinter;
    const TRawPrintLayout& layout = Descriptor().raw;
    std::vector<const TRawItem*> items;
    for (const TRawItem& item : layout.dot)
        items.push_back(&item);
    // Sorting by row, then column, lets one pass walk the items. The stable sort keeps layout
    // order for items at the same place.
    std::stable_sort(items.begin(), items.end(), [](const TRawItem* a, const TRawItem* b) {
        return a->row != b->row ? a->row < b->row : a->column < b->column;
    });
    auto next = items.begin();
    for (int line = 1; line <= job.LinesPerForm; ++line) {
        for (; next != items.end() && int((*next)->row) == line; ++next) {
            const TRawItem& item = **next;
            if (item.value) {
                const QString text = PrintValueText(
                    *item.value, txForm(), TPrintTarget::Raw, job.SuppressZeroAmounts,
                    item.picture.isEmpty() ? layout.dotPicture : item.picture);
                // An empty value is written only if PrintValueMovesWhenEmpty allows it for dot
                // matrix.
                if (!text.isEmpty() || PrintValueMovesWhenEmpty(*item.value, false))
                    job.WriteAt(int(PrintValueColumn(*item.value, txForm(), item.column)), text);
                continue;
            }
            if (!itemPrints(item, txForm()))
                continue;
            if (item.kind == K::Amount)
                job.WriteBoxAmountAt(int(item.column),
                                     item.picture.isEmpty() ? layout.dotPicture : item.picture,
                                     txForm().fieldByName(item.field).asMoney());
            else
                job.WriteAt(int(item.column), rawItemText(item, true, false));
        }
        job.NextLine();
    }
}

// Prints Form 1096 on dot matrix; an alignment pass prints fill values instead of the return
// totals.
void T1099Window::PrintDotMatrixTransmittal(bool alignment)
{
    TGenericPrinter& job = *m_genericPrinter;
    const TRawPrintLayout& layout = Descriptor().raw;
    // The fill values are stored first. A real pass then runs the totals command with the 1096
    // flag set, and the totals are read back in both cases.
    PassTotals totals;
    totals.formCount = 9999;
    totals.federal = AlignmentAmount;
    totals.amount = AlignmentAmount;
    setPassTotals(totals);
    if (!alignment) {
        setTotalsFor1096(true);
        muMainFileTotalsClick();
    }
    totals = passTotals();
    Table& client = ClientRow();
    const auto field = [&client](const char* name) { return printed(client, QLatin1String(name)); };
    // Calls NextLine until job.Line + 1 reaches the target and never moves up, so a target already
    // passed prints on the current line.
    const auto lineAt = [&job](int line) {
        while (job.Line + 1 < line)
            job.NextLine();
    };
    lineAt(1);
    job.WriteLineAt(10, field("Name1"));
    job.WriteLineAt(10, field("Name2"));
    lineAt(4);
    job.WriteLineAt(10, field("Street1"));
    job.WriteLineAt(10, field("Street2"));
    lineAt(7);
    job.WriteLineAt(10,
                    client.fieldByName(QStringLiteral("Foreign")).asBool()
                        ? field("Street3")
                        : CityStateZip40(field("City"), field("State"), field("Zip"), QString()));
    lineAt(9);
    job.WriteAt(10, field("ContactForQuestions"));
    job.WriteLineAt(35, FormatPhoneForPrint(field("TelephoneForQuestions")));
    lineAt(11);
    // The e-mail is cut to 27 characters, so starting at column 7 it ends before the fax at column
    // 35.
    job.WriteAt(7, TakeLeft(field("EMail"), 27));
    job.WriteLineAt(35, FormatPhoneForPrint(field("Fax")));
    lineAt(13);
    const QString tinType = field("TINType");
    // An EIN tabs to column 8, any other TIN type to 22.
    job.TabTo(tinType == QLatin1String("EIN") ? 8 : 22);
    job.Write(FormatTIN(tinType, field("TIN"), ctx().prefs.SuppressDashes));
    job.WriteAt(40, QString::number(totals.formCount));
    if (layout.dot1096Federal)
        job.WriteBoxAmountAt(48, Mask1096Federal, totals.federal);
    if (layout.dot1096Total)
        job.WriteBoxAmountAt(63, MaskDot1096Total, totals.amount);
    // The final-return mark goes on the line after the TIN and totals line, at column 75.
    job.NextLine();
    if (client.fieldByName(QStringLiteral("FinalReturn")).asBool())
        job.WriteAt(75, QStringLiteral("X"));
    job.NextLine();
    // After skipping to the type's mark line and writing its mark, the form feed ends the 1096.
    lineAt(layout.dot1096TypeLine);
    job.WriteLineAt(layout.dot1096TypeColumn, layout.dot1096TypeMark);
    job.FormFeed();
}
