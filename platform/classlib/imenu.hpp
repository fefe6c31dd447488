// IMenu: a window system menu, with the help ids that the class library
// keeps for its items.
#ifndef KOR_IMENU_HPP
#define KOR_IMENU_HPP

#include "icldefs.hpp"
#include "ihandle.hpp"

class ICL_API IMenu {
public:
    explicit IMenu(const IMenuHandle& menuHandle);
    virtual ~IMenu();

    IMenuHandle handle() const { return fHandle; }
    // The help id of the item with the given id, searched in submenus too;
    // 0 when the item has none.
    unsigned long helpId(unsigned long itemId) const;
    IMenu& setHelpId(unsigned long itemId, unsigned long helpId);

private:
    IMenu(const IMenu&) = delete;
    IMenu& operator=(const IMenu&) = delete;
    IMenuHandle fHandle;
};

#endif
