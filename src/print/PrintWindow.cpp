/*
 * Captures a picture of a window and prints it on a chosen printer, scaled to fit the printable
 * area with its proportions kept. TPrintWindowDialog::Execute builds a TPrintWindow, hands it the
 * window and the printer name under a ScopedCursor, and runs it. The order matters: SetWindow
 * grabs the picture that printImage later needs, and SetPrinter resolves the name against
 * PrinterList into m_selected, which both the setup button and printing look up again by index. A
 * press of OK prints and ends the dialog, Accepted only when the job finished.
 */
#include "PrintWindow.h"

#include "GdiPrintJob.h"
#include "PrintDialogParts.h"

#include "common/DialogRunner.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"
#include "platform/PrinterList.h"
#include "platform/Sound.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TPrintWindow::TPrintWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintWindow"));
    setWindowTitle(QStringLiteral("Print Window (Screen Print)"));
    gbWindow = new QGroupBox(this);
    imgPreview = new QLabel(gbWindow);
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    // QLabel does not scale its pixmap here, so a window bigger than 320 by 200 shows only its
    // top-left part, which the caption beside it admits.
    imgPreview->setFixedSize(320, 200);
    imgPreview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* windowLayout = new QHBoxLayout(gbWindow);
    windowLayout->addWidget(imgPreview);
    windowLayout->addWidget(new QLabel(QStringLiteral("(partial view of window)"), gbWindow));

    auto* printerGroup = new QGroupBox(QStringLiteral(" Printer Selected "), this);
    lbPrinter = new QLabel(printerGroup);
    lbPrinter->setObjectName(QStringLiteral("lbPrinter"));
    sbSetup = new QToolButton(printerGroup);
    sbSetup->setObjectName(QStringLiteral("sbSetup"));
    sbSetup->setText(QStringLiteral("..."));
    sbSetup->setToolTip(QStringLiteral("Printer setup"));
    connect(sbSetup, &QToolButton::clicked, this, &TPrintWindow::setupClicked);
    auto* printerLayout = new QHBoxLayout(printerGroup);
    printerLayout->addWidget(lbPrinter, 1);
    printerLayout->addWidget(sbSetup);

    QHBoxLayout* buttons = DialogParts::okCancelRow(this, bOK, bCancel);
    connect(bOK, &QPushButton::clicked, this, &TPrintWindow::printClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbWindow);
    layout->addWidget(printerGroup);
    layout->addLayout(buttons);
}

void TPrintWindow::SetWindow(QWidget* form)
{
    TargetForm = form;
    if (!form)
        return;
    // The picture is taken once, here, so later changes to the window do not reach the printout.
    FormImage = form->grab();
    imgPreview->setPixmap(FormImage);
    gbWindow->setTitle(QLatin1Char(' ') + form->windowTitle() + QLatin1Char(' '));
}

void TPrintWindow::SetPrinter(const QString& name)
{
    PrinterName = name;
    // An empty name means the default printer and raises no warning; an unlisted name warns, and
    // SelectPrinter then passes indexOf's negative result on, as it passes -1 for an empty name.
    if (!name.isEmpty() && PrinterList::instance().indexOf(name) < 0) {
        Sound::play(Sound::Kind::Information);
        Prompt prompt;
        prompt.kind = PromptKind::Warning;
        prompt.caption = promptKindCaption(PromptKind::Warning);
        prompt.text = QStringLiteral("Printer not found: \r\r") + name + QStringLiteral("\r\r") +
                      QStringLiteral("The default will be used!");
        prompt.buttons = {IDOK};
        prompt.icon = PromptIcon::Exclamation;
        prompter().show(prompt);
    }
    // PrinterName keeps the name as given, even an unknown one, so each later SelectPrinter looks
    // it up again.
    SelectPrinter();
}

void TPrintWindow::SelectPrinter()
{
    PrinterList& printers = PrinterList::instance();
    printers.setPrinterIndex(PrinterName.isEmpty() ? -1 : printers.indexOf(PrinterName));
    m_selected = printers.currentName();
    lbPrinter->setText(m_selected);
    lbPrinter->setToolTip(m_selected);
}

void TPrintWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs after the base show, so the label and m_selected match PrinterName against the printer
    // list as it stands when the dialog appears.
    SelectPrinter();
}

void TPrintWindow::closeEvent(QCloseEvent* event)
{
    // With the picture dropped, printImage returns false until SetWindow runs again.
    TargetForm = nullptr;
    FormImage = QPixmap();
    QDialog::closeEvent(event);
}

void TPrintWindow::setupClicked()
{
    // Without a listed printer the setup button does nothing.
    const int index = PrinterList::instance().indexOf(m_selected);
    if (index < 0)
        return;
    GdiPrintJob job(index);
    QPageSetupDialog setup(job.printer(), this);
    if (runDialog(setup) != QDialog::Accepted)
        return;
    PrinterList::instance().entry(index).paperSizeId = job.printer()->pageLayout().pageSize().id();
    // Passing m_selected makes the resolved name the requested one, so later shows select this
    // printer without another warning.
    SetPrinter(m_selected);
}

bool TPrintWindow::printImage()
{
    const int index = PrinterList::instance().indexOf(m_selected);
    // A false result here reaches printClicked as the "Job aborted or printer error!" message.
    if (index < 0 || FormImage.isNull())
        return false;
    GdiPrintJob job(index);
    const QString caption = TargetForm ? TargetForm->windowTitle() : QString();
    if (!job.beginDocument(QStringLiteral("SCREEN PRINT: ") + caption))
        return false;
    QPainter* painter = job.painter();
    // Aborting keeps a started document from being left open when no painter is available.
    if (!painter) {
        job.abortDocument();
        return false;
    }
    const QRect area = job.clipRect();
    // Largest size of the picture's proportions that fits the area: an 800 by 600 picture in a
    // 4800 by 6000 area becomes 4800 by 3600, drawn from the area's top-left corner.
    const QSize size = FormImage.size().scaled(area.size(), Qt::KeepAspectRatio);
    painter->drawPixmap(QRect(area.topLeft(), size), FormImage);
    return job.finish();
}

void TPrintWindow::printClicked()
{
    // Both buttons stay disabled while the job runs, so neither a second print nor a cancel can
    // start in the middle of it.
    bOK->setEnabled(false);
    bCancel->setEnabled(false);
    bool printed = false;
    {
        ScopedCursor wait;
        printed = printImage();
    }
    if (!printed)
        ShowErrorDialog(QStringLiteral("Job aborted or printer error!"));
    bOK->setEnabled(true);
    bCancel->setEnabled(true);
    // Only a window that printed reports that it did.
    done(printed ? QDialog::Accepted : QDialog::Rejected);
}

TPrintWindowDialog::TPrintWindowDialog(QObject* owner) : QObject(owner)
{
    // An owner that is not a widget leaves Window null, so SetWindow grabs nothing and printing
    // fails with the error message.
    Window = qobject_cast<QWidget*>(owner);
}

bool TPrintWindowDialog::Execute()
{
    TPrintWindow window;
    {
        ScopedCursor wait;
        window.SetWindow(Window);
        window.SetPrinter(Printer);
    }
    // Accepted comes from printClicked only after a successful print.
    return runDialog(window) == QDialog::Accepted;
}
