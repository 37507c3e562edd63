#pragma once

#include "W2Fixture.h"
#include "forms/w2c/W2cRules.h"

// The employer's W-2 table and state ids (W2Fixture) and its W-2c table, whose cursor computes
// the W-2c's calculated fields.
class W2cFixture : public W2Fixture
{
protected:
    W2cFixture()
    {
        db.createTable(ReturnTableDefinitionOf(QStringLiteral("TW2C"))(clientId));
        w2c = std::make_unique<Table>(db, QStringLiteral("TW2C") + clientId);
        w2c->addCalculatedField(QStringLiteral("TaxpayerID"), FieldType::Text, 11);
        for (const TCalculatedField& field : FormDescriptorOf(ftW2C)->calculatedFields)
            w2c->addCalculatedField(field.name, field.type, field.size);
        w2c->onCalcFields = [this](Table& row) { TW2cRules::calculateFields(row, suppressDashes); };
        w2c->open();
    }

    // A W-2c with every amount 0 and the case's values, not yet saved.
    void startW2c(const W2Values& values)
    {
        w2c->append();
        for (const QString& name : FormDescriptorOf(ftW2C)->insertAmounts)
            w2c->fieldByName(name).setAsMoney(Money());
        set(*w2c, values);
    }
    void addW2c(const W2Values& values)
    {
        startW2c(values);
        w2c->post();
    }

    QString text(const char* field) { return w2c->fieldByName(QLatin1String(field)).asString(); }
    bool flag(const char* field) { return w2c->fieldByName(QLatin1String(field)).asBool(); }
    Money amountOf(const char* field) { return w2c->fieldByName(QLatin1String(field)).asMoney(); }

    bool suppressDashes = false;
    std::unique_ptr<Table> w2c;
};
