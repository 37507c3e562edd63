/*
 * Builds the 1099-MISC member table and the TqyMISC window that hands it to the shared
 * T1099Window. The table comes from an immediately called lambda into a function-local static, so
 * it is built on the first call to MiscMember and every window afterwards shares that one
 * instance. The window records itself in the global qyMISC while it lives.
 */
#include "Form1099Misc.h"

// Points to the most recently constructed TqyMISC; it is null before the first one and after that
// window is destroyed.
TqyMISC* qyMISC = nullptr;

const T1099Member& MiscMember()
{
    // C++ initialises this static once, on the first call, even when several threads call
    // MiscMember together.
    static const T1099Member member = [] {
        using K = TFormToken::Kind;
        T1099Member m;
        m.insertFlags = {QStringLiteral("SecondTINNotice"), QStringLiteral("DirectSalesIndicator")};
        // These 17 amount fields are zeroed on insert, in this order.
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
        // Each payer-state look-up box is paired with its state field and with the calculated
        // field whose state id its hint shows.
        m.payerStates = {
            {QStringLiteral("coPayerState1"), QStringLiteral("State1"),
             QStringLiteral("PayerState1Number")},
            {QStringLiteral("coPayerState2"), QStringLiteral("State2"),
             QStringLiteral("PayerState2Number")},
        };
        // The third entry sets domesticOnly, so State is required only when the address is not
        // foreign.
        m.required = {{QStringLiteral("edName1"), QStringLiteral("Name Line 1")},
                      {QStringLiteral("edStreet"), QStringLiteral("Street Address")},
                      {QStringLiteral("coState"), QStringLiteral("State"), true}};
        // The tally sums every amount, including Federal, Box15a/15b and the state amounts.
        // amountTotalFields below, for 1096 box 5, leaves those out, and Federal reaches box 4
        // through federalField.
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
        m.amountTotalFields = {QStringLiteral("Rents"),
                               QStringLiteral("Royalties"),
                               QStringLiteral("Other"),
                               QStringLiteral("Fishing"),
                               QStringLiteral("Medical"),
                               QStringLiteral("Nonemployee"),
                               QStringLiteral("Substitute"),
                               QStringLiteral("CropInsurance"),
                               QStringLiteral("ExcessGoldenParachute"),
                               QStringLiteral("AttorneyFees")};
        m.typeColumn = 8;
        m.filerFiveLines = true;
        // A nullptr picture means the usual picture. Boxes 15a and 15b take a picture with one
        // more integer digit. The StateSlash tokens read the payer state number from the
        // calculated field given last.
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
        m.suppressInstructionsOption = true;
        using P = TPrintItem::Kind;
        T1099PrintLayout& print = m.print;
        // With two forms per page and a 5.5-inch pitch, the second form's text lands 5.5 inches
        // below the first.
        print.formsPerPage = 2;
        print.textPitch = 5.5;
        print.legalPaperForPressureSeal = true;
        // Columns are in tenths of an inch and lines in sixths; Rents at 42, 5.5 prints 4.2 inches
        // from the left and about 0.92 inch from the top. RecipientLine and the Fed items share
        // their area, since RecipientLine items skip Fed Copy A and Fed items print only there.
        print.textItems = {
            {P::CheckX, 25.3f, 2.75f, "Void"},
            {P::CheckX, 33.3f, 2.75f, "CorrectedG"},
            {P::FilerLine, 6.5f, 4.9f, nullptr, nullptr, 1},
            {P::FilerLine, 6.5f, 5.9f, nullptr, nullptr, 2},
            {P::FilerLine, 6.5f, 6.9f, nullptr, nullptr, 3},
            {P::FilerLine, 6.5f, 7.9f, nullptr, nullptr, 4},
            {P::FilerLine, 6.5f, 8.9f, nullptr, nullptr, 5},
            {P::FilerPhone, 6.5f, 10.9f},
            {P::FilerTin, 10, 14.5f},
            {P::RecipientTin, 27, 14.5f},
            {P::RecipientLine, 6.5f, 17.5f, nullptr, nullptr, 1},
            {P::RecipientLine, 6.5f, 18.5f, nullptr, nullptr, 2},
            {P::RecipientLine, 6.5f, 19.5f, nullptr, nullptr, 3},
            {P::RecipientLine, 6.5f, 20.5f, nullptr, nullptr, 4},
            {P::RecipientLine, 6.5f, 21.5f, nullptr, nullptr, 5},
            {P::RecipientLine, 6.5f, 22.5f, nullptr, nullptr, 6},
            {P::FedText, 6.5f, 17.4f, "Name1"},
            {P::FedText, 6.5f, 18.4f, "Name2"},
            {P::FedStreet, 6.5f, 20.9f},
            {P::FedText, 6.5f, 21.9f, "Street2"},
            {P::FedCity, 6.5f, 23.9f},
            {P::Text, 7, 26.9f, "Account"},
            {P::CheckX, 36.55f, 26.9f, "SecondTINNotice"},
            {P::Amount, 42, 5.5f, "Rents"},
            {P::Amount, 42, 8.5f, "Royalties"},
            {P::Amount, 42, 11.3f, "Other"},
            {P::Amount, 56, 11.3f, "Federal"},
            {P::Amount, 42, 14.5f, "Fishing"},
            {P::Amount, 56, 14.5f, "Medical"},
            {P::Amount, 42, 18.8f, "Nonemployee"},
            {P::Amount, 56, 18.8f, "Substitute"},
            {P::CheckX, 52.55f, 21.9f, "DirectSalesIndicator"},
            {P::Amount, 56, 21.8f, "CropInsurance"},
            {P::Amount, 42, 26.8f, "ExcessGoldenParachute"},
            {P::Amount, 56, 26.8f, "AttorneyFees"},
            {P::Amount, 42, 29, "State1IncomeTax"},
            {P::StateSlash, 55, 29, "State1", nullptr, 0, "PayerState1Number"},
            {P::Amount, 69, 29, "State1Income", "00000000.00;(000000.00)"},
            {P::Amount, 8, 29.5f, "Box15a", "0000000000.00;(00000000.00)"},
            {P::Amount, 25, 29.5f, "Box15b", "0000000000.00;(00000000.00)"},
            {P::Amount, 42, 30.1f, "State2IncomeTax"},
            {P::StateSlash, 55, 30.1f, "State2", nullptr, 0, "PayerState2Number"},
            {P::Amount, 69, 30.1f, "State2Income", "00000000.00;(000000.00)"},
        };
        return m;
    }();
    return member;
}

// MiscMember() is built before the base class is constructed, so the window always receives the
// finished table.
TqyMISC::TqyMISC(const TFormDescriptor& descriptor, QWidget* parent)
    : T1099Window(descriptor, MiscMember(), parent)
{
    qyMISC = this;
}

TqyMISC::~TqyMISC()
{
    // The pointer is cleared only if it still names this window, so a window built later keeps its
    // registration.
    if (qyMISC == this)
        qyMISC = nullptr;
}
