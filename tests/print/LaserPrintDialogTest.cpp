#include "print/LaserPrintDialog.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>

namespace {

class DotMatrixDialogTest : public QyTest
{
};

// The alignment notice shows below the boxes: none of them moves under the mouse.
TEST_F(DotMatrixDialogTest, BoxesKeepTheirPlacesWhileTheAlignmentNoticeComesAndGoes)
{
    TDotMatrixDlg dialog(nullptr);
    dialog.SetFormType(QStringLiteral("1099-MISC"));
    dialog.show();
    QCoreApplication::processEvents();
    const auto places = [&dialog] {
        QList<QRect> rects;
        for (QCheckBox* box :
             {dialog.chForms, dialog.chSummary, dialog.chMarkPrinted, dialog.chAlignment})
            rects << QRect(box->mapTo(&dialog, QPoint(0, 0)), box->size());
        return rects;
    };
    const QList<QRect> before = places();
    dialog.chAlignment->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog.lbAlignmentNotice->isVisible());
    EXPECT_EQ(places(), before);
    dialog.chAlignment->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(places(), before);
}

} // namespace
