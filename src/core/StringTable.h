#pragma once

#include <QString>

// The program's numbered string table. An id that is not in the table gives an empty text.
QString LoadStr(int id);
