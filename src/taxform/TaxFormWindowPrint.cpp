// The printing services of the entry windows: printer set-up and metrics, text at form
// positions, amounts, the recipient address block, the PDF naming of a job, the destination
// questions, the single-return print, the form-image token scheme and Form 1096.
#include "TaxFormWindow.h"

#include "common/PrinterInfo.h"
#include "common/TopMostDialogs.h"
#include "core/AmountFormat.h"
#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "core/IntelligentMailBarcode.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "db/Table.h"
#include "platform/PrinterList.h"
#include "platform/emf/EmfFonts.h"
#include "platform/emf/EmfPlayer.h"
#include "platform/emf/EmfReader.h"
#include "print/ControlReportDialog.h"
#include "print/GdiPrintJob.h"
#include "print/PrintFormsDialog.h"
#include "print/PrintWindow.h"
#include "print/RecipientAddress.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <cmath>

namespace {

// Shared between Print1096, which sets it to the printing window, and the Fill1096Text callback,
// which has no window argument and reads it back; as a QPointer it reads null once that window is
// destroyed.
QPointer<TTaxChild> g_current1096Window;

// Conversions to printer dots truncate towards zero.
int dots(double value)
{
    // For example, 2.9 becomes 2 and -2.9 becomes -2, so the physical offsets subtracted
    // afterwards are never rounded together with the position.
    return int(std::trunc(value));
}

// The image path of Form 1096 formats both the federal amount and the total with this picture,
// while the preprinted path gives the total a picture with two more digits.
const QString amountPicture1096 = QStringLiteral("0000000000.00;(00000000.00)");

} // namespace

void TTaxChild::PrintJobDeleter::operator()(GdiPrintJob* job) const
{
    delete job;
}

void TTaxChild::setPrintJob(PrintJobPtr job)
{
    // Unlike SetupPrinter and SetupDevice, this does not call takeJobMetrics, so the metrics of
    // the previous job stay in force.
    m_printJob = std::move(job);
}

// --- printer set-up and metrics ---------------------------------------------------------------

void TTaxChild::SetupPrinter()
{
    const Preferences& prefs = ctx().prefs;
    const QChar kind = prefs.PrinterKind();
    // Kind 'L' takes the laser form printer, 'D' the dot-matrix one, and every other kind falls to
    // the GDI form printer.
    const QString name = kind == QLatin1Char('L')   ? prefs.LaserForm
                         : kind == QLatin1Char('D') ? prefs.DotForm
                                                    : prefs.GDIForm;
    TPrinterInfo info;
    GetPrinterInfo(name, info); // a name that is not listed selects the default printer
    // The set-up starts on that printer; the user may take any printer of the list.
    TTopMostPrinterSetupDialog setup(this);
    // A cancelled set-up drops any job held before and throws EAbort, so no later print call can
    // reach a stale printer.
    if (!setup.execute()) {
        m_printJob.reset();
        throw EAbort();
    }
    // The job is bound to the index the user picked, which may differ from the printer named in
    // the preferences. Portrait is set before takeJobMetrics so the metrics are read from the page
    // as it will print.
    m_printJob.reset(new GdiPrintJob(setup.printerIndex()));
    m_printJob->printer()->setPageOrientation(QPageLayout::Portrait);
    takeJobMetrics();
}

// Paints on a device the caller supplies, with no dialog and no orientation change.
void TTaxChild::SetupDevice(QPaintDevice* device)
{
    m_printJob.reset(new GdiPrintJob(device));
    takeJobMetrics();
}

// Resets the font to 12 points and both adjustments to zero, so a new job never inherits the
// tuning of an earlier one. The resolution is stored first because SetPrinterFont sizes the font
// from m_metrics.logPixelsY.
void TTaxChild::takeJobMetrics()
{
    SetLogPixelsX(m_printJob->logPixelsX());
    SetLogPixelsY(m_printJob->logPixelsY());
    SetPhysicalOffsetX(m_printJob->physicalOffsetX());
    SetPhysicalOffsetY(m_printJob->physicalOffsetY());
    SetPrinterFont(12);
    SetVerticalAdjust(0);
    SetHorizontalAdjust(0);
}

