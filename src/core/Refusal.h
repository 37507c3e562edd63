#pragma once

#include <QString>
#include <optional>

// Why a record rule refuses a record: the message to show and the field whose control takes the
// focus (empty when no single field is to blame). Rules are plain functions over a table row;
// the window shows the refusal, the engine and the tests read it.
struct TRefusal
{
    QString message;
    QString field;
    QString caption; // shown in a message box under this caption; empty: an error box
};

// What a record rule returns: nothing when the record passes.
using RuleResult = std::optional<TRefusal>;
