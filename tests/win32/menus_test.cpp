// Menus: items found by command through submenus or by position, item data,
// and destruction of a menu with its submenus.
#include "win32/winapi.hpp"

#include <gtest/gtest.h>

namespace {

class Menus : public ::testing::Test {
protected:
    // bar: [0] popup "File" -> file: [0] 101, [1] separator, [2] popup "Recent" -> recent: [0] 202
    //      [1] 301
    void SetUp() override
    {
        bar = CreateMenu();
        file = CreatePopupMenu();
        recent = CreatePopupMenu();
        // The menus are filled from the innermost outwards. MF_POPUP makes the id argument carry
        // the submenu's handle, and from then on the submenu belongs to the menu it was added to.
        ASSERT_TRUE(AppendMenuA(recent, MF_STRING, 202, "First"));
        ASSERT_TRUE(AppendMenuA(file, MF_STRING, 101, "Open"));
        ASSERT_TRUE(AppendMenuA(file, MF_SEPARATOR, 0, 0));
        ASSERT_TRUE(AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "Recent"));
        ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File"));
        ASSERT_TRUE(AppendMenuA(bar, MF_STRING, 301, "Help"));
    }

    void TearDown() override
    {
        // A test may have destroyed the bar already. Destroying it takes file and recent along, so
        // they need no call of their own.
        if (IsMenu(bar))
            DestroyMenu(bar);
    }

    static MENUITEMINFOA info(UINT mask)
    {
        MENUITEMINFOA item = {};
        // The API requires cbSize to be set, and fMask selects the members that a call reads or
        // fills in; the others are left alone.
        item.cbSize = sizeof item;
        item.fMask = mask;
        return item;
    }

    HMENU bar = 0;
    HMENU file = 0;
    HMENU recent = 0;
};

}  // namespace

TEST_F(Menus, ItemsAreFoundByCommandThroughSubmenusAndByPosition)
{
    // By command, the search goes down through all levels: 202 is found from the bar although it
    // lies two menus below. By position, only the given menu's own items count.
    struct Case {
        HMENU menu;
        UINT item;
        BOOL byPosition;
        UINT id;
    } cases[] = {
        {bar, 202, FALSE, 202}, {bar, 101, FALSE, 101}, {bar, 301, FALSE, 301}, {file, 202, FALSE, 202},
        {bar, 1, TRUE, 301},    {file, 0, TRUE, 101},   {recent, 0, TRUE, 202},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << (c.byPosition ? " by position" : " by command"));
        MENUITEMINFOA item = info(MIIM_ID);
        ASSERT_TRUE(GetMenuItemInfoA(c.menu, c.item, c.byPosition, &item));
        EXPECT_EQ(c.id, item.wID);
    }
    MENUITEMINFOA missing = info(MIIM_ID);
    EXPECT_FALSE(GetMenuItemInfoA(bar, 999, FALSE, &missing));
    // The bar has positions 0 and 1 only, so 2 is just past its end.
    EXPECT_FALSE(GetMenuItemInfoA(bar, 2, TRUE, &missing));
    // The search never goes upwards: 101 is in file, the parent of recent.
    EXPECT_FALSE(GetMenuItemInfoA(recent, 101, FALSE, &missing));
}

TEST_F(Menus, ItemDataAndStateAreKeptPerItem)
{
    MENUITEMINFOA set = info(MIIM_DATA | MIIM_STATE);
    set.dwItemData = 0xC0FFEE;
    set.fState = 0x8;  // checked
    ASSERT_TRUE(SetMenuItemInfoA(bar, 202, FALSE, &set));

    MENUITEMINFOA got = info(MIIM_DATA | MIIM_STATE | MIIM_ID);
    // Set through the bar by command, read from recent by position: both ways must reach the same
    // item.
    ASSERT_TRUE(GetMenuItemInfoA(recent, 0, TRUE, &got));
    EXPECT_EQ(0xC0FFEEu, got.dwItemData);
    EXPECT_EQ(0x8u, got.fState);
    EXPECT_EQ(202u, got.wID);

    MENUITEMINFOA other = info(MIIM_DATA);
    // A value other than the expected 0, so that the check below proves the call wrote the member.
    other.dwItemData = 1;
    ASSERT_TRUE(GetMenuItemInfoA(bar, 101, FALSE, &other));
    EXPECT_EQ(0u, other.dwItemData);
}

TEST_F(Menus, PopupItemsAnswerTheirSubmenu)
{
    MENUITEMINFOA item = info(MIIM_SUBMENU);
    ASSERT_TRUE(GetMenuItemInfoA(bar, 0, TRUE, &item));
    EXPECT_EQ(file, item.hSubMenu);
    ASSERT_TRUE(GetMenuItemInfoA(file, 2, TRUE, &item));
    EXPECT_EQ(recent, item.hSubMenu);
    // item still holds recent from the call before, so a null here shows that the call cleared it
    // for a plain item.
    ASSERT_TRUE(GetMenuItemInfoA(file, 0, TRUE, &item));
    EXPECT_EQ(nullptr, item.hSubMenu);
}

TEST_F(Menus, DestroyingAMenuDestroysItsSubmenusForGood)
{
    ASSERT_TRUE(DestroyMenu(bar));
    for (HMENU gone : {bar, file, recent})
        EXPECT_FALSE(IsMenu(gone));

    // A new menu must not get the handle of one just destroyed, or a stale handle would pass for a
    // live menu.
    HMENU fresh = CreatePopupMenu();
    EXPECT_NE(bar, fresh);
    EXPECT_NE(file, fresh);
    EXPECT_NE(recent, fresh);
    DestroyMenu(fresh);

    // A menu that is gone has no items; changing or destroying it fails.
    MENUITEMINFOA item = info(MIIM_ID);
    // Cleared first, so that the code checked below can only come from the failing call.
    SetLastError(0);
    EXPECT_FALSE(GetMenuItemInfoA(bar, 301, FALSE, &item));
    EXPECT_EQ(static_cast<DWORD>(ERROR_MENU_ITEM_NOT_FOUND), GetLastError());
    EXPECT_FALSE(GetMenuItemInfoA(recent, 0, TRUE, &item));
    EXPECT_FALSE(SetMenuItemInfoA(file, 101, FALSE, &item));
    EXPECT_FALSE(AppendMenuA(file, MF_STRING, 1, "x"));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(DestroyMenu(recent));
    SetLastError(0);
    EXPECT_FALSE(IsMenu(recent));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE), GetLastError());
}
