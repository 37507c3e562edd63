#pragma once

#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "datastore/tables/ClientStateIdTable.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "support/TestEnvironment.h"

#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

// A field and its value as a test writes it: amounts as decimal texts ("50000.00").
using W2Values = std::vector<std::pair<const char*, QVariant>>;

// A fresh database with one employer's W-2 table and the clients' state-id table.
class W2Fixture : public QyTest
{
protected:
    W2Fixture()
    {
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf(QStringLiteral("T0W2"))(clientId));
        db.createTable(Csid_f::DefineTable());
        w2 = std::make_unique<Table>(db, QStringLiteral("T0W2") + clientId);
        w2->open();
    }

    // The employer's id in a state and whether it reports wages there.
    void addStateId(const char* state, const char* stateId, bool reporting)
    {
        Table csid(db, QStringLiteral("CSID"));
        csid.open();
        csid.append();
        csid.fieldByName(QStringLiteral("ClientID")).setAsString(clientId);
        csid.fieldByName(QStringLiteral("State")).setAsString(QLatin1String(state));
        csid.fieldByName(QStringLiteral("StateID")).setAsString(QLatin1String(stateId));
        csid.fieldByName(QStringLiteral("StateIndicator")).setAsBool(reporting);
        csid.post();
    }

    void set(const W2Values& values) { set(*w2, values); }

    static void set(Table& table, const W2Values& values)
    {
        for (const auto& [name, value] : values) {
            Field& field = table.fieldByName(QLatin1String(name));
            if (field.type() == FieldType::Currency) {
                Money amount;
                ASSERT_TRUE(Money::parse(value.toString(), amount)) << name;
                field.setAsMoney(amount);
            } else {
                field.setValue(value);
            }
        }
    }

    // A W-2 saved with every amount 0 and the case's values.
    void addW2(const W2Values& values)
    {
        w2->append();
        for (const QString& name : FormDescriptorOf(ftW2)->insertAmounts)
            w2->fieldByName(name).setAsMoney(Money());
        set(values);
        w2->post();
    }

    Money amount(const char* field) { return w2->fieldByName(QLatin1String(field)).asMoney(); }

    static Money money(const char* text)
    {
        Money value;
        EXPECT_TRUE(Money::parse(QLatin1String(text), value)) << text;
        return value;
    }

    const QString clientId = QStringLiteral("1001");
    Database db;
    std::unique_ptr<Table> w2;
};
