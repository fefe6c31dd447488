// Help tables loaded from the fixtures' "HELPTABLE" and "HELPSUBTABLE"
// resources, and their lookups.
#include "support/tables.hpp"

#include "classlib/iexcept.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

namespace {

typedef std::tuple<unsigned short, unsigned short, unsigned short> Entry;  // window, subtable, panel
typedef std::pair<unsigned short, unsigned short> SubEntry;               // control, panel

class HelpTable : public kortest::TableFixtures {
protected:
    // Reads the subtable id from the loaded subtable itself, not from the item, so each item must
    // hold a subtable: subTable() raises for one that has none.
    static std::vector<Entry> entriesOf(const IHtmlHelpTable& table)
    {
        std::vector<Entry> entries;
        for (const IHtmlHelpItem* item : itemsOf(table))
            entries.emplace_back(item->windowId, item->subTable().subTableId, item->panelId);
        return entries;
    }
    static std::vector<SubEntry> subEntriesOf(const IHtmlHelpSubTable& subTable)
    {
        std::vector<SubEntry> entries;
        SequenceAsList<IHtmlHelpSubItem>::Cursor cursor(subTable.subItems);
        for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext())
            entries.emplace_back(subTable.subItems.elementAt(cursor).controlId,
                                 subTable.subItems.elementAt(cursor).panelId);
        return entries;
    }
    // shownId is the resource number expected in the message, which need not be the id loaded:
    // table 18 fails with 99 shown, because the missing resource is a subtable it names. An
    // exception of another type is not caught here and fails the test.
    static void expectAccessError(unsigned long id, const std::string& shownId, const char* function,
                                  unsigned long line)
    {
        try {
            load(id);
            FAIL() << "table " << id << " loaded";
        } catch (const IAccessError& error) {
            // rfind with position 0 can match only at the very start, so a result of 0 means that
            // the text begins with this prefix; the rest of the message is left open.
            EXPECT_EQ(std::string(error.text()).rfind("IHtmlHelpTable LoadResource(IResourceId:" + shownId + ")", 0),
                      0u)
                << error.text();
            EXPECT_NE(error.errorId(), 0UL);  // the system's last error
            EXPECT_EQ(error.severity(), IException::recoverable);
            // Must be an ASSERT: the lines below read location 0, which exists only if the count
            // is right.
            ASSERT_EQ(error.locationCount(), 1UL);
            EXPECT_STREQ(error.locationAtIndex(0)->fileName(), "..\\ihelptbl");
            EXPECT_STREQ(error.locationAtIndex(0)->functionName(), function);
            EXPECT_EQ(error.locationAtIndex(0)->lineNumber(), line);
        }
    }
};

TEST_F(HelpTable, ItemsNamingOneSubtableShareIt)
{
    auto table = load(10);
    EXPECT_EQ(table->resourceId, 10u);
    EXPECT_EQ(entriesOf(*table), (std::vector<Entry>{{1, 20, 101}, {2, 20, 102}}));
    std::vector<const IHtmlHelpItem*> items = itemsOf(*table);
    EXPECT_EQ(&items[0]->subTable(), &items[1]->subTable());
    // Two items, two uses: the table itself keeps no further reference once loading is done.
    EXPECT_EQ(items[0]->subTable().useCount(), 2u);
    EXPECT_EQ(subEntriesOf(items[0]->subTable()), (std::vector<SubEntry>{{5, 105}}));
    EXPECT_EQ(table->panelForControl(5, 1), 105);
    EXPECT_EQ(table->panelForControl(5, 2), 105);
}

TEST_F(HelpTable, TheThirdEntrySharesTheFirstEntrysSubtable)
{
    auto table = load(17);
    std::vector<const IHtmlHelpItem*> items = itemsOf(*table);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(&items[0]->subTable(), &items[2]->subTable());
    // Item 2 names another subtable in between, so sharing has to reach back past the latest
    // subtable and not just compare neighbours.
    EXPECT_NE(&items[0]->subTable(), &items[1]->subTable());
    EXPECT_EQ(items[0]->subTable().useCount(), 2u);
    EXPECT_EQ(items[1]->subTable().useCount(), 1u);
    EXPECT_EQ(table->panelForControl(5, 3), 305);
    EXPECT_EQ(table->panelForControl(5, 2), 315);
}

