#include "common/AppContext.h"
#include "common/Preferences.h"
#include "common/StringTable.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QY2010"));
    QApplication::setApplicationDisplayName(LoadStr(100));
    AppContext::reset();
    LoadPreferences(ctx());

    QMainWindow window;
    window.setWindowTitle(LoadStr(100));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
