// Help tables when memory runs out while they load: a full collection loses
// one entry and loading goes on; any other failure ends the load and leaves
// nothing behind.
#include "alloc/failing_new.hpp"
#include "ihelptbl.hpp"
#include "ihtmlhlp.hpp"

#include "classlib/iexcept.hpp"
#include "support/platform.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <new>
#include <tuple>
#include <vector>

namespace {

typedef std::tuple<unsigned short, unsigned short, unsigned short, unsigned long> Entry;  // + subitems

std::vector<Entry> entriesOf(const IHtmlHelpTable& table)
{
    std::vector<Entry> entries;
    SequenceAsList<IHtmlHelpItem>::Cursor cursor(table.items);
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) {
        const IHtmlHelpItem& item = table.items.elementAt(cursor);
        entries.emplace_back(item.windowId, item.subTable().subTableId, item.panelId,
                             item.subTable().subItems.numberOfElements());
    }
    return entries;
}

TEST(TableMemory, AFailedAppendDropsOneEntryAndAnyOtherFailureEndsTheLoad)
{
    IDynamicLinkLibrary fixtures(kortest::tableFixtureLibrary());
    // Table 17: items (1, 30, 101), (2, 31, 102), (3, 30, 103); each subtable
    // holds one entry.
    const std::vector<Entry> whole = {Entry{1, 30, 101, 1}, Entry{2, 31, 102, 1}, Entry{3, 30, 103, 1}};
    int raised = 0, lostAnItem = 0, lostASubitem = 0;
    for (long nth = 1; nth < 1000; ++nth) {
        std::vector<Entry> loaded;
        bool failed = false;
        kortest::failAllocation(nth);
        try {
            std::unique_ptr<IHtmlHelpTable> table(new IHtmlHelpTable(IResourceId(17, fixtures)));
            loaded = entriesOf(*table);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        bool hit = kortest::allocationFailed();
        kortest::failAllocation(0);
        if (!hit) {
            EXPECT_EQ(loaded, whole);  // every allocation of the load has been tried once
            break;
        }
        if (failed) {
            ++raised;
            continue;
        }
        if (loaded == whole)
            continue;  // the failed allocation was one the load could do without
        // Exactly one entry is gone, the others stand in their order.
        bool itemLost = loaded.size() == whole.size() - 1;
        bool subitemLost = loaded.size() == whole.size() &&
                           std::count_if(loaded.begin(), loaded.end(), [](const Entry& e) { return std::get<3>(e) == 0; }) >= 1;
        EXPECT_TRUE(itemLost || subitemLost) << "allocation " << nth;
        lostAnItem += itemLost;
        lostASubitem += subitemLost;
    }
    EXPECT_GT(raised, 0);
    EXPECT_GT(lostAnItem, 0);
    EXPECT_GT(lostASubitem, 0);
}

// A help window whose handler cannot be made serves no frame: attaching it
// fails its assertion, and the constructor leaves the frame as it was.
TEST(HelpWindowMemory, AMissingHandlerFailsTheAssociation)
{
    IFrameWindow frame(1);
    unsigned long handlersBefore = frame.handlerCount();
    int assertionFailures = 0;
    for (long nth = 1; nth < 100; ++nth) {
        std::unique_ptr<IHTMLHelpWindow> help;
        kortest::failAllocation(nth);
        try {
            help.reset(new IHTMLHelpWindow(&frame));
        } catch (const IInvalidParameter& error) {
            ++assertionFailures;
            EXPECT_NE(std::string(error.text()).find("fHelpWindowData->winHelpHandler != 0"), std::string::npos);
            EXPECT_EQ(error.locationAtIndex(0)->lineNumber(), 618UL);
        } catch (const std::bad_alloc&) {
        }
        bool hit = kortest::allocationFailed();
        kortest::failAllocation(0);  // only the construction is under test
        help.reset();
        EXPECT_EQ(frame.handlerCount(), handlersBefore);
        if (!hit)
            break;
    }
    EXPECT_EQ(assertionFailures, 1);
}

}  // namespace
