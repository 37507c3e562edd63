#pragma once

#include "taxform/TaxFormFixture.h"

#include "core/FormTypeTable.h"
#include "efile/IrsFileTestSupport.h"
#include "taxform/w2c/W2cWindow.h"

// One employer, client 1001 (ACME WIDGET CORPORATION, EIN 36-1234567), and the W-2cs each case
// adds before it opens the window.
class W2cEmployerTest : public TaxFormTest
{
protected:
    W2cEmployerTest()
    {
        SetEntryWindowFactory(ftW2C, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new TW2cWindow(descriptor);
        });
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        set(dm->Client, "Name1", "ACME WIDGET CORPORATION");
        set(dm->Client, "TINType", "EIN");
        set(dm->Client, "TIN", "361234567");
        dm->Client.post();
    }
    ~W2cEmployerTest() override
    {
        closeAll();
        SetEntryWindowFactory(ftW2C, nullptr);
    }

    // A W-2c for 2009 of a domestic employee, marked for the file and the W-3c, with the case's
    // own values.
    void addW2c(const char* first, const char* last, const char* ssn, const Setter& setter = {},
                const QString& client = QStringLiteral("1001"))
    {
        dm->EnsureFormTable(FormTypeTableCode(ftW2C), QString());
        dm->EnsureFormTable(FormTypeTableCode(ftW2C), client);
        Table t(dm->CurrentYear(), FormTypeTableCode(ftW2C) + client);
        t.open();
        appendZeroed(t);
        set(t, "Id", client);
        t.fieldByName("BulkTinId").setAsInteger(++lastBulkTinId);
        set(t, "Year", 2009);
        set(t, "SSN", ssn);
        set(t, "FirstName", first);
        set(t, "LastName", last);
        set(t, "Street", "12 ELM STREET");
        set(t, "City", "NEWARK");
        set(t, "State", "NJ");
        set(t, "Zip", "07102");
        set(t, "Mag", true);
        set(t, "Summary", true);
        if (setter)
            setter(t);
        t.post();
    }

    qint64 lastBulkTinId = 4700;
};
