#include "ihelptbl.hpp"

#include "classlib/iexcept.hpp"
#include "win32/winapi.hpp"

#include <new>

namespace {

const char sourceFile[] = "..\\ihelptbl";

// The bytes of a resource of the module, found by type name and 16-bit id.
// Raises IAccessError, with the system's last error, when the resource
// cannot be found or loaded.
struct ResourceData {
    const unsigned char* bytes;
    DWORD size;
};

ResourceData loadResource(HMODULE module, const char* type, unsigned short id, unsigned long shownId,
                          const char* function, unsigned long line)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    HGLOBAL loaded = found ? LoadResource(module, found) : 0;
    if (loaded == 0)
        IGUIErrorInfo::throwGUIError(IString("IHtmlHelpTable LoadResource(") + "IResourceId:" + IString(shownId) + ")",
                                     IExceptionLocation(sourceFile, function, line), IErrorInfo::accessError,
                                     IException::recoverable);
    ResourceData data = {static_cast<const unsigned char*>(LockResource(loaded)), SizeofResource(module, found)};
    if (data.bytes == 0)
        data.size = 0;
    return data;
}

// Entries are little-endian 16-bit words. A resource that ends before its
// terminating entry ends with its last whole entry.
unsigned short wordAt(const ResourceData& data, DWORD entry, DWORD entryWords, DWORD word)
{
    DWORD offset = (entry * entryWords + word) * 2;
    return static_cast<unsigned short>(data.bytes[offset] | (data.bytes[offset + 1] << 8));
}

bool hasEntry(const ResourceData& data, DWORD entry, DWORD entryWords)
{
    return (static_cast<unsigned long long>(entry) + 1) * entryWords * 2 <= data.size;
}

}  // namespace

IHtmlHelpSubItem::IHtmlHelpSubItem(unsigned short controlId, unsigned short panelId)
    : controlId(controlId), panelId(panelId)
{
}

IHtmlHelpSubTable::IHtmlHelpSubTable(unsigned short subTableId)
    : subTableId(subTableId), subItemWords(2), subItems(10)
{
}

IHtmlHelpSubTable::~IHtmlHelpSubTable() = default;

IHtmlHelpItem::IHtmlHelpItem(unsigned short windowId, const IReference<IHtmlHelpSubTable>& subTable,
                             unsigned short panelId)
    : panelId(panelId), windowId(windowId), subTableRef(subTable)
{
}

IHtmlHelpSubTable& IHtmlHelpItem::subTable() const { return *subTableRef; }

IHtmlHelpTable::IHtmlHelpTable(IResourceId resourceId)
    : resourceId(resourceId.id()), items(10), moduleHandle(resourceId.resourceLibrary().handle())
{
    ResourceData table = loadResource(moduleHandle, "HELPTABLE", static_cast<unsigned short>(this->resourceId & 0xFFFF),
                                      this->resourceId, "IHtmlHelpTable::IHtmlHelpTable(IResourceId)", 70);
    for (DWORD entry = 0; hasEntry(table, entry, 3); ++entry) {
        unsigned short windowId = wordAt(table, entry, 3, 0);
        unsigned short subTableId = wordAt(table, entry, 3, 1);
        unsigned short panelId = wordAt(table, entry, 3, 2);
        if (windowId == 0 || subTableId == 0 || panelId == 0)
            break;
        addItem(windowId, subTableId, panelId);
    }
}

IHtmlHelpTable::~IHtmlHelpTable() = default;

IHtmlHelpTable& IHtmlHelpTable::addItem(unsigned short windowId, unsigned short subTableId, unsigned short panelId)
{
    IHtmlHelpSubTable* subTable = 0;
    SequenceAsList<IHtmlHelpItem>::Cursor cursor(items);
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) {
        IHtmlHelpSubTable& candidate = items.elementAt(cursor).subTable();
        if (candidate.subTableId == subTableId) {
            subTable = &candidate;
            subTable->addRef();
            break;
        }
    }
    bool created = subTable == 0;
    if (created)
        subTable = new IHtmlHelpSubTable(subTableId);
    IHtmlHelpItem item(windowId, IReference<IHtmlHelpSubTable>(subTable), panelId);
    try {
        items.add(item);
    } catch (const IException&) {
        // A full collection loses this entry; loading goes on.
    }
    if (created) {
        ResourceData entries =
            loadResource(moduleHandle, "HELPSUBTABLE", subTableId, subTableId,
                         "IHtmlHelpTable::addItem(unsigned short,unsigned short,unsigned short)", 299);
        for (DWORD entry = 0; hasEntry(entries, entry, 2); ++entry) {
            unsigned short controlId = wordAt(entries, entry, 2, 0);
            unsigned short controlPanelId = wordAt(entries, entry, 2, 1);
            if (controlId == 0 || controlPanelId == 0)
                break;
            addSubItem(subTableId, controlId, controlPanelId);
        }
    }
    return *this;
}

