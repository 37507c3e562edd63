#pragma once

#include <QString>
#include <ostream>

// GoogleTest would print a QString as a list of characters; found by argument-dependent lookup,
// this shows it as one quoted text, also inside lists.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
