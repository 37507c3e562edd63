#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The layouts of the ASCII import file, one for clients and one per return type, addressed by
// the layout index, which is also the item index of the mapper's Tax Form choice.
constexpr int ImportLayoutCount = 29;
constexpr int ImportLayoutClients = 0;
constexpr int ImportLayoutW2C = 27; // the one return layout without a client id

// The layout names ("Clients", "1098", ... "W-2G") in layout order, as the mapper lists them and
// as a mapping file's "Form" key holds them.
extern const std::array<const char*, ImportLayoutCount> ImportSchemaTable;

QString ImportLayoutName(int layout);
// -1 when no layout has that name.
int ImportLayoutOfName(const QString& name);

// Fills fields, cleared first, with the entries of a layout in field order: the type code
// followed by the caption ("cBox 1 - IRA contributions"). An index outside 0-28 leaves it empty.
void BuildSchemaFields(int layout, QStringList& fields);
QStringList BuildSchemaFields(int layout);
// The return field of each entry of a layout, in field order: empty for an entry that names
// none. The main program's text import finds its columns by these names.
QStringList ImportFieldNames(int layout);
// The number of fields of a record of the layout; 0 for an index outside 0-28.
int ImportFieldCount(int layout);
// The 1-based field that holds the client id; 0 when the layout has none (W-2C).
int ClientIdField(int layout);

// The name under which the main program's reader of a layout knows it: the entry window's form
// name ("1099-MISC", "W2", "W2C", "W2G"), "CLIENT" for the client import. Its messages use it.
QString ImportReaderName(int layout);
// The layout that an entry window (or the client import, "CLIENT") reads; -1 for none.
int ImportLayoutOfFormName(const QString& formName);
