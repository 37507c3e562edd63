/*
 * Starts the import mapper. It creates one application object and returns 0 at once when another
 * copy already holds the single-instance name; otherwise it builds the window and its engine and
 * runs the event loop.
 */
#include "RowlinkProgram.h"

#include "MapperEngine.h"
#include "MapperWindow.h"
#include "common/DesktopServices.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"

#include <QApplication>

int RunRowlink(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rowlink"));
    InstallDesktopServices();

    SingleInstance instance(QStringLiteral("IMPORT_MAP_SEMAPHORE_2010"));
    if (instance.otherInstanceRunning())
        return 0;

    TForm1 window(ProgramFolder::path());
    // Declared after the window, so it is destroyed first, while the window it was given still
    // exists.
    TMapperEngine engine(window);
    QObject::connect(&instance, &SingleInstance::activationRequested, &window,
                     [&window] { window.BringToFront(); });
    window.showMaximized();
    return app.exec();
}
