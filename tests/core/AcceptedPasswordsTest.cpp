/*
 * Tests that an accepted password is remembered for exactly one pair of client id and form type. A
 * client id that is only a prefix does not match, and clear forgets every accepted pair.
 */
#include "core/AcceptedPasswords.h"

#include "core/FormTypeTable.h"
#include "support/TestEnvironment.h"

namespace {

TEST(AcceptedPasswords, KeptPerClientAndFormUntilCleared)
{
    struct Case
    {
        const char* name;
        const char* clientId;
        int formType;
        bool accepted;
    };
    const Case cases[] = {
        {"the form given", "ACME", ftMISC, true},
        {"another form of that client", "ACME", ftDIV, false},
        {"that form of another client", "ACM", ftMISC, false},
    };
    AcceptedPasswords passwords;
    passwords.accept("ACME", ftMISC);
    for (const Case& c : cases)
        EXPECT_EQ(c.accepted, passwords.accepted(QLatin1String(c.clientId), c.formType)) << c.name;
    passwords.clear();
    EXPECT_FALSE(passwords.accepted("ACME", ftMISC));
}

} // namespace
