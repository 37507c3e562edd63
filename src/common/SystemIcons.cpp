/*
 * Maps small indices to the style's standard icons and picks between two program icon resources by
 * the style's small icon size. Both functions work without a widget application.
 */
#include "SystemIcons.h"

#include <QApplication>
#include <QStyle>

QIcon SystemIcon(int index)
{
    static const QStyle::StandardPixmap pixmaps[] = {
        QStyle::SP_ComputerIcon,       QStyle::SP_MessageBoxInformation,
        QStyle::SP_MessageBoxWarning,  QStyle::SP_MessageBoxCritical,
        QStyle::SP_MessageBoxQuestion, QStyle::SP_DesktopIcon,
    };
    // Only indices 0 to 5 have entries; without a QApplication there is no style, so an empty icon
    // is returned.
    if (index < 0 || index > 5 || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QIcon();
    return QApplication::style()->standardIcon(pixmaps[index]);
}

QIcon LoadProgramIcon(int normalId, int largeId)
{
    // 16 is used when there is no QApplication. A style reporting 32 picks largeId, while 16 picks
    // normalId.
    int smallWidth = 16;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        smallWidth = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
    const int id = smallWidth > 22 ? largeId : normalId;
    // The resource path is built from the id: 7 gives ":/icons/7.png".
    return QIcon(QStringLiteral(":/icons/%1.png").arg(id));
}