void TTaxChild::SetPrinterFont(int size)
{
    // Without a job this is a no-op, so callers may set a size before a job exists.
    if (!m_printJob)
        return;
    QFont font(substituteFontFamily(QStringLiteral("Courier New")));
    font.setStyleHint(QFont::TypeWriter);
    // A point size on the printer's own resolution, as the canvas of a printer takes it.
    const int dotsPerInch =
        m_metrics.logPixelsY > 0 ? m_metrics.logPixelsY : m_printJob->logPixelsY();
    // Points become pixels at 72 points per inch: 12 points at 600 dpi gives 100 pixels, 10 points
    // at 300 dpi gives 41.67, rounded to 42; the size is never below 1.
    font.setPixelSize(std::max(1, int(std::lround(size * dotsPerInch / 72.0))));
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    m_printJob->setFont(font);
}

void TTaxChild::PrintText(const QString& text, float column, float line)
{
    // Whitespace-only text, a missing job or a job that is not printing all print nothing, so
    // callers need not test for empty fields.
    if (text.trimmed().isEmpty() || !m_printJob || !m_printJob->printing())
        return;
    QPainter* canvas = m_printJob->painter();
    if (!canvas)
        return;
    // The bold font is set on the job as well as on the painter, so it stays bold for later calls
    // until SetPrinterFont replaces it.
    QFont font = m_printJob->font();
    font.setBold(true);
    m_printJob->setFont(font);
    const int descent = QFontMetrics(font, canvas->device()).descent();

    const PrinterMetrics& metrics = m_metrics;
    const double inches =
        (double(line) + metrics.verticalAdjust) / 6.0 +
        (metrics.formPitch + double(ctx().prefs.VReg) / 100.0) * metrics.formIndex;
    const int y = dots(metrics.logPixelsY * inches) - metrics.physicalOffsetY;
    const QRect clip = m_printJob->clipRect();
    // The distance the text bottom falls beyond the clip bottom, or 0 when it fits.
    int below = std::max(0, y - (clip.y() + clip.height()));
    const bool adjust = ctx().prefs.AdjustClipping;
    // With AdjustClipping on and a 10-dot overrun against a 6-dot descent, below becomes 5, bottom
    // moves 5 dots up and the baseline lands 1 dot inside the clip; an overrun no larger than the
    // descent is pulled up whole.
    if (below > descent && adjust)
        below = below - descent + 1;
    if (below > 0) {
        // The overrun is reported in inches; the divisor is kept at least 1 so a zero resolution
        // cannot divide by zero.
        const QString inchText =
            QString::asprintf("%3.3f inch", double(below) / std::max(1, metrics.logPixelsY));
        ShellServices& shell = ctx().shell();
        shell.setMessage(
            (adjust ? QStringLiteral("Clip adjustment ") : QStringLiteral("Data clipped ")) +
            inchText);
        shell.setMessageColor(0xFF0000);
    }
    // Without AdjustClipping the text keeps its place and is only reported as clipped.
    const int bottom = adjust ? y - below : y;
    // Columns run at ten per inch with column 1 at the left edge: column 10 at 300 dpi gives 270
    // dots, less the physical offset.
    const int x =
        dots(metrics.logPixelsX * ((double(column) + metrics.horizontalAdjust - 1) / 10.0)) -
        metrics.physicalOffsetX;

    // Saving and restoring keeps the bold font and pen from leaking into other drawing on the same
    // painter.
    canvas->save();
    canvas->setFont(font);
    canvas->setPen(Qt::black);
    canvas->setBrush(Qt::NoBrush);
    // The point given is the bottom of the text: its baseline stands the descent above it.
    canvas->drawText(QPointF(x, bottom - descent), text);
    canvas->restore();
}

// --- amounts ----------------------------------------------------------------------------------

void TTaxChild::PrintAmount(const QString& picture, Money amount, float column, float line)
{
    QString text;
    // When the picture yields blank text, PrintText prints nothing.
    FormatAmount(picture, text, amount);
    PrintText(text, column, line);
}

void TTaxChild::PrintAmountIf(const QString& picture, bool force, Money amount, float column,
                              float line)
{
    QString text;
    FormatAmountIf(picture, force, text, amount);
    PrintText(text, column, line);
}

void TTaxChild::FormatAmount(const QString& picture, QString& text, Money amount) const
{
    // The leading :: reaches the free function, which the member of the same name would otherwise
    // hide and call recursively.
    text = ::FormatAmount(picture, amount);
}

void TTaxChild::FormatAmountIf(const QString& picture, bool force, QString& text,
                               Money amount) const
{
    text = ::FormatAmountIf(picture, force, amount);
}

void TTaxChild::FormatAmountPair(const QString& picture, QString& text, Money amount,
                                 Money other) const
{
    text = ::FormatAmountPair(picture, amount, other);
}

