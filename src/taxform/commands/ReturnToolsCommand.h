#pragma once

#include "forms/ReturnBatch.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Table;
class TReturnEntryWindow;
struct TBatchCommand;

// The commands of an entry window that work on many returns at once: the indicator tools, the
// filter to VOID, Kill This File, Assign Account Numbers, Update Taxpayer Database and Verify,
// and the small tools beside them (Address Verification, User Information).
class TReturnToolsCommand
{
public:
    explicit TReturnToolsCommand(TReturnEntryWindow& window) : m_window(window) {}

    // The select-range dialog for an indicator tool; nothing when the user cancelled.
    std::optional<TReturnRange> promptRange(const QString& title);
    // Tools > the nine indicator commands, numbered in menu order.
    void indicatorTool(int tool);
    void filterRecords();
    void killThisFile();
    void updateTaxpayerDatabase();
    void verify();
    void addressVerification();
    void userInformation();
    // Numbers the returns without one that are not void: the first letter of the name field and
    // nine random digits, unique in the table, after the user agrees.
    void assignNumbers(const QString& field, const QString& nameField, const QString& noun);
    // A type's command over all its returns (Apportion): asked first, then every return in
    // the table's order written by the type's function and posted, in one transaction that a
    // failure rolls back whole.
    void batchCommand(const TBatchCommand& command);
    // Runs work that changes many returns: hourglass, RunningBatch, the table's controls off
    // and the main window's meter (with withMeter); on every path the window comes back with its
    // order, its current return (or a refresh when it went) and the focus in the TIN box.
    void runBatch(const std::function<void()>& work, bool withMeter = false);

private:
    void runStatementsOnTable(const std::vector<TSqlPart>& statements);
    Table& table();

    TReturnEntryWindow& m_window;
};
