/*
 * Checks, for each return type in the table, which naming choices the PDF options dialog offers
 * and which field it reports. OK stays disabled until a choice is clicked, and calling SetFormType
 * again clears both the choice and OK.
 */
#include "print/PdfOptionsDialog.h"
#include "forms/FormDescriptor.h"
#include "support/TestEnvironment.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

TEST(TfmPDFOptions, NamingFieldsByReturnType)
{
    struct Case
    {
        const char* code;
        bool account;
        bool control;
        const char* tinField;
    };
    // Each row gives the code, whether Account and Control are enabled, and the field the TIN
    // choice names. W2C is the only type whose TIN choice reports "SSN".
    const Case cases[] = {
        {"1099-MISC", true, false, "TIN"}, {"W2", false, true, "TIN"},
        {"W2C", false, false, "SSN"},      {"1099-H", false, false, "TIN"},
        {"1098-C", false, false, "TIN"},   {"W2G", false, false, "TIN"},
    };
    for (const Case& c : cases) {
        TfmPDFOptions options;
        options.SetFormType(FormTypeOfFormName(c.code));
        EXPECT_FALSE(options.bOK->isEnabled()) << c.code;
        EXPECT_EQ(c.account, options.rbAccount->isEnabled()) << c.code;
        EXPECT_EQ(c.control, options.rbControl->isEnabled()) << c.code;
        options.rbTIN->click();
        EXPECT_TRUE(options.bOK->isEnabled()) << c.code;
        EXPECT_EQ(QString(c.tinField), options.NamingField()) << c.code;
        // Control is only clicked where the row enables it; elsewhere the click would do nothing.
        if (c.control) {
            options.rbControl->click();
            EXPECT_EQ(QString("Control"), options.NamingField());
        }
        // Each use starts afresh.
        options.SetFormType(FormTypeOfFormName(c.code));
        EXPECT_EQ(QString(), options.NamingField());
        EXPECT_FALSE(options.bOK->isEnabled());
    }
}

} // namespace
