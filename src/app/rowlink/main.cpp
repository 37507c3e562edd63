#include "platform/Registry.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rowlink"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Rowlink"));
    window.resize(800, 600);
    window.show();
    // The main program starts the mapper from the path it finds here.
    Registry(QStringLiteral("QUILLARY"))
        .writeString(QStringLiteral("Import"), QStringLiteral("QY2010"),
                     QApplication::applicationFilePath());
    return app.exec();
}
