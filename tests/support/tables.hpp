// Help tables loaded from the test fixtures, and their items in order.
#ifndef KORTEST_TABLES_HPP
#define KORTEST_TABLES_HPP

#include "ihelptbl.hpp"
#include "support/platform.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kortest {

// Each suite opens the library once and frees it after its last test, so load() may be called only
// from within tests, not from static initialisers.
class TableFixtures : public testing::Test {
protected:
    static void SetUpTestSuite() { fixtures = new IDynamicLinkLibrary(tableFixtureLibrary()); }
    static void TearDownTestSuite()
    {
        delete fixtures;
        fixtures = nullptr;
    }
    static std::unique_ptr<IHtmlHelpTable> load(unsigned long id)
    {
        // The caller owns the table, and an exception from its constructor passes through to the
        // test.
        return std::unique_ptr<IHtmlHelpTable>(new IHtmlHelpTable(IResourceId(id, *fixtures)));
    }
    static std::vector<const IHtmlHelpItem*> itemsOf(const IHtmlHelpTable& table)
    {
        std::vector<const IHtmlHelpItem*> items;
        // The pointers refer to elements inside the table, so they must not outlive it.
        SequenceAsList<IHtmlHelpItem>::Cursor cursor(table.items);
        for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext())
            items.push_back(&table.items.elementAt(cursor));
        return items;
    }
    static inline IDynamicLinkLibrary* fixtures = nullptr;
};

}  // namespace kortest

#endif
