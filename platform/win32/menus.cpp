// Menus: items with ids, item data, states and submenus.
#include "hostwin_private.hpp"

#include <cstddef>
#include <map>
#include <vector>

using hostwin::fail;
using hostwin::StateGuard;

namespace {

// Keeps menus in one process-wide table from handle to item list and serves the menu calls from
// it. A submenu is an ordinary table entry that a popup item refers to by handle, so each use
// looks it up again and a destroyed one is simply not found. The exported functions take the state
// lock first, check the menu, and then find an item by position or by a search through the
// submenus. Item pointers are used only under that lock, because appending to a menu may move its
// items.
struct MenuItem {
    UINT type;  // MF_STRING, MF_POPUP or MF_SEPARATOR
    // For a popup item from AppendMenuA this starts as the submenu handle cut to UINT, until
    // SetMenuItemInfoA gives it another id.
    UINT id;
    HMENU subMenu;
    ULONG_PTR data;
    UINT state;
    std::string text;
};

struct Menu {
    bool popup;
    std::vector<MenuItem> items;
};

struct MenuManager {
    std::map<HMENU, Menu> menus;
    UINT_PTR nextHandle = 0x30000;

    Menu* find(HMENU h)
    {
        auto it = menus.find(h);
        return it == menus.end() ? nullptr : &it->second;
    }

    HMENU create(bool popup)
    {
        // Never reused, so that a destroyed menu's handle stays invalid.
        HMENU h = reinterpret_cast<HMENU>(nextHandle);
        // The first handles are 0x30000, 0x30004 and 0x30008.
        nextHandle += 4;
        menus[h] = Menu{popup, {}};
        return h;
    }

    // By command, submenus are searched depth first, as Windows does; a popup
    // item whose id matches is the answer only when nothing below matches.
    MenuItem* findByCommand(HMENU h, UINT id, int depth)
    {
        Menu* menu = find(h);
        // Menus can form a loop, with A holding B and B holding A, since AppendMenuA rejects only
        // a menu put directly into itself. The limit ends the recursion.
        if (!menu || depth > 32)
            return nullptr;
        MenuItem* fallback = nullptr;
        for (MenuItem& item : menu->items) {
            if (item.type & MF_POPUP) {
                if (MenuItem* found = findByCommand(item.subMenu, id, depth + 1))
                    return found;
                // Only remembered, because a later plain item with the same id still wins. Among
                // matching popup items the first is kept.
                if (item.id == id && !fallback)
                    fallback = &item;
            } else if (item.id == id) {
                return &item;
            }
        }
        return fallback;
    }

    void destroy(HMENU h, int depth)
    {
        Menu* menu = find(h);
        if (!menu || depth > 32)
            return;
        // The items are taken out and the menu erased before the submenus are visited. A loop back
        // to this menu, or a submenu used by two items, then finds nothing and is not destroyed
        // twice.
        std::vector<MenuItem> items;
        items.swap(menu->items);
        menus.erase(h);
        for (MenuItem& item : items) {
            if (item.type & MF_POPUP)
                destroy(item.subMenu, depth + 1);
        }
    }
};

MenuManager& manager()
{
    static MenuManager* theManager = new MenuManager;
    return *theManager;
}

// With 8-byte pointers the accepted sizes are 80 and 72. The shorter one will do because the
// callers never touch hbmpItem.
bool validItemInfo(const MENUITEMINFOA* info)
{
    // The record without its last member is the older size Windows still takes.
    return info && (info->cbSize == sizeof(MENUITEMINFOA) || info->cbSize == offsetof(MENUITEMINFOA, hbmpItem));
}

MenuItem* findItem(HMENU menu, UINT item, BOOL byPosition)
{
    MenuManager& m = manager();
    if (!byPosition)
        return m.findByCommand(menu, item, 0);
    // A position counts only within this menu, without submenus. The pointer is used unchecked, so
    // callers must have verified the menu under the same lock.
    Menu* found = m.find(menu);
    return item < found->items.size() ? &found->items[item] : nullptr;
}

}  // namespace