// A table of many entries over spread subtable ids, each named four times
// far apart: every id is one subtable, read once, shared by its four items.
TEST_F(HelpTable, ManyEntriesShareTheirSubtablesAsFewDo)
{
    const unsigned entries = 600, subTables = 150;
    // 4099 shares no factor with 64000, so the 150 ids are all different, and they stay within
    // 1000 to 64999, which fits an unsigned short. They also do not rise steadily: k = 15 gives
    // 62485, k = 16 gives 2584.
    auto subTableId = [](unsigned k) { return static_cast<unsigned short>(1000 + (k * 4099) % 64000); };
    auto table = load(70);
    std::vector<const IHtmlHelpItem*> items = itemsOf(*table);
    ASSERT_EQ(items.size(), entries);
    std::vector<const IHtmlHelpSubTable*> shared(subTables, nullptr);
    for (unsigned i = 0; i < entries; ++i) {
        SCOPED_TRACE(i);
        // 37 shares no factor with 150, so every run of 150 entries meets each k exactly once, and
        // 600 entries meet it four times, 150 entries apart. Entry 2, for example, has k = 74, as
        // have entries 152, 302 and 452.
        unsigned k = (i * 37) % subTables;
        const IHtmlHelpSubTable& subTable = items[i]->subTable();
        EXPECT_EQ(items[i]->windowId, i + 1);
        EXPECT_EQ(items[i]->panelId, 1000 + i);
        EXPECT_EQ(subTable.subTableId, subTableId(k));
        // The first item to name a subtable sets the address that the later three must match.
        if (shared[k] == nullptr)
            shared[k] = &subTable;
        EXPECT_EQ(&subTable, shared[k]);
    }
    for (unsigned k = 0; k < subTables; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(shared[k], nullptr);
        EXPECT_EQ(shared[k]->useCount(), 4u);
        std::vector<SubEntry> expected;
        // Subtable k holds one to three controls, numbered from 10: k = 0 has only control 10,
        // while k = 74 has 10, 11 and 12, with panels 2222, 2223 and 2224.
        for (unsigned j = 0; j < 1 + k % 3; ++j)
            expected.emplace_back(10 + j, 2000 + 3 * k + j);
        EXPECT_EQ(subEntriesOf(*shared[k]), expected);
    }
    // Window ids start at 1, so window 600 is entry 599 with panel 1000 + 599.
    EXPECT_EQ(table->panelForWindow(600), 1599);
    EXPECT_EQ(table->panelForControl(12, 3), 2000 + 3 * 74 + 2);  // window 3: k = 74
    EXPECT_EQ(table->panelForControl(12, 1), 0xFFFF);             // window 1: k = 0, one control
}

TEST_F(HelpTable, LookupsAnswerTheFirstMatch)
{
    // Window 1 occurs twice, with subtables 21 and 23. A lookup settles on the first item for the
    // window and does not go on to the second, even when the control is missing from the first
    // one's subtable.
    auto table = load(11);
    EXPECT_EQ(entriesOf(*table),
              (std::vector<Entry>{{1, 21, 111}, {2, 22, 112}, {1, 23, 113}, {3, 24, 0xFFFF}, {4, 25, 114}}));
    struct Case {
        unsigned short control, window, panel;
    };
    const Case controls[] = {
        {5, 1, 151},     // the first of two subitems for control 5
        {6, 1, 161},
        {9, 1, 0xFFFF},  // only the second item of window 1 has control 9
        {5, 2, 251},     // the same control under another window
        {7, 1, 0xFFFF},  // a stored 0xFFFF comes back unchanged
        {5, 3, 0xFFFF},  // an empty subtable
        {5, 4, 0xFFFF},
        {5, 99, 0xFFFF}, // no such window
    };
    for (const Case& c : controls)
        EXPECT_EQ(table->panelForControl(c.control, c.window), c.panel) << c.control << " in " << c.window;
    EXPECT_EQ(table->panelForWindow(1), 111);
    EXPECT_EQ(table->panelForWindow(2), 112);
    // Window 3 has 0xFFFF stored as its panel and window 99 does not exist, yet both give the same
    // answer: a caller cannot tell the two apart.
    EXPECT_EQ(table->panelForWindow(3), 0xFFFF);
    EXPECT_EQ(table->panelForWindow(99), 0xFFFF);
}

