#pragma once

#include <QString>

#include <array>

// The rows the data module seeds into a new database's reference tables.
extern const std::array<const char*, 263> CountrySeedList;

struct StateSeedRow
{
    const char* id;
    const char* name;
    const char* cfsp;     // the state's code in the combined federal/state program, or empty
    const char* fipsCode; // or empty
};
extern const std::array<StateSeedRow, 62> StatesSeedTable;

// The state (its Id) whose code in the combined federal/state program is given; empty for none.
QString StateOfCfspCode(const QString& programCode);
// The state (its Id) whose numeric FIPS code is given ("39" is OH); empty for none.
QString StateOfFipsCode(const QString& fipsCode);
// The name of a state by its Id, whatever the letter case ("oh" is Ohio); empty for none.
QString StateNameOf(const QString& id);