extern "C" {

HMENU WINAPI CreateMenu(void)
{
    StateGuard guard(hostwin::stateLock());
    return manager().create(false);
}

HMENU WINAPI CreatePopupMenu(void)
{
    StateGuard guard(hostwin::stateLock());
    return manager().create(true);
}

BOOL WINAPI AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    StateGuard guard(hostwin::stateLock());
    MenuManager& m = manager();
    Menu* menu = m.find(hMenu);
    if (!menu)
        return FALSE;  // Windows names no error for a menu that is gone
    MenuItem item = {MF_STRING, static_cast<UINT>(uIDNewItem), 0, 0, 0, {}};
    // A separator wins over MF_POPUP when both flags are given, and its text is ignored.
    if (uFlags & MF_SEPARATOR) {
        item.type = MF_SEPARATOR;
    } else {
        if (uFlags & MF_POPUP) {
            HMENU subMenu = reinterpret_cast<HMENU>(uIDNewItem);
            // The submenu must already exist when it is attached.
            if (!m.find(subMenu) || subMenu == hMenu)
                return fail(ERROR_INVALID_MENU_HANDLE, FALSE);
            item.type = MF_POPUP;
            item.subMenu = subMenu;
        }
        if (lpNewItem)
            item.text = lpNewItem;
    }
    // The last step, so a rejected submenu leaves the menu unchanged.
    menu->items.push_back(item);
    return TRUE;
}

BOOL WINAPI DestroyMenu(HMENU hMenu)
{
    StateGuard guard(hostwin::stateLock());
    MenuManager& m = manager();
    if (!m.find(hMenu))
        return FALSE;  // Windows names no error for a menu that is gone
    m.destroy(hMenu, 0);
    return TRUE;
}

BOOL WINAPI IsMenu(HMENU hMenu)
{
    StateGuard guard(hostwin::stateLock());
    if (!manager().find(hMenu))
        return fail(ERROR_INVALID_MENU_HANDLE, FALSE);
    return TRUE;
}

BOOL WINAPI GetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOA lpmii)
{
    StateGuard guard(hostwin::stateLock());
    // Windows answers a menu that is gone as having no such item.
    if (!manager().find(hmenu))
        return fail(ERROR_MENU_ITEM_NOT_FOUND, FALSE);
    if (!validItemInfo(lpmii))
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    MenuItem* found = findItem(hmenu, item, fByPosition);
    if (!found)
        return fail(ERROR_MENU_ITEM_NOT_FOUND, FALSE);
    // Only the members selected in fMask are written; the rest keep the caller's values.
    if (lpmii->fMask & MIIM_ID)
        lpmii->wID = found->id;
    if (lpmii->fMask & MIIM_DATA)
        lpmii->dwItemData = found->data;
    if (lpmii->fMask & MIIM_SUBMENU)
        lpmii->hSubMenu = found->subMenu;
    if (lpmii->fMask & MIIM_STATE)
        lpmii->fState = found->state;
    return TRUE;
}

BOOL WINAPI SetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFOA lpmii)
{
    StateGuard guard(hostwin::stateLock());
    MenuManager& m = manager();
    if (!m.find(hmenu))
        return FALSE;  // Windows names no error for a menu that is gone
    if (!validItemInfo(lpmii))
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    // Checked before anything is stored, so a bad submenu handle leaves the id, data and state as
    // they were. A null handle passes, as it means removal.
    if ((lpmii->fMask & MIIM_SUBMENU) && lpmii->hSubMenu && !m.find(lpmii->hSubMenu))
        return fail(ERROR_INVALID_MENU_HANDLE, FALSE);
    MenuItem* found = findItem(hmenu, item, fByPositon);
    if (!found)
        return fail(ERROR_MENU_ITEM_NOT_FOUND, FALSE);
    if (lpmii->fMask & MIIM_ID)
        found->id = lpmii->wID;
    if (lpmii->fMask & MIIM_DATA)
        found->data = lpmii->dwItemData;
    if (lpmii->fMask & MIIM_STATE)
        found->state = lpmii->fState;
    if (lpmii->fMask & MIIM_SUBMENU) {
        // The submenu that was here is not destroyed. It becomes the caller's to destroy, since
        // destroying this menu no longer reaches it.
        found->subMenu = lpmii->hSubMenu;
        // The type must follow the submenu, as searching and destroying descend only into MF_POPUP
        // items. Removing a submenu makes the item a string, while a separator without one stays a
        // separator.
        if (found->subMenu)
            found->type = MF_POPUP;
        else if (found->type == MF_POPUP)
            found->type = MF_STRING;
    }
    return TRUE;
}

}  // extern "C"
