#include "AboutDialog.h"

#include "core/AppContext.h"
#include "core/StringTable.h"
#include "core/Version.h"

#include <QLabel>
#include <QVBoxLayout>

TqyAbout::TqyAbout(Mode mode, QWidget* parent) : QDialog(parent), m_mode(mode)
{
    setObjectName(mode == Mode::Splash ? QStringLiteral("qyAboutSplash")
                                       : QStringLiteral("qyAboutBox"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (mode == Mode::Splash)
        setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("About ") + QString::fromLatin1(ProductName));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(LoadStr(100), this);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* version = new QLabel(QStringLiteral("Version ") + QString::fromLatin1(ProductVersion) +
                                   QString::fromLatin1(ServicePack) +
                                   QStringLiteral("   Reporting year ") + AppContext::taxYear(),
                               this);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    auto* copyright = new QLabel(QString::fromLatin1(CopyrightLine), this);
    copyright->setAlignment(Qt::AlignCenter);
    layout->addWidget(copyright);
    setStyleSheet(
        QStringLiteral("QDialog { background: #1f3b63; } QLabel { color: white; padding: 6px; }"));
    resize(460, 200);
}
