/*
 * Looks texts up by id in a table built into the program, which a compile-time check keeps
 * strictly ascending so that a binary search can find each id.
 */
#include "StringTable.h"

#include <algorithm>
#include <iterator>

namespace {
struct Row
{
    int id;
    const char* text;
};

constexpr Row kRows[] = {
#include "StringTableData.inc"
};

constexpr bool sortedById()
{
    for (std::size_t i = 1; i < std::size(kRows); ++i)
        if (kRows[i - 1].id >= kRows[i].id)
            return false;
    return true;
}
static_assert(sortedById(), "string table rows must be sorted by id, each id once");
} // namespace

QString LoadStr(int id)
{
    const auto* row = std::lower_bound(std::begin(kRows), std::end(kRows), id,
                                       [](const Row& r, int value) { return r.id < value; });
    // lower_bound stops at the first id not below the one sought, so an id that is absent gives an
    // empty text.
    if (row == std::end(kRows) || row->id != id)
        return QString();
    return QString::fromLatin1(row->text);
}
