#include "QuillaryProgram.h"

#include "clients/commands/ClientCommands.h"
#include "common/DesktopServices.h"
#include "common/EntryKeyFilter.h"
#include "core/AppContext.h"
#include "core/Version.h"
#include "datastore/DataModule.h"
#include "efile/ui/DesktopFileQuestions.h"
#include "efile/ui/TransmitterEditorDialog.h"
#include "irstools/ui/TransmittalTools.h"
#include "platform/PrinterList.h"
#include "platform/SingleInstance.h"
#include "print/GdiPrintJob.h"
#include "shell/AboutDialog.h"
#include "shell/MainWindow.h"
#include "shell/PreferencesDialog.h"
#include "taxform/1099/Form1099Window.h"
#include "taxform/FormOpeners.h"
#include "taxform/TaxFormWindow.h"
#include "taxform/w2/W2Window.h"
#include "taxform/w2c/W2cWindow.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>

namespace {

const QString PdfPrinterName = QStringLiteral("ZORVPDF");

// The PDF printer stands in the printer list as an installed printer driver would.
void addPdfPrinter()
{
    PrinterEntry pdfPrinter;
    pdfPrinter.name = PdfPrinterName;
    pdfPrinter.kind = PrinterEntry::Kind::Pdf;
    pdfPrinter.comment = QStringLiteral("PDF files");
    PrinterList::instance().removeEntry(PdfPrinterName);
    PrinterList::instance().addEntry(pdfPrinter);
}

// The FILE: printer takes raw jobs (PCL, dot matrix) and writes their bytes to a file that it
// asks for when a job starts.
void addFilePrinter()
{
    PrinterEntry filePrinter;
    filePrinter.name = QStringLiteral("FILE:");
    filePrinter.kind = PrinterEntry::Kind::File;
    filePrinter.port = QStringLiteral("FILE:");
    filePrinter.comment = QStringLiteral("Raw printer jobs written to a file");
    PrinterList::instance().addEntry(filePrinter);
}

// The preferences' test page: a frame along the printer's clipping rectangle, with the notice
// at device point (150, 600).
bool printClippingRectangle(int printerIndex)
{
    GdiPrintJob job(printerIndex);
    if (!job.beginDocument(QStringLiteral("Printing a Clipping Rectangle")))
        return false;
    QPainter* painter = job.painter();
    painter->drawText(QPoint(150, 600),
                      QStringLiteral("Your printer cannot print outside of this clipping "
                                     "rectangle."));
    const QBrush before = painter->brush();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter->drawRect(job.clipRect().adjusted(0, 0, -1, -1));
    painter->setBrush(before);
    return job.endDocument();
}

} // namespace

QuillaryProgram::QuillaryProgram()
{
    TqyPreferences::printClipRectangle = printClippingRectangle;
    addPdfPrinter();
    addFilePrinter();
    m_main = std::make_unique<TqyMain>();
    if (m_main->startFailed())
        return;
    // The entry windows sit above the shell; their openers are in place before client
    // management reopens the last form of the last session.
    InstallFormOpeners(*m_main);
    // Every information return opens the family's window; its type's own behaviour is in its
    // descriptor's traits.
    SetDefaultEntryWindowFactory([](const TFormDescriptor& descriptor) -> TTaxChild* {
        return new T1099Window(descriptor);
    });
    SetEntryWindowFactory(ftW2, [](const TFormDescriptor& descriptor) -> TTaxChild* {
        return new TW2Window(descriptor);
    });
    SetEntryWindowFactory(ftW2C, [](const TFormDescriptor& descriptor) -> TTaxChild* {
        return new TW2cWindow(descriptor);
    });
    TqyMain& main = *m_main;
    main.setCommand(QStringLiteral("muMainModuleTransmitterClick"),
                    [&main] { RunTransmitterCommand(main); });
    main.setCommand(QStringLiteral("muMainHelpPrintForm4419Click"),
                    [&main] { RunForm4419Command(main); });
    // The main window shows before client management may reopen the last form in it.
    main.showMaximized();
    // The data module connects the databases and then starts the main window's timer.
    m_dataModule = std::make_unique<TQYDM>();
    m_windows = CreateLongLivedWindows(main, *m_dataModule);
    InstallClientCommands(*m_windows.locateClient, *m_dataModule);
    InstallTransmittalTools(main, *m_dataModule);
    // The bulk TIN response waits for a tax-form window that is being edited.
    transmittalToolsHooks().editingTaxForm = [&main]() -> std::pair<QWidget*, QString> {
        for (QMdiSubWindow* sub : main.taxFormWindows())
            if (auto* child = qobject_cast<TTaxChild*>(sub->widget());
                child && (child->dataState() == 2 || child->dataState() == 3))
                return {child, child->formName()};
        return {nullptr, QString()};
    };
}

QuillaryProgram::~QuillaryProgram()
{
    if (m_main) {
        CloseTaxFormWindows(*m_main);
        // Windows closed on the way out go now, while their tables' database is there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    m_dataModule.reset();
    m_main.reset();
}

int RunQuillary(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QY2010"));
    QApplication::setApplicationVersion(QString::fromLatin1(ProductVersion));
    InstallDesktopServices();
    InstallAutoSelectOnEntry([] { return ctx().prefs.AutoSelect; });
    TDesktopMagQuestions::install();

    SingleInstance instance(QStringLiteral("QUILLARY - Taxform Preparation for 2010"));
    if (instance.otherInstanceRunning())
        return 0;

    auto* splash = new TqyAbout(TqyAbout::Mode::Splash);
    splash->show();
    QApplication::processEvents();

    AppContext::reset();
    QuillaryProgram program;
    if (program.startFailed())
        return 1;
    TqyMain& main = program.mainWindow();
    main.splashShowing = [splash = QPointer<TqyAbout>(splash)] {
        return splash && splash->isVisible();
    };
    QObject::connect(&instance, &SingleInstance::activationRequested, &main,
                     [&main] { main.BringToFront(); });

    splash->hide();
    splash->close();
    return app.exec();
}