// --- the recipient block ----------------------------------------------------------------------

void TTaxChild::BuildRecipientAddress(bool noApartment, bool apartmentOnStreet)
{
    // Stores the block that the ~R tokens of CommonFormToken read, so it must be built for the
    // current record before its form image plays.
    RecipientAddress() = RecipientBlock(noApartment, apartmentOnStreet, TextLetters::Held);
}

TRecipientAddressRecord TTaxChild::RecipientBlock(bool noApartment, bool apartmentOnStreet,
                                                  TextLetters letters)
{
    Table* table = DataSet();
    const auto text = [table, letters](const char* field) {
        return FieldText(table, QLatin1String(field), letters);
    };
    // Six slots in print order: two names, a slot for the apartment, two street lines and the last
    // line.
    QString lines[6] = {text("Name1").trimmed(),  text("Name2").trimmed(),   QString(),
                        text("Street").trimmed(), text("Street2").trimmed(), QString()};
    const QString apartment = text("Apartment").trimmed();
    if (!noApartment && !apartment.isEmpty()) {
        if (apartmentOnStreet)
            lines[3] += QStringLiteral(" APT ") + apartment;
        else
            lines[2] = QStringLiteral("APT ") + apartment;
    }
    // A foreign address takes Street3 as its last line; any other takes city, state and ZIP as
    // composed by CityStateZip40.
    lines[5] =
        FieldFlag(table, "Foreign")
            ? text("Street3").trimmed()
            : CityStateZip40(text("City"), text("State"), text("Zip"), text("ZipExt")).trimmed();
    // Empty slots are squeezed out and the block is padded back to six. Name1, Street and a city
    // line give Name1, Street, city, then three blanks.
    QStringList filled;
    for (const QString& l : lines)
        if (!l.isEmpty())
            filled.append(l);
    while (filled.size() < 6)
        filled.append(QString());
    // A short block ends one line lower, beside the window of the envelope.
    if (!apartmentOnStreet && filled.at(5).isEmpty()) {
        // Only one blank line is ever added on top, so that example becomes a blank, Name1,
        // Street, city, then two blanks.
        filled.prepend(QString());
        filled.removeLast();
    }
    return {filled[0], filled[1], filled[2], filled[3], filled[4], filled[5]};
}

// --- PDF naming -------------------------------------------------------------------------------

void TTaxChild::ConfigurePdfOutput(bool isPdfPrinter, bool separate, const QString& name,
                                   const QString& folder, bool combine)
{
    // Does nothing unless the caller says the printer is a PDF printer and the job itself writes
    // PDF.
    if (!isPdfPrinter || !m_printJob || !m_printJob->isPdf())
        return;
    if (!separate) {
        m_printJob->setSaveDialogNaming();
        return;
    }
    // Each recipient's return goes into a document of its own, written under its name.
    const QString title = m_printJob->documentTitle();
    // Each call closes the previous recipient's document before switching to per-recipient naming
    // in the folder.
    if (m_printJob->printing())
        m_printJob->endDocument();
    m_printJob->setRecipientNaming(folder, name, combine);
    m_printJob->beginDocument(title);
}

// --- screen print ---------------------------------------------------------------------------

bool TTaxChild::PrintWindow()
{
    // The dialog is created once, owned by the window and reused for later calls.
    if (!PrintWindowDialog1)
        PrintWindowDialog1 = new TPrintWindowDialog(this);
    const Preferences& prefs = ctx().prefs;
    const QChar kind = prefs.PrinterKind();
    // Only kinds 'L', 'G' and 'D' set a report printer; any other kind keeps the printer the
    // dialog held before.
    if (kind == QLatin1Char('L'))
        PrintWindowDialog1->Printer = prefs.LaserReport;
    else if (kind == QLatin1Char('G'))
        PrintWindowDialog1->Printer = prefs.GDIReport;
    else if (kind == QLatin1Char('D'))
        PrintWindowDialog1->Printer = prefs.DotReport;
    return PrintWindowDialog1->Execute();
}

// --- questions --------------------------------------------------------------------------------

namespace {
bool askDestination(const QString& caption)
{
    // A negative answer throws EAbort; only answer 1 returns true, any other answer false.
    const int answer = AskReportDestination(caption);
    if (answer < 0)
        throw EAbort();
    return answer == 1;
}
} // namespace

bool TTaxChild::AskDestinationControlReport()
{
    return askDestination(QStringLiteral("Control Report"));
}

bool TTaxChild::AskDestinationRegister()
{
    return askDestination(QStringLiteral("Register Listing"));
}

