/*
 * Tests that ComposeMenus builds the return-entry window's flat list of menu items from the shared
 * information-return menus, a family's menu facts and a table of per-item commands. The list holds
 * items of several menus together, each tagged by its menu name. So itemNamed finds an item by
 * name, and placeOf turns that into a position counted only among items of the same menu. The
 * three tests cover empty differences, a hand-built family with every kind of change, and the
 * facts held by the W-2 descriptor.
 */
#include "taxform/ReturnEntryWindow.h"
#include "core/FormTypeTable.h"
#include "forms/FormDescriptor.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Command = void (TReturnEntryWindow::*)();

// A linear scan where the first match wins; the returned pointer points into menus and is only
// valid while that vector lives unchanged.
const MenuItemSpec* itemNamed(const std::vector<MenuItemSpec>& menus, const char* name)
{
    for (const MenuItemSpec& spec : menus)
        if (std::strcmp(spec.name, name) == 0)
            return &spec;
    return nullptr;
}

// The item's place among the items of its menu; -1 when the menus have none of that name.
int placeOf(const std::vector<MenuItemSpec>& menus, const char* name)
{
    const MenuItemSpec* item = itemNamed(menus, name);
    if (!item)
        return -1;
    // Only earlier items of the same menu are counted. For [File A, Tools X, File B], the place of
    // File B is 1, because Tools X is skipped.
    int place = 0;
    for (const MenuItemSpec& spec : menus) {
        // Comparing addresses rather than names stops at the very item itemNamed found.
        if (&spec == item)
            return place;
        if (std::strcmp(spec.menu, item->menu) == 0)
            ++place;
    }
    return -1;
}

TEST(ReturnEntryMenus, WithoutDifferencesTheSharedMenusStandAsTheyAre)
{
    // Empty facts and no commands must give back the shared list element for element, in the same
    // order.
    const std::vector<MenuItemSpec> menus = TReturnEntryWindow::ComposeMenus(TMenuFacts{}, {});
    const std::span<const MenuItemSpec> shared = TReturnEntryWindow::InformationReturnMenus();
    ASSERT_EQ(shared.size(), menus.size());
    for (std::size_t i = 0; i < menus.size(); ++i) {
        EXPECT_STREQ(shared[i].name, menus[i].name);
        // The streamed name tells which item failed.
        EXPECT_EQ(shared[i].command, menus[i].command) << menus[i].name;
        EXPECT_EQ(shared[i].separatorAfter, menus[i].separatorAfter) << menus[i].name;
    }
}

