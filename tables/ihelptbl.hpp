// Help tables: for each window id a help panel and a subtable of the
// window's controls with their panels, loaded from the application's
// "HELPTABLE" and "HELPSUBTABLE" resources.
#ifndef KOR_IHELPTBL_HPP
#define KOR_IHELPTBL_HPP

#include "classlib/ihandle.hpp"
#include "classlib/irefcnt.hpp"
#include "classlib/ireferen.hpp"
#include "classlib/ireslib.hpp"
#include "classlib/iseqlist.hpp"
#include "classlib/istring.hpp"

#include <cstdint>

class IHtmlHelpSubItem {
public:
    IHtmlHelpSubItem(unsigned short controlId, unsigned short panelId);
    IString textForm() const;

    unsigned short controlId;
    unsigned short panelId;
};

// The control entries of a window, shared by every item of a table that
// names the same subtable id.
class IHtmlHelpSubTable : public IRefCounted {
public:
    explicit IHtmlHelpSubTable(unsigned short subTableId);
    ~IHtmlHelpSubTable() override;
    IString textForm() const override;

    unsigned short subTableId;
    unsigned short subItemWords;
    SequenceAsList<IHtmlHelpSubItem> subItems;
};

class IHtmlHelpItem {
public:
    IHtmlHelpItem(unsigned short windowId, const IReference<IHtmlHelpSubTable>& subTable, unsigned short panelId);
    // The item's subtable; raises IInvalidRequest when the item has none.
    IHtmlHelpSubTable& subTable() const;
    IString textForm() const;

    unsigned short panelId;
    unsigned short windowId;
    IReference<IHtmlHelpSubTable> subTableRef;
};

class IHtmlHelpTable {
public:
    // Loads the whole table, or raises IAccessError and leaves nothing.
    explicit IHtmlHelpTable(IResourceId resourceId);
    ~IHtmlHelpTable();

    IHtmlHelpTable& addItem(unsigned short windowId, unsigned short subTableId, unsigned short panelId);
    IHtmlHelpTable& addSubItem(unsigned short subTableId, unsigned short controlId, unsigned short panelId);

    // 0xFFFF when the table has no entry.
    unsigned short panelForWindow(unsigned short windowId) const;
    unsigned short panelForControl(unsigned short controlId, unsigned short windowId) const;

    IString textForm() const;

    std::uint32_t resourceId;
    SequenceAsList<IHtmlHelpItem> items;
    IModuleHandle moduleHandle;

private:
    class SubTableIndex;
    // The subtable of the first item that names the id, or null.
    IHtmlHelpSubTable* itemSubTable(unsigned short subTableId) const;

    // Only while the constructor loads the table: what itemSubTable would
    // find by walking the items.
    SubTableIndex* fLoadIndex;

    IHtmlHelpTable(const IHtmlHelpTable&) = delete;
    IHtmlHelpTable& operator=(const IHtmlHelpTable&) = delete;
};

enum : unsigned short { noHelpPanel = 0xFFFF };

// The keywords of the text form, built and released by the library's entry.
void initializeTableKeywords();
void releaseTableKeywords();

#endif
