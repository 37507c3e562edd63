/*
 * Reads the client's settings for a type's rules, each read answering false, empty or 0 when there
 * is no usable client row.
 */
#include "forms/RuleContext.h"

#include "core/AppContext.h"
#include "db/Field.h"
#include "db/Table.h"

namespace {

// The client row's field, or none while there is no client to read.
Field* clientField(Table* client, const QString& field)
{
    // A null, inactive or empty client table yields no field, and so does a name the row lacks.
    if (!client || !client->isActive() || client->isEmpty())
        return nullptr;
    return client->findField(field);
}

} // namespace

TRuleContext TRuleContext::ofClient(Table& client, Run run)
{
    TRuleContext context;
    context.client = &client;
    context.run = run;
    // Read once here, so later moves of the client row do not change it.
    context.correctsReturns = context.clientFlag(QStringLiteral("CorrectedReturns"));
    return context;
}

int TRuleContext::programTaxYear()
{
    return AppContext::taxYear().toInt();
}

bool TRuleContext::clientFlag(const QString& field) const
{
    const Field* f = clientField(client, field);
    return f && f->asBool();
}

QString TRuleContext::clientText(const QString& field) const
{
    const Field* f = clientField(client, field);
    return f ? f->asString() : QString();
}

double TRuleContext::clientNumber(const QString& field) const
{
    const Field* f = clientField(client, field);
    return f ? f->asFloat() : 0;
}
