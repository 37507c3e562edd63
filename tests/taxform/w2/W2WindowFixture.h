/*
 * Fixture for W-2 window tests around a single employer, client 1001. The constructor registers
 * the TW2Window factory, turns AutoInsert off, gives the client a name, an EIN and W2SetControl,
 * and ensures the W-2 tables; the destructor closes all windows before it clears the factory.
 * Cases add W-2s through addW2, each with a fresh BulkTinId and the case's own values set through
 * its setter, and then open the window. rows reads every stored value back as text, so a test can
 * compare the table before and after an action.
 */
#pragma once

#include "taxform/TaxFormFixture.h"

#include "core/FormTypeTable.h"
#include "efile/IrsFileTestSupport.h"
#include "taxform/w2/W2Window.h"

#include <QApplication>

// One employer, client 1001, and the W-2s each case adds before it opens the window.
class W2EmployerTest : public TaxFormTest
{
protected:
    W2EmployerTest()
    {
        SetEntryWindowFactory(ftW2, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new TW2Window(descriptor);
        });
        ctx().prefs.AutoInsert = false;
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        set(dm->Client, "Name1", "BRIGHT WIDGETS INC");
        set(dm->Client, "TINType", "EIN");
        set(dm->Client, "TIN", "987654321");
        set(dm->Client, "W2SetControl", true);
        dm->Client.post();
        dm->EnsureFormTable(FormTypeTableCode(ftW2), QString());
        dm->EnsureFormTable(FormTypeTableCode(ftW2), "1001");
    }
    ~W2EmployerTest() override
    {
        closeAll();
        SetEntryWindowFactory(ftW2, nullptr);
    }

    // A W-2 of a domestic employee with the case's own values.
    void addW2(const char* first, const char* last, const char* ssn, qint64 wagesCents,
               const Setter& setter = {})
    {
        Table t(dm->CurrentYear(), FormTypeTableCode(ftW2) + "1001");
        t.open();
        appendZeroed(t);
        set(t, "Id", "1001");
        // The counter starts at 4700, so the W-2s get BulkTinId 4701, 4702 and so on, a different
        // one for each.
        t.fieldByName("BulkTinId").setAsInteger(++lastBulkTinId);
        set(t, "TINType", "SSN");
        set(t, "TIN", ssn);
        set(t, "FirstName", first);
        set(t, "LastName", last);
        set(t, "Street", "12 OAK AVE");
        set(t, "City", "AKRON");
        set(t, "State", "OH");
        set(t, "Zip", "44308");
        set(t, "Mag", true);
        set(t, "Summary", true);
        t.fieldByName("Wages").setAsMoney(Money::fromCents(wagesCents));
        if (setter)
            setter(t);
        t.post();
    }

    static void money(Table& t, const char* field, qint64 cents)
    {
        t.fieldByName(QLatin1String(field)).setAsMoney(Money::fromCents(cents));
    }

    // The last BulkTinId handed out; addW2 increments it before each use.
    qint64 lastBulkTinId = 4700;

    // Nothing is closed first, and only the main window is activated, not the W-2 window itself.
    TW2Window& openWindow()
    {
        EXPECT_TRUE(open(ftW2));
        TW2Window* w = qobject_cast<TW2Window*>(TTaxChild::Instance(ftW2));
        EXPECT_NE(w, nullptr);
        QApplication::setActiveWindow(main.get());
        return *w;
    }

    // Every stored value of the client's W-2s, one text per W-2 in the order of their counters:
    // not the counter, nor the stamps that each save writes anew; an empty flag or amount reads
    // as false or zero.
    QStringList rows()
    {
        Table t(dm->CurrentYear(), FormTypeTableCode(ftW2) + "1001");
        t.open();
        const QStringList stamps{"CreateDate", "CreateUser", "UpdateDate", "UpdateUser"};
        QStringList out;
        for (t.first(); !t.eof(); t.next()) {
            QStringList values;
            for (const FieldDef& field : t.definition().fields) {
                if (field.type == FieldType::AutoInc || stamps.contains(field.name))
                    continue;
                Field& f = t.fieldByName(field.name);
                // Flags read as 0 or 1 and amounts as their raw integer, so an empty field
                // compares the same as false or zero; every other field reads as its text.
                const QString value = field.type == FieldType::Boolean ? QString::number(f.asBool())
                                      : field.type == FieldType::Currency
                                          ? QString::number(f.asMoney().raw())
                                          : f.asString();
                values << field.name + "=" + value;
            }
            // One W-2 reads like "Id=1001|TIN=123456789|...", its fields in the order of the table
            // definition.
            out << values.join('|');
        }
        return out;
    }
};
