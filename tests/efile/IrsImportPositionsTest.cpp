/*
 * Checks, for five form types, that the import positions IrsImportPositions computes from a
 * descriptor equal the positions the descriptor lists. Both lists are sorted by a tuple of every
 * compared member and then matched pair by pair. Flags at one start position are also compared in
 * the order each list holds them, an order the sort would hide.
 */
#include "core/FormTypeTable.h"
#include "efile/ReturnIrsImport.h"
#include "forms/FormDescriptor.h"

#include <algorithm>
#include <tuple>

namespace {

// Temporary: the positions derived from the payee layout and the field rows are those the
// descriptors list.
auto key(const TIrsImportPosition& p)
{
    // Enums are cast to int so the tuple compares them with plain `<`.
    return std::make_tuple(p.from, p.to, p.field, int(p.rule), p.mark, int(p.when), int(p.address));
}

std::vector<TIrsImportPosition> sorted(std::vector<TIrsImportPosition> list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return key(a) < key(b); });
    return list;
}

// The fields of the flags at one position, in their order.
QStringList flagsAt(const std::vector<TIrsImportPosition>& list, int at)
{
    QStringList fields;
    for (const TIrsImportPosition& p : list)
        if (p.rule == TIrsImportPosition::Rule::Flag && p.from == at)
            fields << p.field;
    return fields;
}

} // namespace

TEST(IrsImportPositionsTemporary, DerivedEqualTheDescriptorsLists)
{
    for (int type : {ftMISC, ftG, ftH, ftINT, ftLTC}) {
        const TFormDescriptor& d = *FormDescriptorOf(type);
        SCOPED_TRACE(d.formName.toStdString());
        const std::vector<TIrsImportPosition> derived = IrsImportPositions(d);
        const std::vector<TIrsImportPosition>& listed = d.irsImport->positions;
        // Sizes must match before the index loop, or reading `b[i]` could run past its end.
        ASSERT_EQ(derived.size(), listed.size());
        const auto a = sorted(derived), b = sorted(listed);
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_TRUE(key(a[i]) == key(b[i]))
                << a[i].field.toStdString() << " " << a[i].from << "-" << a[i].to << " vs "
                << b[i].field.toStdString() << " " << b[i].from << "-" << b[i].to << " when "
                << int(a[i].when) << "/" << int(b[i].when);
        // Sorting puts equal-position flags in field-name order, so this check catches flags that
        // are present in both lists but held in a different order.
        for (const TIrsImportPosition& p : listed)
            EXPECT_EQ(flagsAt(derived, p.from), flagsAt(listed, p.from)) << p.from;
    }
}