IHtmlHelpTable& IHtmlHelpTable::addSubItem(unsigned short subTableId, unsigned short controlId, unsigned short panelId)
{
    SequenceAsList<IHtmlHelpItem>::Cursor cursor(items);
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) {
        IHtmlHelpSubTable& subTable = items.elementAt(cursor).subTable();
        if (subTable.subTableId != subTableId)
            continue;
        try {
            subTable.subItems.add(IHtmlHelpSubItem(controlId, panelId));
        } catch (const IException&) {
            // A full collection loses this entry; loading goes on.
        }
        break;
    }
    return *this;
}

unsigned short IHtmlHelpTable::panelForWindow(unsigned short windowId) const
{
    SequenceAsList<IHtmlHelpItem>::Cursor cursor(items);
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) {
        const IHtmlHelpItem& item = items.elementAt(cursor);
        if (item.windowId == windowId)
            return item.panelId;
    }
    return noHelpPanel;
}

unsigned short IHtmlHelpTable::panelForControl(unsigned short controlId, unsigned short windowId) const
{
    SequenceAsList<IHtmlHelpItem>::Cursor cursor(items);
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) {
        const IHtmlHelpItem& item = items.elementAt(cursor);
        if (item.windowId != windowId)
            continue;
        // Only the first item of the window is searched.
        const IHtmlHelpSubTable& subTable = item.subTable();
        SequenceAsList<IHtmlHelpSubItem>::Cursor subCursor(subTable.subItems);
        for (subCursor.setToFirst(); subCursor.isValid(); subCursor.setToNext()) {
            const IHtmlHelpSubItem& subItem = subTable.subItems.elementAt(subCursor);
            if (subItem.controlId == controlId)
                return subItem.panelId;
        }
        break;
    }
    return noHelpPanel;
}

// The keywords of the text form: built when the library is loaded, released
// when it is unloaded, and only read in between.
namespace {

enum Keyword { beginKeyword, itemKeyword, tableKeyword, subTableKeyword, subItemKeyword, endKeyword, separator,
               keywordCount };

alignas(IString) unsigned char keywordStorage[keywordCount][sizeof(IString)];
bool keywordsBuilt = false;

const IString& keyword(Keyword which) { return *reinterpret_cast<const IString*>(keywordStorage[which]); }

IString lineEnd() { return IString('\n'); }

}  // namespace

void initializeTableKeywords()
{
    if (keywordsBuilt)
        return;
    const char* const texts[keywordCount] = {"BEGIN", "HELPITEM", "HELPTABLE", "HELPSUBTABLE", "HELPSUBITEM", "END", " "};
    for (int which = 0; which < keywordCount; ++which)
        new (keywordStorage[which]) IString(texts[which]);
    keywordsBuilt = true;
}

void releaseTableKeywords()
{
    if (!keywordsBuilt)
        return;
    for (int which = keywordCount - 1; which >= 0; --which)
        reinterpret_cast<IString*>(keywordStorage[which])->~IString();
    keywordsBuilt = false;
}

IString IHtmlHelpSubItem::textForm() const
{
    return keyword(subItemKeyword) + keyword(separator) + IString(controlId) + keyword(separator) + IString(panelId);
}

IString IHtmlHelpItem::textForm() const
{
    return keyword(itemKeyword) + keyword(separator) + IString(windowId) + keyword(separator) +
           IString(subTable().subTableId) + keyword(separator) + IString(panelId);
}

IString IHtmlHelpSubTable::textForm() const
{
    IString text = keyword(subTableKeyword) + keyword(separator) + IString(subTableId) + lineEnd() +
                   keyword(beginKeyword) + lineEnd();
    SequenceAsList<IHtmlHelpSubItem>::Cursor cursor(subItems);
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext())
        text = text + subItems.elementAt(cursor).textForm() + lineEnd();
    return text + keyword(endKeyword);
}

IString IHtmlHelpTable::textForm() const
{
    IString text = keyword(tableKeyword) + keyword(separator) + IString(static_cast<unsigned long>(resourceId)) +
                   lineEnd() + keyword(beginKeyword) + lineEnd();
    SequenceAsList<IHtmlHelpItem>::Cursor cursor(items);
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext())
        text = text + items.elementAt(cursor).textForm() + lineEnd();
    text = text + keyword(endKeyword) + lineEnd();
    // One subtable statement per item, at the item's place.
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) {
        const IVBase& subTable = items.elementAt(cursor).subTable();
        text = text + subTable.textForm() + lineEnd();
    }
    return text;
}