bool TTaxChild::AskDestinationMissingTin()
{
    return askDestination(QStringLiteral("Missing TIN Register"));
}

bool TTaxChild::AskDestinationTinError()
{
    return askDestination(QStringLiteral("TIN Matching Error Register"));
}

bool TTaxChild::AskPrintSelected()
{
    Table* table = DataSet();
    // Both flags are checked before the confirmation is asked.
    if (FieldFlag(table, "Void"))
        ShowError(QStringLiteral("The selected record has been marked \"VOID\"\r\n\r\nYou must "
                                 "reset the \"VOID\" indicator and try again"));
    if (FieldFlag(table, "Printed"))
        ShowError(QStringLiteral("The selected record has been marked \"Printed\"\r\n\r\nYou "
                                 "must reset the \"Printed\" indicator and try again"));
    const bool only = ConfirmProceed(QStringLiteral("You are requesting to print forms for the "
                                                    "selected ") +
                                     recordNoun() + QStringLiteral(" only."));
    // The record's Counter is kept only when the user confirmed and the field exists; otherwise 0
    // is stored, and a zero or negative counter makes the result false.
    const Field* counter = table ? table->findField(QStringLiteral("Counter")) : nullptr;
    SetSelectedCounter(only && counter ? int(counter->asInteger()) : 0);
    return m_selectedCounter > 0;
}

// --- form images ------------------------------------------------------------------------------

QString TTaxChild::FormImageText(const EmfTextItem& item,
                                 const std::function<bool(const QString&, QString&)>& value)
{
    // Drawn as held: a letter the form's font lacks is drawn by the font system's fallback.
    const QString& text = item.text;
    // Only text starting with '~' is a token; any other text is drawn unchanged.
    if (!text.startsWith(QLatin1Char('~')))
        return text;
    QString replaced;
    // The token is passed upper-cased, so "~f.1" matches "~F.1". A missing callback, or one that
    // declines, leaves the token text on the form as drawn.
    if (value && value(text.toUpper(), replaced))
        return replaced;
    return text;
}

QString TTaxChild::FilerTelephone(TextLetters letters) const
{
    TQYDM* dm = dataModule();
    if (!dm)
        return QString();
    // The telephone prints unless the form's traits leave it to the client, in which case the
    // client's PrintTelephone flag decides.
    const bool enabled = !Descriptor().traits.telephoneAsClientSays ||
                         dm->Client.fieldByName(QStringLiteral("PrintTelephone")).asBool();
    return dm->FilerTelephoneLine(enabled, letters);
}

bool TTaxChild::CommonFormToken(const QString& token, QString& value)
{
    Table* table = DataSet();
    TQYDM* dm = dataModule();
    const Preferences& prefs = ctx().prefs;
    // Yields the digit after the prefix when exactly one character follows it; a longer token
    // gives 0, as does a non-digit, because toInt fails to 0. The range checks below then reject
    // it, so "~IND.7" and "~F.10" fall through.
    auto lineOf = [](const QString& prefix, const QString& t) {
        if (!t.startsWith(prefix) || t.size() != prefix.size() + 1)
            return 0;
        const int n = t.right(1).toInt();
        return n;
    };
    if (token == QLatin1String("~C")) {
        value = CheckBoxText(FieldFlag(table, "CorrectedG"));
        return true;
    }
    if (const int n = lineOf(QStringLiteral("~IND."), token); n >= 1 && n <= 5) {
        const TIndiciaRecord& ind = ctx().IndiciaLines;
        const QString lines[5] = {ind.Line1, ind.Line2, ind.Line3, ind.Line4, ind.Line5};
        value = lines[n - 1];
        return true;
    }
    if (const int n = lineOf(QStringLiteral("~F."), token); n >= 1 && n <= 6) {
        // A filer token is still consumed without a data module and prints as blank.
        if (!dm) {
            value.clear();
        } else if (n == 6) {
            value = FilerTelephone();
        } else {
            const TClientAddressRecord& filer = dm->FilerAddress;
            const QString lines[5] = {filer.Line1, filer.Line2, filer.Line3, filer.Line4,
                                      filer.Line5};
            value = lines[n - 1];
        }
        return true;
    }
    if (const int n = lineOf(QStringLiteral("~R."), token); n >= 1 && n <= 6) {
        const TRecipientAddressRecord& r = RecipientAddress();
        const QString lines[6] = {r.Line1, r.Line2, r.Line3, r.Line4, r.Line5, r.Line6};
        value = lines[n - 1];
        return true;
    }
    if (token == QLatin1String("~FTIN")) {
        value = dm ? FormatTIN(FieldText(&dm->Client, "TINType"), FieldText(&dm->Client, "TIN"),
                               prefs.SuppressDashes)
                   : QString();
        return true;
    }
    if (token == QLatin1String("~RTIN")) {
        const TGDIDlg* dialog = TGDIDlg::instance();
        const QString type = FieldText(table, "TINType");
        const QString tin = FieldText(table, "TIN");
        // The recipient's TIN is masked only when the GDI dialog exists and asks for truncation;
        // the filer's TIN is never masked.
        value = dialog && dialog->TruncateTIN() ? MaskTIN(type, tin, prefs.SuppressDashes)
                                                : FormatTIN(type, tin, prefs.SuppressDashes);
        return true;
    }
    if (token == QLatin1String("~ADFT")) {
        const TIndiciaIMBIds& ids = ctx().IndiciaIMBIds;
        // The barcode combines the indicia identifiers with the record's ZIP, ZIP extension and
        // delivery point, plus its foreign flag.
        value = ComposeIMBarcode(ids.BarcodeId, ids.ServiceTypeId, ids.MailerId,
                                 FieldText(table, "Zip"), FieldText(table, "ZipExt"),
                                 FieldText(table, "DeliveryPoint"), FieldFlag(table, "Foreign"));
        return true;
    }
    if (token == QLatin1String("~OA")) {
        value = FieldText(table, "Account");
        return true;
    }
    // Returning false lets a caller try its own form-specific tokens.
    return false;
}

