/*
 * Reads and writes the help ids of menu items through the window system, so the ids stay with the
 * menu and not with the IMenu object.
 */
#include "imenu.hpp"

#include "iexcept.hpp"

// A menu item's help id lives in the item's application data word.

IMenu::IMenu(const IMenuHandle& menuHandle) : fHandle(menuHandle)
{
    if (!menuHandle.isValid())
        IException::assertParameter("menuHandle!=0",
                                    IExceptionLocation("imenu.cpp", "IMenu::IMenu(const IMenuHandle&)", __LINE__));
}

IMenu::~IMenu() = default;

unsigned long IMenu::helpId(unsigned long itemId) const
{
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    // Limits the call to the data word.
    item.fMask = MIIM_DATA;
    // FALSE makes itemId a command id instead of a position. A failed lookup returns 0, the same
    // answer as an item without a help id.
    if (!GetMenuItemInfoA(fHandle, static_cast<UINT>(itemId), FALSE, &item))
        return 0;
    return static_cast<unsigned long>(item.dwItemData);
}

IMenu& IMenu::setHelpId(unsigned long itemId, unsigned long helpId)
{
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_DATA;
    item.dwItemData = static_cast<ULONG_PTR>(helpId);
    // Unlike the lookup, a failure here raises IAccessError.
    if (!SetMenuItemInfoA(fHandle, static_cast<UINT>(itemId), FALSE, &item))
        IGUIErrorInfo::throwGUIError("SetMenuItemInfoA",
                                     IExceptionLocation("imenu.cpp", "IMenu::setHelpId(unsigned long,unsigned long)", __LINE__));
    return *this;
}