// A family's differences: an item of its own after a shared one, a shared item moved, renamed,
// left out or separated otherwise, the Order By entries of its own, and its own commands for
// items of its own and for shared ones.
TEST(ReturnEntryMenus, AFamilysItemsTakeTheirPlacesAndCommands)
{
    // Any member function can serve as the marker command; it differs from each shared item's own
    // click handler, so finding it proves the command table was applied.
    const Command own = &TReturnEntryWindow::muMainFileExitClick;
    // Totals loses its separator, Own goes after Totals with a separator of its own, RollForward
    // moves after ImportText, ImportClient is renamed, two items are removed, and the Order By
    // entries are the family's.
    const TMenuFacts facts{
        .items = {{.name = "muMainFileTotals", .separatorAfter = false},
                  {.name = "muMainFileOwn",
                   .after = "muMainFileTotals",
                   .caption = "Own",
                   .shortcut = "F6",
                   .separatorAfter = true},
                  {.name = "muMainFileImportRollForward", .after = "muMainFileImportText"},
                  {.name = "muMainFileImportClient", .caption = "Another", .newName = "renamed"}},
        .removed = {"muMainFileImportIrstax", "muMainToolsVerify"},
        .orderBy = {{.name = "byOwn", .caption = "Own Order", .index = "IX_OWN"}},
    };
    const TMenuCommand commands[] = {{.item = "muMainFileOwn", .command = own},
                                     {.item = "muMainToolsPrintWindow", .command = own}};
    const std::vector<MenuItemSpec> menus = TReturnEntryWindow::ComposeMenus(facts, commands);

    const MenuItemSpec* added = itemNamed(menus, "muMainFileOwn");
    ASSERT_NE(nullptr, added);
    EXPECT_STREQ("muMainFile", added->menu);
    EXPECT_STREQ("F6", added->shortcut);
    EXPECT_TRUE(added->separatorAfter);
    EXPECT_EQ(own, added->command);
    EXPECT_EQ(placeOf(menus, "muMainFileTotals") + 1, placeOf(menus, "muMainFileOwn"));
    // The separator comes from the facts, not from the item inserted after it.
    EXPECT_FALSE(itemNamed(menus, "muMainFileTotals")->separatorAfter);
    EXPECT_EQ(own, itemNamed(menus, "muMainToolsPrintWindow")->command);

    // ImportText is first in the Import menu, as the W-2 test shows, so an item moved after it
    // lands at place 1.
    EXPECT_EQ(1, placeOf(menus, "muMainFileImportRollForward"));
    // With no entry in the command table, a moved item keeps its shared click handler.
    EXPECT_EQ(&TReturnEntryWindow::muMainFileImportRollForwardClick,
              itemNamed(menus, "muMainFileImportRollForward")->command);
    EXPECT_EQ(nullptr, itemNamed(menus, "muMainFileImportClient"));
    const MenuItemSpec* renamed = itemNamed(menus, "renamed");
    ASSERT_NE(nullptr, renamed);
    EXPECT_STREQ("Another", renamed->caption);
    // Renaming keeps the shared command, which was bound under the old name.
    EXPECT_EQ(&TReturnEntryWindow::muMainFileImportClientClick, renamed->command);
    EXPECT_EQ(nullptr, itemNamed(menus, "muMainFileImportIrstax"));
    EXPECT_EQ(nullptr, itemNamed(menus, "muMainToolsVerify"));

    // With the family's own Order By entries, the shared Account entry is gone and byOwn is first
    // in that menu.
    EXPECT_EQ(nullptr, itemNamed(menus, "muMainOrderByAccount"));
    const MenuItemSpec* order = itemNamed(menus, "byOwn");
    ASSERT_NE(nullptr, order);
    EXPECT_STREQ("IX_OWN", order->orderIndex);
    EXPECT_EQ(0, placeOf(menus, "byOwn"));
}

// The W-2's own items come from its descriptor, in the places its window always had them.
TEST(ReturnEntryMenus, TheW2DescriptorPlacesItsOwnItems)
{
    const TFormDescriptor* w2 = FormDescriptorOf(ftW2);
    ASSERT_NE(nullptr, w2);
    // The descriptor's menu facts are used with no command overrides.
    const std::vector<MenuItemSpec> menus = TReturnEntryWindow::ComposeMenus(w2->menu, {});
    const auto names = [&menus](const char* menu) {
        std::vector<std::string> list;
        for (const MenuItemSpec& spec : menus)
            if (std::strcmp(spec.menu, menu) == 0)
                list.emplace_back(spec.name);
        return list;
    };
    EXPECT_EQ((std::vector<std::string>{"muMainFileImportText", "muMainFileImportRollForward",
                                        "muMainFileImportClient", "muMainFileImportW2Report"}),
              names("muMainFileImport"));
    EXPECT_EQ((std::vector<std::string>{"muMainOrderByControl", "muMainOrderByEmployeeName",
                                        "muMainOrderBySequence", "muMainOrderByState",
                                        "muMainOrderByTaxpayerID", "muMainOrderByZip"}),
              names("muMainOrderBy"));
    EXPECT_EQ(placeOf(menus, "muMainFileTotals") + 1, placeOf(menus, "muMainFileComputeFica"));
    // The W-2 descriptor relabels the shared 1096 item while it keeps its name.
    EXPECT_STREQ("Clear W-3 Indicators...",
                 itemNamed(menus, "muMainToolsClear1096Indicators")->caption);
}

} // namespace
