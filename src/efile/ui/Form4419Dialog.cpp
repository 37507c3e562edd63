/*
 * Prints IRS Form 4419 and its general instructions from stored metafile images, filling the
 * form's "~" text tokens from the transmitter row and the dialog's title and year. PrintForm4419
 * has the user pick a printer, posts pending transmitter edits and runs Tfm4419Options on a
 * GdiPrintJob for that printer. The Print button's signal calls Print, which marks the dialog busy
 * and plays each checked image through playImage. The player's text callback goes to Form4419Text,
 * and one closing step runs whether the job ends, fails or leaves early. Missing images are
 * gathered and reported after the job is closed.
 */
#include "Form4419Dialog.h"

#include "common/DialogRunner.h"
#include "common/PrinterInfo.h"
#include "common/TopMostDialogs.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/ScopedCursor.h"
#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "platform/Sound.h"
#include "platform/emf/EmfPlayer.h"
#include "platform/emf/EmfReader.h"
#include "print/GdiPrintJob.h"
#include "print/PrintDialogParts.h"
#include "shell/Hints.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

const QString Tfm4419Options::JobTitle = QStringLiteral("Form 4419 Application for TCC");

namespace {

constexpr int Form4419HelpTopic = 612;

// Where the IRS takes Form 4419 by fax.
const QString IrsFaxNumber = QStringLiteral("1-877-477-0572");

// Empty when the transmitter table is closed or has no current row, so every field then prints and
// shows blank.
QString transmitterText(Table& row, const char* name)
{
    if (!row.isActive() || row.eof())
        return QString();
    return row.fieldByName(QLatin1String(name)).asString();
}

QString formattedTIN(const QString& tin)
{
    return FormatTIN(QStringLiteral("EIN"), tin, ctx().prefs.SuppressDashes);
}

QString formsPrinterName()
{
    const Preferences& prefs = ctx().prefs;
    // The first letter of the printer kind picks the forms printer: 'D' and 'L' name their own
    // settings, and any other kind falls back to the GDI forms printer.
    switch (prefs.PrinterKind().unicode()) {
    case 'D':
        return prefs.DotForm;
    case 'L':
        return prefs.LaserForm;
    default:
        return prefs.GDIForm;
    }
}

} // namespace

QString Form4419Text(const QString& text, const T4419Values& values)
{
    // Only text starting with "~" is a token; other text of the image passes through with its case
    // kept.
    if (!text.startsWith(QLatin1Char('~')))
        return text;
    // With Include cleared every token prints blank, the e-mail address as well.
    if (!values.Include)
        return QString();
    // Tokens are compared in capitals, so "~1.a" matches "~1.A".
    const QString token = text.toUpper();
    // The e-mail address returns before the capitals step at the end, the one value kept as
    // stored.
    if (token == QLatin1String("~2.C"))
        return values.ContactEmail;
    QString value;
    if (token == QLatin1String("~1.A"))
        value = values.Name1;
    else if (token == QLatin1String("~1.B"))
        value = values.Name2;
    else if (token == QLatin1String("~1.C"))
        value = values.Address;
    else if (token == QLatin1String("~1.D"))
        value = values.City;
    else if (token == QLatin1String("~1.E"))
        value = values.State;
    else if (token == QLatin1String("~1.F"))
        value = values.Zip;
    else if (token == QLatin1String("~2.A"))
        value = values.ContactName;
    else if (token == QLatin1String("~2.B"))
        value = values.Title;
    else if (token == QLatin1String("~2.D"))
        value = FormatPhoneDigits(TrimText(values.ContactTelephone));
    else if (token == QLatin1String("~3"))
        value = formattedTIN(values.TIN);
    else if (token == QLatin1String("~5"))
        value = QString::number(values.Year);
    else
        value = token;
    // Example: Name1 "abc" gives "ABC", and the unknown token "~9" gives "~9".
    return value.toUpper();
}

