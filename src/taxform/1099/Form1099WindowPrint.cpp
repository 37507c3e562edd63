// The 1099 windows' parts of the GDI print routine: Copy A as text on preprinted stock and
// Form 1096.
#include "Form1099Window.h"

#include "common/DialogRunner.h"
#include "common/PrinterInfo.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/Exceptions.h"
#include "core/ScopedCursor.h"
#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "platform/PrinterList.h"
#include "platform/Sound.h"
#include "platform/emf/EmfTypes.h"
#include "print/GdiPrintJob.h"
#include "print/LaserPrintDialog.h"
#include "print/PrintFormsDialog.h"
#include "print/RecipientAddress.h"
#include "shell/MainWindow.h"
#include "taxform/DbControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>

// --- the 1099 parts of the print routine ------------------------------------------------------

void T1099Window::muMainFileCustomizeClick()
{
    // The main window may be absent. The customize flag is set before the client editor opens, and
    // the payer block is refreshed afterwards so the window shows the edited client.
    if (TqyMain* main = mainWindow())
        main->SetShowClientCustomize(true);
    EditClient();
    RefreshPayerBlock();
}

// Runs the totals command with the 1096 flag set so passTotals holds the 1096 figures. It then
// prints Form 1096 from the form count, the type's 1096 column, the amount and the federal tax,
// and returns what Print1096 returns.
bool T1099Window::PrintGdiTransmittal()
{
    setTotalsFor1096(true);
    muMainFileTotalsClick();
    const PassTotals& totals = passTotals();
    return Print1096(totals.formCount, float(Descriptor().form1096Column), totals.amount,
                     totals.federal);
}