bool TTaxChild::PlayFormImage(const QByteArray& image, const QRectF& target,
                              const std::function<QString(const EmfTextItem&)>& text)
{
    // Returns false, drawing nothing, when no document is printing, the image cannot be read or
    // there is no painter; otherwise the player's own result is returned.
    if (!m_printJob || !m_printJob->printing())
        return false;
    EmfReadResult read = EmfReader::read(image);
    if (!read.ok())
        return false;
    QPainter* canvas = m_printJob->painter();
    if (!canvas)
        return false;
    EmfPlayer player(std::move(read.document));
    player.setTextCallback(text);
    // A damaged image counts as missing: what it drew is not the form.
    return player.play(*canvas, target);
}

// --- Form 1096 --------------------------------------------------------------------------------

TTaxChild* TTaxChild::Current1096Window()
{
    // Null when no Form 1096 has been printed or its window has been destroyed.
    return g_current1096Window.data();
}

QString TTaxChild::Fill1096Text(const EmfTextItem& item)
{
    return FormImageText(item, [](const QString& token, QString& value) {
        TTaxChild* window = Current1096Window();
        TQYDM* dm = TQYDM::instance();
        // Without a window or data module every token is declined and printed as its own text.
        if (!window || !dm)
            return false;
        Table& client = dm->Client;
        const Preferences& prefs = ctx().prefs;
        const TClientAddressRecord& filer = dm->FilerAddress;
        const QString tinType = FieldText(&client, "TINType");
        const QString tin = FormatTIN(tinType, FieldText(&client, "TIN"), prefs.SuppressDashes);
        if (token == QLatin1String("~F.1"))
            value = filer.Line1;
        else if (token == QLatin1String("~F.2"))
            value = filer.Line2;
        else if (token == QLatin1String("~F.3"))
            value = filer.Line3;
        else if (token == QLatin1String("~F.4"))
            value = filer.Line4;
        else if (token == QLatin1String("~F.5"))
            value = filer.Line5;
        else if (token == QLatin1String("~CONTACT"))
            value = FieldText(&client, "ContactForQuestions");
        else if (token == QLatin1String("~PHONE"))
            value = FieldText(&client, "TelephoneForQuestions");
        else if (token == QLatin1String("~EMAIL"))
            value = FieldText(&client, "EMail");
        else if (token == QLatin1String("~FAX"))
            value = FieldText(&client, "Fax");
        else if (token == QLatin1String("~EIN"))
            value = tinType == QLatin1String("EIN") ? tin : QString();
        else if (token == QLatin1String("~SSN"))
            value = tinType == QLatin1String("SSN") ? tin : QString();
        else if (token == QLatin1String("~FORMS"))
            value = QString::number(window->passTotals().formCount);
        else if (token == QLatin1String("~FEDERAL"))
            window->FormatAmount(amountPicture1096, value, window->passTotals().federal);
        else if (token == QLatin1String("~TOTAL"))
            window->FormatAmount(amountPicture1096, value, window->passTotals().amount);
        else if (token == QLatin1String("~7F"))
            value = CheckBoxText(FieldFlag(&client, "FinalReturn"));
        else if (token.size() == 2 &&
                 QStringLiteral("W3X28B4P5F1JT6DA7Q9SMNZLVK").contains(token.at(1)))
            value = CheckBoxText(window->returnTypeCode() == token.mid(1));
        else
            return false;
        return true;
    });
}

