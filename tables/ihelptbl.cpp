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

// The entries before the terminating one, the first entry with a 0 word.
DWORD entryCount(const ResourceData& data, DWORD entryWords)
{
    DWORD whole = data.size / (entryWords * 2);
    for (DWORD entry = 0; entry < whole; ++entry) {
        for (DWORD word = 0; word < entryWords; ++word) {
            if (wordAt(data, entry, entryWords, word) == 0)
                return entry;
        }
    }
    return whole;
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

// The subtable ids of the items appended so far, each with its subtable,
// by open addressing on the 16-bit id. Its slots are made once, before the
// first entry, for as many ids as the table has entries (there are no more
// than 65535), so that recording an id never allocates and never fails.
class IHtmlHelpTable::SubTableIndex {
public:
    explicit SubTableIndex(DWORD entries) : fShift(29)
    {
        DWORD ids = entries < 0xFFFF ? entries : 0xFFFF;
        while ((DWORD(1) << (32 - fShift)) < 2 * ids)
            --fShift;
        fSlots = entries > 0 ? new (std::nothrow) IHtmlHelpSubTable*[slotCount()]() : 0;
    }
    ~SubTableIndex() { delete[] fSlots; }
    // Without memory for its slots the index is not used: the items are walked.
    bool isUsable() const { return fSlots != 0; }

    IHtmlHelpSubTable* find(unsigned short subTableId) const
    {
        for (DWORD at = slotOf(subTableId);; at = (at + 1) & (slotCount() - 1)) {
            if (fSlots[at] == 0 || fSlots[at]->subTableId == subTableId)
                return fSlots[at];
        }
    }
    // Each id is recorded once at most, so at least half the slots stay
    // free and every search ends at one.
    void record(IHtmlHelpSubTable* subTable)
    {
        DWORD at = slotOf(subTable->subTableId);
        while (fSlots[at] != 0)
            at = (at + 1) & (slotCount() - 1);
        fSlots[at] = subTable;
    }

private:
    SubTableIndex(const SubTableIndex&) = delete;
    SubTableIndex& operator=(const SubTableIndex&) = delete;
    DWORD slotCount() const { return DWORD(1) << (32 - fShift); }
    // The high bits of a Fibonacci product: ids that follow one another spread.
    DWORD slotOf(unsigned short subTableId) const { return (subTableId * 0x9E3779B1u) >> fShift; }

    IHtmlHelpSubTable** fSlots;
    unsigned fShift;
};

IHtmlHelpTable::IHtmlHelpTable(IResourceId resourceId)
    : resourceId(resourceId.id()), items(10), moduleHandle(resourceId.resourceLibrary().handle()), fLoadIndex(0)
{
    ResourceData table = loadResource(moduleHandle, "HELPTABLE", static_cast<unsigned short>(this->resourceId & 0xFFFF),
                                      this->resourceId, "IHtmlHelpTable::IHtmlHelpTable(IResourceId)", 70);
    DWORD entries = entryCount(table, 3);
    SubTableIndex index(entries);
    fLoadIndex = index.isUsable() ? &index : 0;
    for (DWORD entry = 0; entry < entries; ++entry)
        addItem(wordAt(table, entry, 3, 0), wordAt(table, entry, 3, 1), wordAt(table, entry, 3, 2));
    fLoadIndex = 0;
}

IHtmlHelpTable::~IHtmlHelpTable() = default;

IHtmlHelpSubTable* IHtmlHelpTable::itemSubTable(unsigned short subTableId) const
{
    if (fLoadIndex)
        return fLoadIndex->find(subTableId);
    SequenceAsList<IHtmlHelpItem>::Cursor cursor(items);
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) {
        IHtmlHelpSubTable& candidate = items.elementAt(cursor).subTable();
        if (candidate.subTableId == subTableId)
            return &candidate;
    }
    return 0;
}

IHtmlHelpTable& IHtmlHelpTable::addItem(unsigned short windowId, unsigned short subTableId, unsigned short panelId)
{
    IHtmlHelpSubTable* subTable = itemSubTable(subTableId);
    bool created = subTable == 0;
    if (created)
        subTable = new IHtmlHelpSubTable(subTableId);
    else
        subTable->addRef();
    IHtmlHelpItem item(windowId, IReference<IHtmlHelpSubTable>(subTable), panelId);
    try {
        items.add(item);
        // Only a subtable that an item holds is found again.
        if (created && fLoadIndex)
            fLoadIndex->record(subTable);
    } catch (const IException&) {
        // A full collection loses this entry; loading goes on.
    }
    if (created) {
        ResourceData entries =
            loadResource(moduleHandle, "HELPSUBTABLE", subTableId, subTableId,
                         "IHtmlHelpTable::addItem(unsigned short,unsigned short,unsigned short)", 299);
        DWORD count = entryCount(entries, 2);
        for (DWORD entry = 0; entry < count; ++entry)
            addSubItem(subTableId, wordAt(entries, entry, 2, 0), wordAt(entries, entry, 2, 1));
    }
    return *this;
}

IHtmlHelpTable& IHtmlHelpTable::addSubItem(unsigned short subTableId, unsigned short controlId, unsigned short panelId)
{
    if (IHtmlHelpSubTable* subTable = itemSubTable(subTableId)) {
        try {
            subTable->subItems.add(IHtmlHelpSubItem(controlId, panelId));
        } catch (const IException&) {
            // A full collection loses this entry; loading goes on.
        }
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

// Each form grows one string: a line at a time is appended to its buffer,
// not the whole text so far copied for every line.
IString IHtmlHelpSubItem::textForm() const
{
    IString text = keyword(subItemKeyword) + keyword(separator);
    text += IString(controlId);
    text += keyword(separator);
    text += IString(panelId);
    return text;
}

IString IHtmlHelpItem::textForm() const
{
    IString text = keyword(itemKeyword) + keyword(separator);
    text += IString(windowId);
    text += keyword(separator);
    text += IString(subTable().subTableId);
    text += keyword(separator);
    text += IString(panelId);
    return text;
}

IString IHtmlHelpSubTable::textForm() const
{
    IString text = keyword(subTableKeyword) + keyword(separator);
    text += IString(subTableId);
    text += lineEnd();
    text += keyword(beginKeyword);
    text += lineEnd();
    SequenceAsList<IHtmlHelpSubItem>::Cursor cursor(subItems);
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) {
        text += subItems.elementAt(cursor).textForm();
        text += lineEnd();
    }
    text += keyword(endKeyword);
    return text;
}

IString IHtmlHelpTable::textForm() const
{
    IString text = keyword(tableKeyword) + keyword(separator);
    text += IString(static_cast<unsigned long>(resourceId));
    text += lineEnd();
    text += keyword(beginKeyword);
    text += lineEnd();
    SequenceAsList<IHtmlHelpItem>::Cursor cursor(items);
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) {
        text += items.elementAt(cursor).textForm();
        text += lineEnd();
    }
    text += keyword(endKeyword);
    text += lineEnd();
    // One subtable statement per item, at the item's place.
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) {
        const IVBase& subTable = items.elementAt(cursor).subTable();
        text += subTable.textForm();
        text += lineEnd();
    }
    return text;
}