Tfm4419Options::Tfm4419Options(TQYDM& dm, GdiPrintJob& job, QWidget* parent)
    : TGDIBaseDlg(Form4419HelpTopic, parent), m_dm(dm), m_job(job)
{
    setObjectName(QStringLiteral("fm4419Options"));
    setWindowTitle(QStringLiteral("Form 4419 Print Options"));
    designatedForms()->setTitle(QStringLiteral(" Designated Forms, etc.  "));
    chForm()->setText(QStringLiteral("&Form 4419"));
    chInstructions()->setText(QStringLiteral("&General Instructions"));
    chGeneral()->setText(QStringLiteral("&Include Transmitter Information"));
    // chGeneral starts checked, but the base keeps it disabled until applyFormRules finds chForm
    // checked.
    chGeneral()->setChecked(true);

    // The first filing year runs from the program's tax year to five years after it and starts at
    // the tax year.
    const int first = AppContext::taxYear().toInt();
    m_year = new QSpinBox(designatedForms());
    m_year->setObjectName(QStringLiteral("seYear"));
    m_year->setRange(first, first + 5);
    m_year->setValue(first);
    SetHint(m_year, QStringLiteral("Valid range: %1 - %2|").arg(first).arg(first + 5));
    m_title = new QLineEdit(designatedForms());
    m_title->setObjectName(QStringLiteral("edTitle"));
    m_title->setMaxLength(30);
    auto* picture = new QLabel(QStringLiteral("4419"), designatedForms());
    picture->setObjectName(QStringLiteral("pn4419"));
    picture->setFrameShape(QFrame::Box);
    picture->setAlignment(Qt::AlignCenter);
    picture->setMinimumSize(48, 60);
    SetHint(picture, QStringLiteral("IRS Form 4419~Application for Filing Information Returns "
                                    "Electronically/Magnetically|"));

    auto* year = new QFormLayout;
    year->addRow(QStringLiteral("Tax &year to begin filing:"), m_year);
    designatedLayout()->insertLayout(0, year);
    auto* title = new QFormLayout;
    title->addRow(QStringLiteral("&Title:"), m_title);
    designatedLayout()->addLayout(title);
    designatedLayout()->addWidget(picture, 0, Qt::AlignRight);
    // Enter in the title moves on rather than pressing Print.
    connect(m_title, &QLineEdit::returnPressed, this, [this] { focusNextPrevChild(true); });
    // The base only emits printClicked; this dialog binds that signal to Print.
    connect(this, &TGDIBaseDlg::printClicked, this, guarded([this] { Print(); }));
    // Applied once here so that chGeneral's enabled state matches the initial boxes.
    applyFormRules();
}

Tfm4419Options::~Tfm4419Options() = default;

void Tfm4419Options::showEvent(QShowEvent* event)
{
    TGDIBaseDlg::showEvent(event);
    raise();
    activateWindow();
}

void Tfm4419Options::applyFormRules()
{
    // The transmitter box matters only for the form itself, and it stays locked while printing.
    chGeneral()->setEnabled(chForm()->isChecked() && !Busy());
}

T4419Values Tfm4419Options::Values() const
{
    // Reads the current transmitter row at the moment of the call; Print takes these values once,
    // before the document begins.
    Table& row = m_dm.Transmitter;
    T4419Values values;
    values.Name1 = transmitterText(row, "Name1");
    values.Name2 = transmitterText(row, "Name2");
    values.Address = transmitterText(row, "Address");
    values.City = transmitterText(row, "City");
    values.State = transmitterText(row, "State");
    values.Zip = transmitterText(row, "Zip");
    values.ContactName = transmitterText(row, "ContactName");
    values.Title = m_title->text();
    values.ContactEmail = transmitterText(row, "ContactEmail");
    values.ContactTelephone = transmitterText(row, "ContactTelephone");
    values.TIN = transmitterText(row, "TIN");
    values.Year = m_year->value();
    values.Include = chGeneral()->isChecked();
    return values;
}

bool Tfm4419Options::playImage(const QString& formId, double left, double top, double width,
                               double height, const T4419Values& values)
{
    QByteArray metafile;
    // A missing image returns false at once without touching the page, and Print lists it as
    // missing.
    if (!m_dm.LoadFormImage(formId, metafile))
        return false;
    const EmfReadResult read = EmfReader::read(metafile);
    if (!read.ok())
        ShowError(QStringLiteral("Form image ") + formId + QStringLiteral(" cannot be read: ") +
                  read.error);

    // Inches become device pixels measured from the printable area: at 600 dpi with a physical
    // offset of 50, left 0.5 gives 300 - 50 = 250, and width 7.5 gives 4500.
    const int dpiX = m_job.logPixelsX();
    const int dpiY = m_job.logPixelsY();
    const QRect clip = m_job.clipRect();
    QRectF rect(left * dpiX - m_job.physicalOffsetX(), top * dpiY - m_job.physicalOffsetY(),
                width * dpiX, height * dpiY);
    // What the printer cannot reach is cut, not pushed onto the next sheet.
    rect.setRight(std::min(rect.right(), qreal(clip.right())));
    rect.setBottom(std::min(rect.bottom(), qreal(clip.bottom())));

    EmfPlayer player(read.document);
    // Each text record goes through Form4419Text, which puts the token values in.
    player.setTextCallback(
        [&values](const EmfTextItem& item) { return Form4419Text(item.text, values); });
    QPainter* painter = m_job.painter();
    // Without a painter nothing is drawn, yet the image counts as printed.
    if (!painter)
        return true;
    painter->save();
    // The painter is clipped to the job's clip rectangle for the whole image and restored
    // afterwards.
    painter->setClipRect(clip);
    // A damaged image is reported with the missing ones.
    const bool sound = player.play(*painter, rect);
    painter->restore();
    return sound;
}

