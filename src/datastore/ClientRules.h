#pragma once

#include "core/Refusal.h"

#include <QString>
#include <optional>

class Table;

// The record rules of a client (filer) row of the Client table: what must hold before the row
// is posted, and what a new client's id and state ids need. Each rule reads the row as it
// stands and names the field whose control the editor focuses; the messages are the texts of
// the user-error path.
class ClientRules
{
public:
    explicit ClientRules(Table& client) : m_client(client) {}

    // The checks of a save, in this order: filer's name line 1; corporate name line 1 when the
    // corporate entity is the one reported; the telephone for questions; a TIN of type SSN or
    // EIN that is not nine digits (an empty one stays allowed). The first that fails.
    RuleResult CheckClient() const;

    // The city line that a foreign address left blank takes before it is posted: the foreign
    // state or province, two blanks and the postal code. Nothing when the line needs none.
    std::optional<QString> ForeignCityLine() const;

    // A new client's id must be free. Looked up on a cursor of its own, so the edited row and
    // its position stay as they are; a blank id is not checked here.
    RuleResult CheckNewId(const QString& id) const;

    // A state id row is saved under a chosen state.
    static RuleResult CheckStateIdEntry(const QString& state);

private:
    QString text(const char* field) const;
    bool flag(const char* field) const;
    RuleResult checkRequired(const char* field, const QString& caption) const;
    RuleResult checkTin() const;

    Table& m_client;
};
