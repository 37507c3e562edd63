/*
 * Builds, for one return type, the row the print dialog shows: a caption and a comma-separated
 * FORMID list for each copy box, which box stands for the PDF, and whether instruction pages go
 * with Copy B and Copy C. CopyCatalogue starts from defaults, fills in the first table row with
 * the matching type, and then applies the W-2, W-2c or W-2G overrides, or an instructions swap for
 * other types, followed by the LTC addressee split. FormIdList breaks a list into ids, and
 * CopyCatalogueTypes returns the table's types in order.
 */
#include "CopyCatalogue.h"

#include <array>

namespace {

struct Entry
{
    // Compared with CopyCatalogue's formType argument. Only the first row holding that value is
    // used.
    int formType;
    // Copy B, C, D, 1, 2, 4-UP and Summary captions; nullptr: the type has no such copy.
    const char* b;
    const char* c;
    const char* d;
    const char* one;
    const char* two;
    const char* fourUp;
    const char* summary;
    // FORMID lists of A, B, B instructions, C, C instructions, D, 1, 2, 4-UP, pressure seal.
    const char* listA;
    const char* listB;
    const char* listBI;
    const char* listC;
    const char* listCI;
    const char* listD;
    const char* list1;
    const char* list2;
    const char* list4;
    const char* listPS;
    // Chooses row.pdfBox: 'C' gives Copy C, '4' gives the 4-UP box, and any other character gives
    // Copy B.
    char pdf; // 'B', 'C' or '4'
};

// These captions are shared by many rows. summary1096 is also the Summary caption used when the
// type has no row at all.
constexpr const char* recipientB = "Copy &B for Recipient";
constexpr const char* payerC = "Copy &C for Payer";
constexpr const char* summary1096 = "&Summary 1096";

// One row per return type, in the order of the print dialog's catalogue.
constexpr std::array<Entry, 28> entries{{
    {ftMISC, recipientB, payerC, nullptr, "Copy &1 for State Tax Department",
     "Copy &2 for Recipient's State Return", nullptr, summary1096, "", "MISB", "MISI", "MISC", "",
     "", "MIS1", "MIS2", "", "MISI,MISB,LEGPSEAL", 'B'},
    {ftDIV, recipientB, payerC, nullptr, nullptr, nullptr, nullptr, summary1096, "", "DIVB", "DIVI",
     "DIVC", "", "", "", "", "", "DIVI,DIVB,LEGPSEAL", 'B'},
    {ftINT, recipientB, payerC, nullptr, nullptr, nullptr, nullptr, summary1096, "", "INTB", "INTI",
     "INTC", "", "", "", "", "", "INTI,INTB,LTRPSEAL", 'B'},
    {ftOID, recipientB, payerC, nullptr, nullptr, nullptr, nullptr, summary1096, "", "OIDB", "OIDI",
     "OIDC", "", "", "", "", "", "OIDI,OIDB,LTRPSEAL", 'B'},
    {ftPATR, recipientB, payerC, nullptr, nullptr, nullptr, nullptr, summary1096, "", "PATB",
     "PATI", "PATC", "", "", "", "", "", "PATI,PATB,LTRPSEAL", 'B'},
    {ftA, "Copy &B for Borrower", "Copy &C for Lender", nullptr, nullptr, nullptr, nullptr,
     summary1096, "", "AB", "AI", "AC", "", "", "", "", "", "AI,AB,LTRPSEAL", 'B'},
    {ftB, recipientB, payerC, nullptr, nullptr, nullptr, nullptr, summary1096, "", "BB", "BI", "BC",
     "", "", "", "", "", "BI,BB,LEGPSEAL", 'B'},
    {ftC, "Copy &B for Debtor", "Copy &C for Creditor", nullptr, nullptr, nullptr, nullptr,
     summary1096, "", "CB", "CI", "CC", "", "", "", "", "", "CI,CB,LTRPSEAL", 'B'},
    {ftCAP, "Copy &B for Shareholder", "Copy &C for Corporation", nullptr, nullptr, nullptr,
     nullptr, summary1096, "", "CAPB", "CAPI", "CAPC", "", "", "", "", "", "CAPI,CAPB,LTRPSEAL",
     'B'},
    {ftG, recipientB, payerC, nullptr, nullptr, nullptr, nullptr, summary1096, "", "GB", "GI", "GC",
     "", "", "", "", "", "GI,GB,LTRPSEAL", 'B'},
    {ftH, recipientB, payerC, nullptr, nullptr, nullptr, nullptr, summary1096, "", "HB", "HI", "HC",
     "", "", "", "", "", "HI,HB,LTRPSEAL", 'B'},
    {ftLTC, "Copy &B for Policyholder", "Copy &C for Insured", "Copy &D for Payer", nullptr,
     nullptr, nullptr, summary1096, "", "LTCB", "LTCBI", "LTCC", "LTCCI", "LTCD", "", "", "",
     "LTCBI,LTCB,LTRPSEAL", 'B'},
    {ftSA, recipientB, payerC, nullptr, nullptr, nullptr, nullptr, summary1096, "", "SAB", "SAI",
     "SAC", "", "", "", "", "", "SAI,SAB,LTRPSEAL", 'B'},
    {ftQ, recipientB, payerC, nullptr, nullptr, nullptr, nullptr, summary1096, "", "QB", "QI", "QC",
     "", "", "", "", "", "QI,QB,LTRPSEAL", 'B'},
    {ftR, "Copy &B for Recipient's Federal Return", "Copy &C for Recipient", "Copy &D for Payer",
     "Copy &1 for State, City, or Local Tax Department",
     "Copy &2 to be filed with State, City or Local Tax Department", "&4-UP (Copies B-C-2-2)",
     summary1096, "", "RB", "RBI", "RC", "RCI", "RD", "R1", "R2", "R4UP2,R4UP2,R4UPC,R4UPB",
     "R4UPC,R4UPB,R4UP2,R4UP2,RPSEAL", '4'},
    {ftS, "Copy &B for Transferor", "Copy &C for Filer", nullptr, nullptr, nullptr, nullptr,
     summary1096, "", "SB", "SI", "SC", "", "", "", "", "", "SI,SB,LTRPSEAL", 'B'},
    {ft1098, "Copy &B for Payer", "Copy &C for Recipient", nullptr, nullptr, nullptr, nullptr,
     summary1096, "", "T98B", "T98I", "T98C", "", "", "", "", "", "T98I,T98B,LTRPSEAL", 'B'},
    {ft1098C, "Copy &B for Donor's Federal Return", "Copy &C for Donor's Records",
     "Copy &D for Donee", nullptr, nullptr, nullptr, summary1096, "", "T98CB", "", "T98CC", "T98CI",
     "T98CD", "", "", "", "T98CI,T98CB,LEGPSEAL", 'C'},
    {ft1098E, "Copy &B for Borrower", "Copy &C for Recipient", nullptr, nullptr, nullptr, nullptr,
     summary1096, "", "T98EB", "T98EI", "T98EC", "", "", "", "", "", "T98EI,T98EB,LTRPSEAL", 'B'},
    {ft1098T, "Copy &B for Student", "Copy &C for Filer", nullptr, nullptr, nullptr, nullptr,
     summary1096, "", "T98TB", "T98TI", "T98TC", "", "", "", "", "", "T98TIPS,T98TB,LTRPSEAL", 'B'},
    {ft3921, "Copy &B for Employee", "Copy &C for Corporation", "Copy &D for Transferor", nullptr,
     nullptr, nullptr, summary1096, "", "3921B", "3921I", "3921C", "", "3921D", "", "", "",
     "3921I,3921B,LTRPSEAL", 'B'},
    {ft3922, "Copy &B for Employee", "Copy &C for Corporation", nullptr, nullptr, nullptr, nullptr,
     summary1096, "", "3922B", "3922I", "3922C", "", "", "", "", "", "3922I,3922B,LTRPSEAL", 'B'},
    {ft5498, "Copy &B for Participant", "Copy &C for Trustee", nullptr, nullptr, nullptr, nullptr,
     summary1096, "", "5498B", "5498I", "5498C", "", "", "", "", "", "5498I,5498B,LEGPSEAL", 'B'},
    {ft5498ESA, "Copy &B for Beneficiary", "Copy &C for Trustee", nullptr, nullptr, nullptr,
     nullptr, summary1096, "", "5498ESAB", "5498ESAI", "5498ESAC", "", "", "", "", "",
     "5498ESAI,5498ESAB,LTRPSEAL", 'B'},
    {ft5498SA, "Copy &B for Participant", "Copy &C for Trustee", nullptr, nullptr, nullptr, nullptr,
     summary1096, "", "5498SAB", "5498SAI", "5498SAC", "", "", "", "", "",
     "5498SAI,5498SAB,LTRPSEAL", 'B'},
    {ftW2, "Copy &B for Employee's Federal Return", "Copy &C for Employee's records",
     "Copy &D for Employer's records", "Copy &1 for State, City, or Local Tax Department",
     "Copy &2 for Employee's State, City or Local Return", "&4-UP (Copies B-C-2-2)", "&Summary W-3",
     "", "W2B,W2BBOT", "W2BI", "W2C,W2CBOT", "W2CI", "W2D,W2DBOT", "W21,W21BOT", "W22,W22BOT",
     "W24UPB,W24UP2,W24UPC,W24UP2", "W24UPC,W24UPB,W24UP2,W24UP2,W2PSEAL", '4'},
    {ftW2C, "Copy &B for Employee's Federal Return", "Copy &C for Employee's records",
     "Copy &D for Employer's records", "Copy &1 for State, City, or Local Tax Department",
     "Copy &2 for Employee's State, City or Local Return", nullptr, "&Summary W-3c",
     "W2CATOPM,W2CA,W2CABOTM", "W2CTOP,W2CBODY,W2CBBOTM", "", "W2CTOP,W2CBODY,W2CCBOTM", "",
     "W2CTOP,W2CBODY,W2CDBOTM", "W2CTOP,W2CBODY,W2C1BOTM", "W2CTOP,W2CBODY,W2C2BOTM", "", "", 'C'},
    {ftW2G, "Copy &B for Winner's Federal Return", "Copy &C for Winner's records",
     "Copy &D for Payer", "Copy &1 for State Tax Department", "Copy &2 for Winner's State Return",
     "Copy B-C-2 C&ombination", summary1096, "W2GA", "W2GB", "", "W2GC", "W2GI", "W2GD", "W2G1",
     "W2G2", "W2GB,W2GC,W2G2", "W2G4UPB,W2G4UPC,W2G4UP2,W2G4UP2,W2G4UPI,W2GPSEAL", '4'},
}};

// The types whose instructions can ride with Copy C.
bool hasCInstructions(int formType)
{
    // Only these five types have their listCI copied into the row, for example ftLTC's "LTCCI".
    // For every other type the C-instructions list is left empty, whatever the table holds.
    return formType == ftLTC || formType == ftR || formType == ft1098C || formType == ftW2 ||
           formType == ftW2G;
}

// Every type but the wage corrections, 1098-C and W-2G prints instructions with Copy B.
bool hasBInstructions(int formType)
{
    // For the three excluded types the B-instructions list is left empty.
    return formType != ft1098C && formType != ftW2C && formType != ftW2G;
}

QString text(const char* value)
{
    // Turns a table column into a QString. A nullptr column, meaning the type has no such copy,
    // gives a null string, so that box gets no caption.
    return value ? QString::fromLatin1(value) : QString();
}

} // namespace

