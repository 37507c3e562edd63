/*
 * Checks the copy catalogue and the print dialog built from it. A catalogue row gives a return
 * type, per CopyBox, a checkbox caption and a comma-separated list of form ids, plus a PDF box,
 * per-addressee pressure-seal lists and a four-up label. The tests run through table cases of
 * sample types, then the variants selected by extra CopyCatalogue arguments, then the
 * one-row-per-type rule with its fallback for an unknown type, and finally how TGDIDlg enables and
 * labels its boxes for a form type.
 */
#include "print/CopyCatalogue.h"
#include "print/PrintFormsDialog.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <algorithm>

namespace {

// captions and formIds are indexed by the CopyBox value, so the enum order is the array order.
QString caption(const CopyCatalogueRow& row, CopyBox box)
{
    return row.captions[int(box)];
}
QString list(const CopyCatalogueRow& row, CopyBox box)
{
    return row.formIds[int(box)];
}

TEST(CopyCatalogue, RowsOfTheReturnTypes)
{
    // An empty string in a case means the row has nothing for that box, and it is compared against
    // an empty QString.
    struct Case
    {
        const char* code;
        const char* b;
        const char* c;
        const char* d;
        const char* fourUp;
        const char* listB;
        const char* listBI;
        const char* listCI;
        const char* pressureSeal;
        CopyBox pdf;
    };
    // The lists are compared verbatim, so the order and repeated ids such as R4UP2 both matter.
    const Case cases[] = {
        {"1099-MISC", "Copy &B for Recipient", "Copy &C for Payer", "", "", "MISB", "MISI", "",
         "MISI,MISB,LEGPSEAL", CopyBox::B},
        {"1099-LTC", "Copy &B for Policyholder", "Copy &C for Insured", "Copy &D for Payer", "",
         "LTCB", "LTCBI", "LTCCI", "LTCBI,LTCB,LTRPSEAL", CopyBox::B},
        {"1099-R", "Copy &B for Recipient's Federal Return", "Copy &C for Recipient",
         "Copy &D for Payer", "&4-UP (Copies B-C-2-2)", "RB", "RBI", "RCI",
         "R4UPC,R4UPB,R4UP2,R4UP2,RPSEAL", CopyBox::FourUp},
        {"1098-C", "Copy &B for Donor's Federal Return", "Copy &C for Donor's Records",
         "Copy &D for Donee", "", "T98CB", "", "T98CI", "T98CI,T98CB,LEGPSEAL", CopyBox::C},
        {"1098-T", "Copy &B for Student", "Copy &C for Filer", "", "", "T98TB", "T98TI", "",
         "T98TIPS,T98TB,LTRPSEAL", CopyBox::B},
        {"W2C", "Copy &B for Employee's Federal Return", "Copy &C for Employee's records",
         "Copy &D for Employer's records", "", "W2CTOP,W2CBODY,W2CBBOTM", "", "", "", CopyBox::C},
        {"W2G", "Copy &B for Winner's Federal Return", "Copy &C for Winner's records",
         "Copy &D for Payer", "Copy B-C-2 C&ombination", "W2GB", "", "W2GI",
         "W2G4UPB,W2G4UPC,W2G4UP2,W2G4UP2,W2G4UPI,W2GPSEAL", CopyBox::FourUp},
    };
    for (const Case& c : cases) {
        // The row is looked up through FormTypeOfFormName, so a wrong name-to-type mapping also
        // fails here.
        const CopyCatalogueRow row = CopyCatalogue(FormTypeOfFormName(c.code));
        EXPECT_EQ(QString(c.b), caption(row, CopyBox::B)) << c.code;
        EXPECT_EQ(QString(c.c), caption(row, CopyBox::C)) << c.code;
        EXPECT_EQ(QString(c.d), caption(row, CopyBox::D)) << c.code;
        EXPECT_EQ(QString(c.fourUp), caption(row, CopyBox::FourUp)) << c.code;
        EXPECT_EQ(QString(c.listB), list(row, CopyBox::B)) << c.code;
        EXPECT_EQ(QString(c.listBI), list(row, CopyBox::BInstructions)) << c.code;
        EXPECT_EQ(QString(c.listCI), list(row, CopyBox::CInstructions)) << c.code;
        EXPECT_EQ(QString(c.pressureSeal), list(row, CopyBox::PressureSeal)) << c.code;
        // pdfBox varies by type, and these cases cover B, C and FourUp.
        EXPECT_EQ(c.pdf, row.pdfBox) << c.code;
    }
    // The count is pinned, so adding a catalogue row fails this test until the number is changed.
    EXPECT_EQ(28u, CopyCatalogueTypes().size());
}

TEST(CopyCatalogue, VariantsThatHangOnTheCode)
{
    // Passing the form's instructionsSwap turns the B instructions slot into COPY 2 and changes
    // the pressure-seal list.
    const CopyCatalogueRow misc =
        CopyCatalogue(ftMISC, &*FormDescriptorOf(ftMISC)->instructionsSwap);
    EXPECT_EQ(QString("COPY 2"), caption(misc, CopyBox::BInstructions));
    EXPECT_EQ(QString("MIS2"), list(misc, CopyBox::BInstructions));
    EXPECT_EQ(QString("MISB,MIS2,LEGPSEALBL"), list(misc, CopyBox::PressureSeal));

    EXPECT_EQ(QString("Preprinted 1099-INT"), caption(CopyCatalogue(ftINT), CopyBox::A));
    // The third argument selects the SSA-approved lists: false leaves Copy A with a caption and an
    // empty list, while true fills both A and Summary.
    const CopyCatalogueRow w2 = CopyCatalogue(ftW2, nullptr, false);
    EXPECT_EQ(QString("Copy &A W-2 for SSA"), caption(w2, CopyBox::A));
    EXPECT_EQ(QString(), list(w2, CopyBox::A));
    const CopyCatalogueRow approved = CopyCatalogue(ftW2, nullptr, true);
    EXPECT_EQ(QString("W2A,W2ATOPM,W2A,W2ABOTM"), list(approved, CopyBox::A));
    EXPECT_EQ(QString("W3TOP,W3MID,W3BOT"), list(approved, CopyBox::Summary));
    EXPECT_EQ(QString("&Summary W-3c"), caption(CopyCatalogue(ftW2C), CopyBox::Summary));
    EXPECT_EQ(QString("W3C"), list(CopyCatalogue(ftW2C), CopyBox::Summary));
    EXPECT_EQ(QString("W2GA"), list(CopyCatalogue(ftW2G), CopyBox::A));
    // Only some types have per-addressee pressure-seal lists. For 1099-MISC the list is empty.
    EXPECT_EQ(QStringList({"LTCBI,LTCB,LTRPSEAL", "LTCCI,LTCC,LTRPSEALI"}),
              CopyCatalogue(ftLTC).pressureSealByAddressee);
    EXPECT_TRUE(CopyCatalogue(ftMISC).pressureSealByAddressee.isEmpty());
    EXPECT_EQ(QString("B-C-2 Combo"), CopyCatalogue(ftW2G).fourUpLabel);
    EXPECT_EQ(QString("4UP"), CopyCatalogue(ftR).fourUpLabel);
    // FormIdList splits on commas and keeps the order.
    EXPECT_EQ(QStringList({"MISI", "MISB", "LEGPSEAL"}), FormIdList("MISI,MISB,LEGPSEAL"));
}

// The catalogue is keyed by form type: each return type has its one row.
TEST(CopyCatalogue, OneRowPerFormType)
{
    const std::vector<int> types = CopyCatalogueTypes();
    // Every type from 0 to ReturnTypeCount - 1 must appear exactly once, have its name as the
    // code, and have a non-empty B list.
    for (int type = 0; type < ReturnTypeCount; ++type) {
        const QString name = FormNameOf(type);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(1, std::count(types.begin(), types.end(), type));
        const CopyCatalogueRow byType = CopyCatalogue(type);
        EXPECT_EQ(name, byType.code);
        EXPECT_FALSE(byType.formIds[int(CopyBox::B)].isEmpty());
    }
    // An unknown type still gets a row: the B caption is empty, but the A caption is not.
    const CopyCatalogueRow unknown = CopyCatalogue(-1);
    EXPECT_TRUE(caption(unknown, CopyBox::B).isEmpty());
    EXPECT_FALSE(caption(unknown, CopyBox::A).isEmpty());
}

// What the dialog makes of a row: the boxes a type does not have read N/A and stay disabled.
TEST(CopyCatalogue, DialogBoxesFollowTheRow)
{
    TestEnvironment env;
    struct Case
    {
        const char* code;
        std::vector<CopyBox> enabled;
        bool pressureSeal;
        bool fedCopyA;
        bool ssaApproved;
    };
    // Any of the eight looped boxes that a case does not list must be disabled and read N/A.
    // Pressure seal and B instructions are checked after the loop.
    const Case cases[] = {
        {"1099-MISC",
         {CopyBox::A, CopyBox::B, CopyBox::C, CopyBox::One, CopyBox::Two, CopyBox::Summary},
         true,
         true,
         false},
        {"1099-INT", {CopyBox::A, CopyBox::B, CopyBox::C, CopyBox::Summary}, true, true, false},
        {"1099-R",
         {CopyBox::A, CopyBox::B, CopyBox::C, CopyBox::D, CopyBox::One, CopyBox::Two,
          CopyBox::FourUp, CopyBox::Summary},
         true,
         true,
         false},
        {"W2C",
         {CopyBox::A, CopyBox::B, CopyBox::C, CopyBox::D, CopyBox::One, CopyBox::Two,
          CopyBox::Summary},
         false,
         false,
         false},
        {"W2",
         {CopyBox::A, CopyBox::B, CopyBox::C, CopyBox::D, CopyBox::One, CopyBox::Two,
          CopyBox::FourUp, CopyBox::Summary},
         true,
         false,
         true},
    };
    for (const Case& c : cases) {
        TGDIDlg dialog;
        dialog.SetFormType(c.code);
        for (CopyBox which : {CopyBox::A, CopyBox::B, CopyBox::C, CopyBox::D, CopyBox::One,
                              CopyBox::Two, CopyBox::FourUp, CopyBox::Summary}) {
            const bool expected =
                std::find(c.enabled.begin(), c.enabled.end(), which) != c.enabled.end();
            EXPECT_EQ(expected, dialog.box(which)->isEnabled())
                << c.code << " " << dialog.box(which)->objectName();
            if (!expected) {
                EXPECT_EQ(QString("N/A"), dialog.box(which)->text()) << c.code;
            }
        }
        EXPECT_EQ(c.pressureSeal, dialog.box(CopyBox::PressureSeal)->isEnabled()) << c.code;
        // Fed Copy A is judged by visibility and SSA-approved by enabled state. W2 is the only
        // case here that hides the former and enables the latter.
        EXPECT_EQ(c.fedCopyA, !dialog.chFedCopyA->isHidden()) << c.code;
        EXPECT_EQ(c.ssaApproved, dialog.chSSAApproved->isEnabled()) << c.code;
        // B instructions stays disabled for every case, including 1099-MISC, whose row does have a
        // B instructions list.
        EXPECT_FALSE(dialog.box(CopyBox::BInstructions)->isEnabled()) << c.code;
    }
}

} // namespace
