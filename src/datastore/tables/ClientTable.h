#pragma once

#include "db/TableDef.h"

#include <QStringList>

// The client (filer) master, one row per client.
namespace Client_f {

TableDef DefineTable();

// The password columns hold a salted hash (PasswordHash), not the typed text, hence the width.
inline constexpr int PasswordFieldSize = 128;

// The deletion password's column.
inline constexpr const char* DeletionPasswordField = "Password";

// The per-form password columns in table order: "Password" followed by the last character of
// each return type's table code, then PasswordW2 and PasswordW2C. PasswordU serves no return
// type but is cleared with the others.
QStringList FormPasswordFields();

// The per-form password column of a return type (a FormTypeTable row); empty for a row that is
// no return type.
QString FormPasswordField(int formTypeIndex);

} // namespace Client_f