CopyCatalogueRow CopyCatalogue(int formType, const TInstructionsSwap* swap, bool ssaApproved)
{
    CopyCatalogueRow row;
    row.code = FormNameOf(formType);
    auto set = [&row](CopyBox box, const QString& caption, const QString& list) {
        row.captions[int(box)] = caption;
        row.formIds[int(box)] = list;
    };
    set(CopyBox::A, QStringLiteral("Preprinted %1").arg(row.code), QString());
    set(CopyBox::Summary, QString::fromLatin1(summary1096), QString());
    set(CopyBox::PressureSeal, QStringLiteral("Pressure Seal"), QString());

    for (const Entry& e : entries) {
        if (e.formType != formType)
            continue;
        set(CopyBox::B, text(e.b), text(e.listB));
        set(CopyBox::C, text(e.c), text(e.listC));
        set(CopyBox::D, text(e.d), text(e.listD));
        set(CopyBox::One, text(e.one), text(e.list1));
        set(CopyBox::Two, text(e.two), text(e.list2));
        set(CopyBox::FourUp, text(e.fourUp), text(e.list4));
        set(CopyBox::Summary, text(e.summary), QString());
        set(CopyBox::PressureSeal, QStringLiteral("Pressure Seal"), text(e.listPS));
        set(CopyBox::A, row.captions[int(CopyBox::A)], text(e.listA));
        // ftR has '4' and gets FourUp, ft1098C has 'C' and gets Copy C, and ftMISC has 'B' and
        // gets Copy B.
        row.pdfBox = e.pdf == 'C' ? CopyBox::C : e.pdf == '4' ? CopyBox::FourUp : CopyBox::B;
        row.bInstructions = hasBInstructions(formType);
        row.cInstructions = hasCInstructions(formType);
        set(CopyBox::BInstructions, QStringLiteral("INSTRUCTIONS"),
            row.bInstructions ? text(e.listBI) : QString());
        set(CopyBox::CInstructions, QStringLiteral("INSTRUCTIONS"),
            row.cInstructions ? text(e.listCI) : QString());
        // Stops at the first match, so a later row with the same type would never be read.
        break;
    }

    // These overrides run after the table copy, so they replace its values. W-2 receives the Copy
    // A and W-3 lists only when ssaApproved is set. Otherwise Copy A keeps the table's empty list
    // and Summary keeps no list.
    if (formType == ftW2) {
        row.captions[int(CopyBox::A)] = QStringLiteral("Copy &A W-2 for SSA");
        if (ssaApproved) {
            row.formIds[int(CopyBox::A)] = QStringLiteral("W2A,W2ATOPM,W2A,W2ABOTM");
            row.formIds[int(CopyBox::Summary)] = QStringLiteral("W3TOP,W3MID,W3BOT");
        }
    } else if (formType == ftW2C) {
        row.captions[int(CopyBox::A)] = QStringLiteral("Copy &A W-2c for SSA");
        // The W-3c summary list is set without any approval check, unlike W-2's.
        row.formIds[int(CopyBox::Summary)] = QStringLiteral("W3C");
        // W-2c's table row has an empty pressure-seal list, and clearing the caption removes that
        // box's label as well.
        row.captions[int(CopyBox::PressureSeal)].clear();
    } else if (formType == ftW2G) {
        row.captions[int(CopyBox::A)] = QStringLiteral("Copy &A W-2G for IRS");
        row.fourUpLabel = QStringLiteral("B-C-2 Combo");
    } else if (swap) {
        row.captions[int(CopyBox::BInstructions)] = swap->caption;
        row.formIds[int(CopyBox::BInstructions)] = swap->formIds;
        row.formIds[int(CopyBox::PressureSeal)] = swap->pressureSealIds;
    }
    // LTC gets one pressure-seal list per addressee. The first matches the table's listPS, and the
    // second is built from the Copy C pages.
    if (formType == ftLTC)
        row.pressureSealByAddressee = {QStringLiteral("LTCBI,LTCB,LTRPSEAL"),
                                       QStringLiteral("LTCCI,LTCC,LTRPSEALI")};
    return row;
}

QStringList FormIdList(const QString& list)
{
    QStringList ids;
    // Splits on commas, drops empty parts and trims spaces: "W2B, W2BBOT" gives W2B and W2BBOT,
    // and an empty string gives no ids. Trimming happens after the split, so a part made only of
    // spaces is kept as an empty id.
    for (const QString& id : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids.append(id.trimmed());
    return ids;
}

std::vector<int> CopyCatalogueTypes()
{
    std::vector<int> types;
    // Returns the types in table order, one per row, which is the order of the print dialog's
    // catalogue.
    for (const Entry& e : entries)
        types.push_back(e.formType);
    return types;
}
