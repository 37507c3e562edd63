/*
 * Describes the MISC member of the 1099 family as data and creates its window. MiscMember builds
 * the member's tables once and hands the same object to every TqyMISC. Those tables cover the
 * insert defaults, state look-ups, required boxes, summed and 1096 fields, and print tokens. Each
 * window registers itself in qyMISC while it lives.
 */
#include "fmMISC.h"

// Points to the most recently constructed MISC window, and is null once that window is destroyed.
TqyMISC* qyMISC = nullptr;

const T1099Member& MiscMember()
{
    // Initialised by the lambda on the first call only, so all windows read one shared, unchanging
    // member.
    static const T1099Member member = [] {
        using K = TFormToken::Kind;
        T1099Member m;
        m.insertFlags = {QStringLiteral("SecondTINNotice"), QStringLiteral("DirectSalesIndicator")};
        m.insertAmounts = {
            QStringLiteral("Rents"),           QStringLiteral("Royalties"),
            QStringLiteral("Other"),           QStringLiteral("Federal"),
            QStringLiteral("Fishing"),         QStringLiteral("Medical"),
            QStringLiteral("Nonemployee"),     QStringLiteral("Substitute"),
            QStringLiteral("CropInsurance"),   QStringLiteral("ExcessGoldenParachute"),
            QStringLiteral("AttorneyFees"),    QStringLiteral("Box15a"),
            QStringLiteral("Box15b"),          QStringLiteral("State1Income"),
            QStringLiteral("State1IncomeTax"), QStringLiteral("State2Income"),
            QStringLiteral("State2IncomeTax")};
        m.stateBoxes = {QStringLiteral("coState"), QStringLiteral("coPayerState1"),
                        QStringLiteral("coPayerState2")};
        m.refocusAfterSave = {QStringLiteral("coCFSP"), QStringLiteral("coPayerState1"),
                              QStringLiteral("coPayerState2")};
        m.cfsp = true;
        m.payerStates = {
            {QStringLiteral("coPayerState1"), QStringLiteral("State1"),
             QStringLiteral("PayerState1Number")},
            {QStringLiteral("coPayerState2"), QStringLiteral("State2"),
             QStringLiteral("PayerState2Number")},
        };
        // The third entry is marked domestic-only, so State is required only for an address that
        // is not foreign.
        m.required = {{QStringLiteral("edName1"), QStringLiteral("Name Line 1")},
                      {QStringLiteral("edStreet"), QStringLiteral("Street Address")},
                      {QStringLiteral("coState"), QStringLiteral("State"), true}};
        // This order fixes the order of TTally::sums and of the scratch record's fields. It
        // differs from insertAmounts: here the four state amounts come before
        // ExcessGoldenParachute.
        m.summedFields = {
            QStringLiteral("Rents"),           QStringLiteral("Royalties"),
            QStringLiteral("Other"),           QStringLiteral("Federal"),
            QStringLiteral("Fishing"),         QStringLiteral("Medical"),
            QStringLiteral("Nonemployee"),     QStringLiteral("Substitute"),
            QStringLiteral("CropInsurance"),   QStringLiteral("State1Income"),
            QStringLiteral("State1IncomeTax"), QStringLiteral("State2Income"),
            QStringLiteral("State2IncomeTax"), QStringLiteral("ExcessGoldenParachute"),
            QStringLiteral("AttorneyFees"),    QStringLiteral("Box15a"),
            QStringLiteral("Box15b")};
        m.federalField = QStringLiteral("Federal");
        // Box 5 excludes Federal, which is box 4, and all state amounts. It is therefore the sum
        // of these ten fields only.
        m.amountTotalFields = {
            QStringLiteral("Rents"),         QStringLiteral("Royalties"),
            QStringLiteral("Other"),         QStringLiteral("Fishing"),
            QStringLiteral("Medical"),       QStringLiteral("Nonemployee"),
            QStringLiteral("Substitute"),    QStringLiteral("CropInsurance"),
            QStringLiteral("ExcessGoldenParachute"), QStringLiteral("AttorneyFees")};
        m.typeColumn = 8;
        m.filerFiveLines = true;
        // The 15A and 15B amounts use a picture with one more leading digit than
        // kFormAmountPicture. Each other Amount token uses the usual picture.
        m.tokens = {
            {"~2TIN", K::Check, "SecondTINNotice"},
            {"~1", K::Amount, "Rents"},
            {"~2", K::Amount, "Royalties"},
            {"~3", K::Amount, "Other"},
            {"~4", K::Amount, "Federal"},
            {"~5", K::Amount, "Fishing"},
            {"~6", K::Amount, "Medical"},
            {"~7", K::Amount, "Nonemployee"},
            {"~8", K::Amount, "Substitute"},
            {"~9", K::Check, "DirectSalesIndicator"},
            {"~10", K::Amount, "CropInsurance"},
            {"~13", K::Amount, "ExcessGoldenParachute"},
            {"~14", K::Amount, "AttorneyFees"},
            {"~15A", K::Amount, "Box15a", "000000000.00;(0000000.00)"},
            {"~15B", K::Amount, "Box15b", "000000000.00;(0000000.00)"},
            {"~16A", K::Amount, "State1IncomeTax"},
            {"~17A", K::StateSlash, "State1", nullptr, "PayerState1Number"},
            {"~18A", K::Amount, "State1Income"},
            {"~16B", K::Amount, "State2IncomeTax"},
            {"~17B", K::StateSlash, "State2", nullptr, "PayerState2Number"},
            {"~18B", K::Amount, "State2Income"},
        };
        return m;
    }();
    return member;
}

TqyMISC::TqyMISC(const TFormDescriptor& descriptor, QWidget* parent)
    : T1099Window(descriptor, MiscMember(), parent)
{
    qyMISC = this;
}

TqyMISC::~TqyMISC()
{
    // Cleared only when it still names this window, so a newer window's registration survives an
    // older window's destruction.
    if (qyMISC == this)
        qyMISC = nullptr;
}
