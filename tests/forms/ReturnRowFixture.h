#pragma once

#include "datastore/tables/ClientTable.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"
#include "support/TestEnvironment.h"

#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

// Client C1's row and its returns of one type in a database in memory, under a descriptor the
// test may have changed, and a new return as a window starts one: the type's defaults, a
// complete domestic recipient, then the case's values.
class ReturnRowTest : public QyTest
{
protected:
    using Values = std::vector<std::pair<const char*, QVariant>>;

    ReturnRowTest()
    {
        db.openInMemory();
        db.createTable(Client_f::DefineTable());
        client = std::make_unique<Table>(db, QStringLiteral("Client"));
        client->open();
        client->append();
        client->fieldByName("Id").setAsString("C1");
        client->post();
    }
    ~ReturnRowTest() override
    {
        if (returns)
            returns->cancel();
    }

    // The returns of client C1 of the descriptor's type, which the rules read.
    void use(TFormDescriptor descriptor)
    {
        form = std::move(descriptor);
        db.createTable(ReturnTableDefinitionOf(form.tableCode)(QStringLiteral("C1")));
        returns = std::make_unique<Table>(db, form.tableCode + QStringLiteral("C1"));
        returns->open();
    }
    // The client's settings, posted.
    void setClient(const Values& values)
    {
        client->edit();
        set(*client, values);
        client->post();
    }
    // A new return in insert, its defaults given in the window's run.
    Table& start(const Values& values = {}, TRuleContext::Run run = TRuleContext::Run::Entry)
    {
        returns->cancel();
        returns->append();
        TReturnRules(form).insertDefaults(*returns, "C1", {}, false,
                                          TRuleContext::ofClient(*client, run));
        set(*returns, {{"Counter", 7},
                       {"TIN", "123456789"},
                       {"Name1", "JOHN Q PUBLIC"},
                       {"Street", "12 ELM STREET"},
                       {"City", "AKRON"},
                       {"State", "OH"},
                       {"Zip", "44301"}});
        set(*returns, values);
        return *returns;
    }
    static void set(Table& row, const Values& values)
    {
        for (const auto& [name, value] : values)
            row.fieldByName(QLatin1String(name)).setValue(value);
    }
    // The save's refusal of the return, for the client as it stands.
    RuleResult save() const
    {
        return TReturnRules(form).check(*returns, TRuleContext::ofClient(*client));
    }
    // A refusal with that message and focus (any focus when empty); no refusal for no message.
    static void expectRefusal(const RuleResult& refusal, const QString& message,
                              const QString& field = QString())
    {
        if (message.isEmpty()) {
            EXPECT_FALSE(refusal.has_value()) << refusal->message.toStdString();
            return;
        }
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->message, message);
        if (!field.isEmpty()) {
            EXPECT_EQ(refusal->field, field);
        }
    }

    TFormDescriptor form;
    Database db;
    std::unique_ptr<Table> client;
    std::unique_ptr<Table> returns;
};
