#include "print/LaserPrintDialog.h"
#include "core/AppContext.h"
#include "core/Preferences.h"
#include "print/PrintFormsDialog.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>

namespace {

class DotMatrixDialogTest : public QyTest
{
};

class LaserDialogTest : public QyTest
{
};

// What the PCL dialog takes from the type's descriptor and overlay catalogue: Fed Copy A and
// the truncation only where the type offers them, the caption of Copy C, and the copy whose
// instructions the INSTRUCTIONS box prints (none for the W-2).
TEST_F(LaserDialogTest, TheTypesOwnChoicesAndCaptions)
{
    struct Case
    {
        const char* name;
        int formType;
        bool fedCopyA;
        bool truncated;
        const char* copyC;
        int instructionsWith; // the copy box whose check enables the instructions; -1 none
    };
    const Case cases[] = {
        {"1099-MISC", ftMISC, true, true, "Copy &C for Payer", TLaserDlg::B},
        {"1098-C names the donor", ft1098C, true, true, "Copy &C for Donor", TLaserDlg::C},
        {"W-2 prints whole TINs", ftW2, false, false, "Copy &C for Employee's records", -1},
        {"W-2G has no federal Copy A", ftW2G, false, true, "Copy &C for Winner's records",
         TLaserDlg::C},
    };
    ctx().prefs.TruncateSSN = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLaserDlg dialog(nullptr);
        dialog.SetFormType(c.formType);
        EXPECT_EQ(c.fedCopyA, !dialog.chFedCopyA->isHidden());
        EXPECT_EQ(c.truncated, dialog.chTruncate->isChecked());
        EXPECT_EQ(QString(c.copyC), dialog.box(TLaserDlg::C)->text());
        for (const TLaserDlg::Box copy : {TLaserDlg::B, TLaserDlg::C}) {
            dialog.box(TLaserDlg::B)->setChecked(copy == TLaserDlg::B);
            dialog.box(TLaserDlg::C)->setChecked(copy == TLaserDlg::C);
            Q_EMIT dialog.box(copy)->clicked(true);
            EXPECT_EQ(dialog.box(TLaserDlg::Instructions)->isEnabled(),
                      int(copy) == c.instructionsWith)
                << int(copy);
        }
    }
}

// "Fed Copy A" tells the operator which Copy A the job prints, in the PCL dialog as in the GDI
// dialog: its hint by the state of Copy A and of itself, its caption red while it is checked.
template <class Dialog, class CopyBox> void expectFedCopyAHints(Dialog& dialog, CopyBox copyA)
{
    struct State
    {
        const char* name;
        bool copyA;
        bool fedCopyA;
        const char* hint;
    };
    const State states[] = {
        {"Copy A checked, federal", true, true, "Preprinted Federal Copy A has been selected"},
        {"Copy A checked, not federal", true, false,
         "Preprinted non-Federal Copy A has been selected"},
        {"Copy A unchecked", false, false, "Preprinted forms have NOT been selected"},
        {"Copy A unchecked, federal", false, true, "Preprinted forms have NOT been selected"},
    };
    for (const State& s : states) {
        SCOPED_TRACE(s.name);
        if (dialog.box(copyA)->isChecked() != s.copyA) {
            ASSERT_TRUE(dialog.box(copyA)->isEnabled());
            dialog.box(copyA)->click();
        }
        dialog.chFedCopyA->setChecked(s.fedCopyA);
        EXPECT_EQ(dialog.chFedCopyA->toolTip(), QString::fromLatin1(s.hint));
        EXPECT_EQ(dialog.chFedCopyA->isEnabled(), s.copyA);
        EXPECT_EQ(dialog.chFedCopyA->styleSheet().contains(QLatin1String("red")), s.fedCopyA);
    }
}

TEST_F(LaserDialogTest, FedCopyAHintsTellTheCopyAChosenAsTheGdiDialogsDo)
{
    {
        SCOPED_TRACE("PCL");
        TLaserDlg laser(nullptr);
        laser.SetFormType(ftMISC);
        expectFedCopyAHints(laser, TLaserDlg::A);
    }
    {
        SCOPED_TRACE("GDI");
        TGDIDlg gdi(nullptr);
        gdi.SetFormType(QStringLiteral("1099-MISC"));
        expectFedCopyAHints(gdi, CopyBox::A);
    }
}

TEST_F(DotMatrixDialogTest, TheFormAndItsTransmittalByName)
{
    struct Case
    {
        int formType;
        const char* forms;
        const char* summary;
    };
    for (const Case& c : {Case{ftMISC, "&Form 1099-MISC", "&Summary 1096"},
                          Case{ftW2, "&Form W-2", "&Summary W-3"}}) {
        TDotMatrixDlg dialog(nullptr);
        dialog.SetFormType(c.formType);
        EXPECT_EQ(QString(c.forms), dialog.chForms->text());
        EXPECT_EQ(QString(c.summary), dialog.chSummary->text());
    }
}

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
