#include "common/DesktopServices.h"
#include "core/AppContext.h"
#include "core/StringTable.h"
#include "core/Version.h"
#include "datastore/DataModule.h"
#include "efile/ui/DesktopFileQuestions.h"
#include "efile/ui/TransmitterEditorDialog.h"
#include "forms/1099/Form1099Misc.h"
#include "platform/PrinterList.h"
#include "platform/SingleInstance.h"
#include "shell/AboutDialog.h"
#include "shell/LongLivedWindows.h"
#include "shell/MainWindow.h"
#include "taxform/FormOpeners.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QY2010"));
    QApplication::setApplicationVersion(QString::fromLatin1(ProductVersion));
    InstallDesktopServices();
    TDesktopMagQuestions::install();

    SingleInstance instance(QStringLiteral("QUILLARY - Taxform Preparation for 2010"));
    if (instance.otherInstanceRunning())
        return 0;

    auto* splash = new TqyAbout(TqyAbout::Mode::Splash);
    splash->show();
    QApplication::processEvents();

    AppContext::reset();
    // The PDF printer stands in the printer list as an installed printer driver would.
    PrinterEntry pdfPrinter;
    pdfPrinter.name = QStringLiteral("ZORVPDF");
    pdfPrinter.kind = PrinterEntry::Kind::Pdf;
    pdfPrinter.comment = QStringLiteral("PDF files");
    PrinterList::instance().addEntry(pdfPrinter);
    TqyMain mainWindow;
    if (mainWindow.startFailed())
        return 1;
    mainWindow.splashShowing = [splash = QPointer<TqyAbout>(splash)] {
        return splash && splash->isVisible();
    };
    QObject::connect(&instance, &SingleInstance::activationRequested, &mainWindow, [&mainWindow] {
        if (mainWindow.isMinimized())
            mainWindow.showNormal();
        mainWindow.raise();
        mainWindow.activateWindow();
    });
    // The data module connects the databases and then starts the main window's timer.
    TQYDM dataModule;
    CreateLongLivedWindows(mainWindow, dataModule);
    // The entry windows sit above the shell; the program wires their openers in.
    InstallFormOpeners(mainWindow);
    mainWindow.setCommand(QStringLiteral("muMainModuleTransmitterClick"),
                          [&mainWindow] { RunTransmitterCommand(mainWindow); });
    SetEntryWindowFactory(ftMISC, [](const TFormDescriptor& descriptor) -> TTaxChild* {
        return new TqyMISC(descriptor);
    });
    mainWindow.showMaximized();

    splash->hide();
    splash->close();
    return app.exec();
}