TEST_F(HelpTable, AZeroWordEndsTheList)
{
    EXPECT_EQ(entriesOf(*load(12)), (std::vector<Entry>{{1, 20, 101}}));  // panel id 0
    EXPECT_EQ(entriesOf(*load(13)), (std::vector<Entry>{{1, 20, 101}}));  // window id 0
    EXPECT_EQ(entriesOf(*load(14)), (std::vector<Entry>{{1, 20, 101}}));  // subtable id 0
    auto empty = load(15);                                               // the first entry
    EXPECT_TRUE(entriesOf(*empty).empty());
    EXPECT_EQ(empty->panelForWindow(1), 0xFFFF);
    EXPECT_EQ(empty->panelForControl(5, 1), 0xFFFF);

    auto table = load(16);
    std::vector<const IHtmlHelpItem*> items = itemsOf(*table);
    // Stops the test before the indexing below if an item is missing. Both items must survive,
    // since a zero word in a subtable ends only that subtable's list.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(subEntriesOf(items[0]->subTable()), (std::vector<SubEntry>{{5, 105}}));  // control id 0
    EXPECT_EQ(subEntriesOf(items[1]->subTable()), (std::vector<SubEntry>{{5, 205}}));  // panel id 0
}

TEST_F(HelpTable, ResourcesWithoutTerminatingEntryEndAtTheirLastWholeEntry)
{
    auto whole = load(19);
    EXPECT_EQ(entriesOf(*whole), (std::vector<Entry>{{1, 32, 101}, {2, 33, 102}}));
    std::vector<const IHtmlHelpItem*> items = itemsOf(*whole);
    EXPECT_EQ(subEntriesOf(items[0]->subTable()), (std::vector<SubEntry>{{5, 325}, {6, 326}}));
    EXPECT_EQ(subEntriesOf(items[1]->subTable()), (std::vector<SubEntry>{{5, 335}}));

    EXPECT_EQ(entriesOf(*load(40)), (std::vector<Entry>{{1, 32, 101}}));
}

TEST_F(HelpTable, AMissingResourceRaisesAndLeavesNoTable)
{
    // Table 18 itself is found; the error comes from addItem as it loads subtable 99. The ids
    // below fail earlier, in the constructor, because the table is not there. Function name and
    // line number must match exactly what the exception carries.
    expectAccessError(18, "99", "IHtmlHelpTable::addItem(unsigned short,unsigned short,unsigned short)", 299);
    expectAccessError(77, "77", "IHtmlHelpTable::IHtmlHelpTable(IResourceId)", 70);
    // Found under the low 16 bits of the number, shown with the whole number.
    expectAccessError(65536 + 77, "65613", "IHtmlHelpTable::IHtmlHelpTable(IResourceId)", 70);
    // The low 16 bits are 0 here, and the message still shows the whole number.
    expectAccessError(65536, "65536", "IHtmlHelpTable::IHtmlHelpTable(IResourceId)", 70);
}

TEST_F(HelpTable, ANumberAbove65535LoadsTheTableOfItsLow16Bits)
{
    // 65546 is 0x1000A, whose low 16 bits are 10, so the entries are those of table 10, while
    // resourceId keeps the number as it was given.
    auto table = load(65536 + 10);
    EXPECT_EQ(table->resourceId, 65546u);
    EXPECT_EQ(entriesOf(*table), (std::vector<Entry>{{1, 20, 101}, {2, 20, 102}}));
}

TEST_F(HelpTable, AnItemWithoutSubtableRaisesOnUse)
{
    // Built outside the try block, so an exception from the constructor would fail the test: a
    // null reference is accepted here and raises only when the subtable is asked for.
    IHtmlHelpItem item(1, IReference<IHtmlHelpSubTable>(), 101);
    try {
        item.subTable();
        FAIL() << "no exception";
    } catch (const IInvalidRequest& error) {
        EXPECT_EQ(error.errorId(), 58UL);
    }
}

}  // namespace