// Prints one return as text at form position slot of the page, walking the descriptor's print
// items in order.
void T1099Window::PrintGdiReturn(int slot)
{
    const TPrintLayout& layout = Descriptor().print;
    SetPrinterFont(10);
    SetFormIndex(float(slot));
    SetFormPitch(layout.textPitch);
    TGDIDlg* dialog = TGDIDlg::instance();
    // With no print dialog open, neither Fed Copy A nor TIN truncation applies.
    const bool fedCopyA = dialog && dialog->IsFedCopyA();
    const bool truncate = dialog && dialog->TruncateTIN();
    const bool raw = ctx().prefs.SuppressDashes;
    TQYDM* dm = dataModule();
    // A form with room for four filer lines drops the second name from a full block; the
    // image copies of the same job take the five lines again.
    if (dm && !Descriptor().filerFiveLines)
        dm->FilerAddressBlock40(dm->FilerAddress, false);
    // Runs on every exit from this method, exceptions included, and puts the five-line block back
    // for the image copies.
    const auto fiveLinesAgain = qScopeGuard([this, dm] {
        if (dm && !Descriptor().filerFiveLines)
            dm->FilerAddressBlock40(dm->FilerAddress, true);
    });
    // For types whose Copy A has no apartment, the recipient address is rebuilt first so the
    // recipient lines read below leave it out.
    if (layout.copyAWithoutApartment)
        BuildRecipientAddress(true, false);
    const TRecipientAddressRecord& recipient = RecipientAddress();
    const QString recipientLines[6] = {recipient.Line1, recipient.Line2, recipient.Line3,
                                       recipient.Line4, recipient.Line5, recipient.Line6};
    // A type whose form has room for four payer lines drops the second name line; the block
    // of the job, kept with five, still serves the image copies.
    TClientAddressRecord filer = dm ? dm->FilerAddress : TClientAddressRecord();
    if (dm && !Descriptor().filerFiveLines)
        dm->FilerAddressBlock40(filer, false);
    // Three-line types shorten the copy further to the short address block.
    if (dm && Descriptor().filerThreeLines)
        dm->FilerShortAddress(filer);
    const QString filerLines[5] = {filer.Line1, filer.Line2, filer.Line3, filer.Line4, filer.Line5};
    for (const TPrintItem& item : Descriptor().printItems) {
        using K = TPrintItem::Kind;
        // An item with a computed value prints that value's text at the column the value gives,
        // using the item's picture or else the layout's amount picture. Its kind is not consulted.
        if (item.value) {
            PrintText(PrintValueText(*item.value, txForm(), TPrintTarget::Paper,
                                     ctx().prefs.SuppressZero,
                                     item.picture.isEmpty() ? layout.amountPicture : item.picture),
                      PrintValueColumn(*item.value, txForm(), item.column), item.line);
            continue;
        }
        switch (item.kind) {
        case K::CheckX:
            if (txForm().fieldByName(item.field).asBool())
                PrintText(QStringLiteral("X"), item.column, item.line);
            break;
        case K::Text:
            PrintText(FieldText(&txForm(), item.field), item.column, item.line);
            break;
        case K::Amount:
            PrintAmount(item.picture.isEmpty() ? layout.amountPicture : item.picture,
                        txForm().fieldByName(item.field).asMoney(), item.column, item.line);
            break;
        case K::FilerLine:
            // item.index counts filer lines from 1, so index 1 prints filer.Line1.
            PrintText(filerLines[item.index - 1], item.column, item.line);
            break;
        case K::FilerPhone:
            if (dm)
                PrintText(FilerTelephone(), item.column, item.line);
            break;
        case K::FilerTin: {
            Table& client = ClientRow();
            PrintText(FormatTIN(client.fieldByName(QStringLiteral("TINType")).asString(),
                                client.fieldByName(QStringLiteral("TIN")).asString(), raw),
                      item.column, item.line);
            break;
        }
        case K::RecipientTin: {
            // The recipient TIN is masked when the dialog asks for truncation and formatted in
            // full otherwise. Dashes follow the SuppressDashes preference.
            const QString type = FieldText(&txForm(), "TINType");
            const QString tin = FieldText(&txForm(), "TIN");
            PrintText(truncate ? MaskTIN(type, tin, raw) : FormatTIN(type, tin, raw), item.column,
                      item.line);
            break;
        }
        // Recipient lines print on every copy except Fed Copy A, which builds its address from the
        // Fed items below.
        case K::RecipientLine:
            if (!fedCopyA)
                PrintText(recipientLines[item.index - 1], item.column, item.line);
            break;
        case K::FedText:
            if (fedCopyA)
                PrintText(FieldText(&txForm(), item.field), item.column, item.line);
            break;
        case K::FedStreet:
            if (fedCopyA) {
                // An apartment is joined to the street as " #" plus the apartment and cut to 40
                // characters, so "12 Main St" and "4B" print "12 Main St #4B". Without an
                // apartment the street prints uncut.
                const QString apartment =
                    NoApartmentInPrint() ? QString() : FieldText(&txForm(), "Apartment").trimmed();
                const QString street = FieldText(&txForm(), "Street");
                PrintText(apartment.isEmpty()
                              ? street
                              : TakeLeft(street.trimmed() + QStringLiteral(" #") + apartment, 40),
                          item.column, item.line);
            }
            break;
        case K::FedCity:
            if (fedCopyA)
                PrintText(txForm().fieldByName(QStringLiteral("Foreign")).asBool()
                              ? FieldText(&txForm(), "Street3")
                              : CityStateZip40(
                                    FieldText(&txForm(), "City"), FieldText(&txForm(), "State"),
                                    FieldText(&txForm(), "Zip"), FieldText(&txForm(), "ZipExt")),
                          item.column, item.line);
            break;
        case K::StateSlash: {
            const QString state = FieldText(&txForm(), item.field);
            // An empty state prints nothing, so the number after it is skipped too.
            if (state.trimmed().isEmpty())
                break;
            const QString number = FieldText(&txForm(), item.other);
            const QString text = state + QLatin1Char('/') + number;
            // A positive index is a width: "CA/123456" with index 6 prints "CA/123". With no
            // width, the text prints in font size 9, moved half a column left when the number is
            // exactly 15 characters long.
            if (item.index > 0) {
                PrintText(TakeLeft(text, item.index), item.column, item.line);
                break;
            }
            SetPrinterFont(9);
            PrintText(text, number.size() == 15 ? item.column - 0.5f : item.column, item.line);
            SetPrinterFont(10);
            break;
        }
        case K::TextOffFedCopyA:
            if (!fedCopyA)
                PrintText(FieldText(&txForm(), item.field), item.column, item.line);
            break;
        case K::TextSmallWhenLong: {
            const QString text = FieldText(&txForm(), item.field);
            // Texts over 11 characters print in size 8, and the font returns to 10 either way.
            if (text.size() > 11)
                SetPrinterFont(8);
            PrintText(text, item.column, item.line);
            SetPrinterFont(10);
            break;
        }
        case K::TextRight:
            // Right-aligns the trimmed text in item.index characters, so "AB" with index 5 prints
            // "   AB".
            PrintText(FieldText(&txForm(), item.field).trimmed().rightJustified(item.index),
                      item.column, item.line);
            break;
        case K::ClientText:
            PrintText(ClientRow().fieldByName(item.field).asString(), item.column, item.line);
            break;
        case K::Date: {
            const QString date =
                DateText(txForm().fieldByName(item.field).asDate(),
                         item.picture.isEmpty() ? QStringLiteral("MM/dd/yyyy") : item.picture);
            if (!date.isEmpty())
                PrintText(date, item.column, item.line);
            break;
        }
        }
    }
    // A type with its own hook adds the texts it places itself after the table items. The hook is
    // told about Fed Copy A, truncation and the dash preference.
    if (const auto own = Descriptor().traits.ownPrintedTexts)
        for (const TPlacedText& text :
             own(txForm(), fedCopyA,
                 {.truncateTin = truncate, .suppressDashes = ctx().prefs.SuppressDashes}))
            PrintText(text.text, text.column, text.line);
}