bool TTaxChild::Print1096(int formCount, float typeColumn, Money total, Money federal)
{
    const TGDIDlg* dialog = TGDIDlg::instance();
    // The image path runs only when the GDI dialog exists and its info-copy box is checked;
    // otherwise the form is preprinted and only text is placed.
    if (dialog && dialog->chInfoCopy->isChecked()) {
        // Set before the image plays because Fill1096Text finds this window only through it; it
        // stays set after the call returns.
        g_current1096Window = this;
        TQYDM* dm = dataModule();
        QByteArray image;
        if (!dm || !dm->LoadFormImage(QStringLiteral("1096"), image)) {
            // A missing image never prints the one loaded before.
            m_form1096Image.clear();
            return false;
        }
        m_form1096Image = image;
        const PrinterMetrics& metrics = m_metrics;
        // The image spans 7.3437 by 10.2429 inches: at 600 dpi that is 4406 by 6145 dots.
        const int width = dots(metrics.logPixelsX * 7.3437);
        const int height = dots(metrics.logPixelsY * 10.2429);
        // Here the offset is subtracted before truncation, unlike in PrintText: 0.625 inch at 600
        // dpi with a 20-dot offset gives 355.
        const int left = dots(metrics.logPixelsX * 0.625 - metrics.physicalOffsetX);
        const int top = dots(metrics.logPixelsY * 0.25 - metrics.physicalOffsetY);
        int right = left + width;
        int bottom = top + height;
        // The right and bottom edges are cut back to the job's clip rectangle so the image is not
        // scaled past the printable area.
        if (m_printJob) {
            const QRect clip = m_printJob->clipRect();
            right = std::min(right, clip.x() + clip.width());
            bottom = std::min(bottom, clip.y() + clip.height());
        }
        return PlayFormImage(m_form1096Image, QRectF(left, top, right - left, bottom - top),
                             &TTaxChild::Fill1096Text);
    }

    // Text on the preprinted form.
    SetPrinterFont(10);
    SetFormIndex(0);
    TQYDM* dm = dataModule();
    Table* client = dm ? &dm->Client : nullptr;
    auto field = [client](const char* name) { return FieldText(client, name).trimmed(); };
    PrintText(field("Name1"), 10, 9);
    PrintText(field("Name2"), 10, 10);
    PrintText(field("Street1"), 10, 12);
    PrintText(field("Street2"), 10, 13);
    PrintText(FieldFlag(client, "Foreign")
                  ? field("Street3")
                  : CityStateZip40(field("City"), field("State"), field("Zip"), field("ZipExt")),
              10, 14.9f);
    PrintText(field("ContactForQuestions"), 10, 16.9f);
    PrintText(FormatPhoneForPrint(FieldText(client, "TelephoneForQuestions")), 35, 16.9f);
    PrintText(field("EMail"), 8, 18.9f);
    PrintText(FormatPhoneForPrint(FieldText(client, "Fax")), 35, 18.9f);
    const QString tinType = FieldText(client, "TINType");
    // An SSN starts at column 22, any other TIN type at column 8.
    PrintText(FormatTIN(tinType, FieldText(client, "TIN"), ctx().prefs.SuppressDashes),
              tinType == QLatin1String("SSN") ? 22 : 8, 20.9f);
    PrintText(QString::number(formCount), 40, 20.9f);
    // A zero amount leaves its box blank.
    if (federal != Money())
        PrintAmount(QStringLiteral("0000000000.00;(00000000.00)"), federal, 47, 20.9f);
    if (total != Money())
        PrintAmount(QStringLiteral("000000000000.00;(0000000000.00)"), total, 64, 20.9f);
    // The final-return box sits one line below the totals row.
    if (FieldFlag(client, "FinalReturn"))
        PrintText(QStringLiteral("X"), 75.1f, 21.9f);
    // The second row of type boxes stands on line 29, the first on line 25.
    PrintText(QStringLiteral("X"), typeColumn, Descriptor().form1096Row == 2 ? 29 : 25);
    return true;
}
