#pragma once

#include "forms/FormDescriptor.h"

#include <QString>
#include <QStringList>
#include <vector>

// The copies a return type prints through the GDI printer kind: the caption of each copy box
// and the FORMIDs of the form images it plays, in drawing order. An empty caption stands for a
// box the type does not have (it reads "N/A" and stays disabled); an empty list prints data
// only (the preprinted Copy A and transmittal).
enum class CopyBox {
    A,
    B,
    BInstructions,
    C,
    CInstructions,
    D,
    One,
    Two,
    FourUp,
    PressureSeal,
    Summary
};
inline constexpr int CopyBoxCount = 11;

struct CopyCatalogueRow
{
    QString code;
    // Indexed by CopyBox.
    QString captions[CopyBoxCount];
    QString formIds[CopyBoxCount];
    // The copy that may go to one PDF per recipient.
    CopyBox pdfBox = CopyBox::B;
    bool bInstructions = false;
    bool cInstructions = false;
    // What the job calls the 4-UP copy.
    QString fourUpLabel = QStringLiteral("4UP");
    // The pressure-seal lists by the addressee of the mail stub, which the dialog asks for
    // (1099-LTC: the policyholder, the insured); empty: the one list of the copy box.
    QStringList pressureSealByAddressee;
};

// The catalogue row of a return type (by its form-type index), with the
// variants applied: the copy that stands in for Copy B's instructions when the client suppresses
// them (the form's descriptor names it), and the images of the W-2's Copy A and W-3 on blank paper
// when "SSA Approved" is on. Copy A is captioned "Preprinted <code>" unless the type prints its
// own Copy A. An unknown type gives a row whose copies are all absent but Copy A and Summary.
CopyCatalogueRow CopyCatalogue(int formType, const TInstructionsSwap* swap = nullptr,
                               bool ssaApproved = false);

// The FORMIDs of a catalogue list ("MISI,MISB,LEGPSEAL").
QStringList FormIdList(const QString& list);

// The form types of the catalogue, in its order.
std::vector<int> CopyCatalogueTypes();