void Tfm4419Options::Print()
{
    // The hourglass sits in an optional so the closing step can drop it before the document ends.
    std::optional<ScopedCursor> hourglass(std::in_place);
    const T4419Values values = Values();
    SetBusy(true);
    QStringList missing;
    bool ended = true;
    // Errors already in the job are skipped; only those added by this run are shown.
    const int errorsBefore = int(m_job.errors().size());
    // The closing steps run however the job ends.
    bool finished = false;
    const auto finish = [&] {
        // std::exchange makes the closing step run once, whether Print calls it or the scope guard
        // does on an early exit.
        if (std::exchange(finished, true))
            return;
        // The PDF printer asks for its file when the document ends.
        hourglass.reset();
        // Read before SetBusy(false), which clears the aborted flag.
        const bool aborted = Aborted();
        // An aborted job leaves nothing half printed.
        if (m_job.printing() && aborted)
            m_job.abortDocument();
        else if (m_job.printing())
            ended = m_job.endDocument() && ended;
        SetBusy(false);
        UpdatePrint();
        if (!aborted && ended)
            SetMessage(QStringLiteral("The Form 4419 now printing can be faxed to the IRS at ") +
                       IrsFaxNumber + QStringLiteral(" (toll free)."));
        cancelButton()->setFocus();
        Sound::play(Sound::Kind::Default);
    };
    auto closing = qScopeGuard(finish);
    SetMessage(QStringLiteral("Printing ") + JobTitle);
    // When the document cannot begin, the closing step runs first, so the dialog is no longer busy
    // when the errors show.
    if (!m_job.beginDocument(JobTitle)) {
        finish();
        ShowError(m_job.errors().mid(errorsBefore).join(QStringLiteral("\r\n")));
    }

    bool formPrinted = false;
    if (chForm()->isChecked()) {
        formPrinted = playImage(QStringLiteral("F4419"), 0.5, 0.5, 7.5, 9.5, values);
        if (!formPrinted)
            missing << QStringLiteral("F4419");
    }
    // An abort during the form skips the instructions.
    if (chInstructions()->isChecked() && !Aborted()) {
        // The instructions take a new page only when the form was printed before them.
        if (formPrinted)
            m_job.newPage();
        if (!playImage(QStringLiteral("F4419I"), 0.49265, 0.401, 7.5346, 10.1736, values))
            missing << QStringLiteral("F4419I");
    }
    // Ends the document before any message box opens.
    finish();

    if (!ended)
        ShowError(m_job.errors().mid(errorsBefore).join(QStringLiteral("\r\n")));
    // All missing images are named in one notice, for example "Form image F4419, F4419I is missing
    // and was not printed."
    if (!missing.isEmpty())
        ShowInfoAt(QStringLiteral("Form image ") + missing.join(QStringLiteral(", ")) +
                   QStringLiteral(" is missing and was not printed."));
}

void PrintForm4419(TQYDM& dm, QWidget* parent)
{
    // Form 4419 always prints through the graphics path, whatever the printer kind.
    TPrinterInfo info;
    GetPrinterInfo(formsPrinterName(), info);
    // The job runs on the printer chosen here, and the options name that one.
    TTopMostPrinterSetupDialog setup(parent);
    // Cancelling the printer setup prints nothing.
    if (!setup.execute())
        return;
    GdiPrintJob job(setup.printerIndex());
    Table& row = dm.Transmitter;
    // Posting a row that is being edited or inserted makes the dialog and the tokens read what the
    // user typed.
    if (row.state() == TableState::Edit || row.state() == TableState::Insert)
        row.post();

    Tfm4419Options options(dm, job, parent);
    options.ShowPrinterInfo(job.printerName());
    options.SetTransmitterInfo(
        formattedTIN(transmitterText(row, "TIN")), transmitterText(row, "Name1"),
        transmitterText(row, "ContactName"),
        FormatPhoneDigits(TrimText(transmitterText(row, "ContactTelephone"))));
    runDialog(options);
    // The job is finished after the dialog closes.
    job.finish();
}
