// The resource-script text form of loaded help tables.
#include "support/tables.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

class TextForm : public kortest::TableFixtures {
protected:
    // The vector is a temporary, but the item it points to lives in the table, so the reference
    // holds as long as the table does. An index past the end raises through at().
    static const IHtmlHelpItem& item(const IHtmlHelpTable& table, std::size_t index) { return *itemsOf(table).at(index); }
};

TEST_F(TextForm, RendersTheWorkedExample)
{
    auto table = load(10);
    // Subtable 20 appears twice although it is loaded once, because the text follows the items and
    // both name it.
    const std::string expected =
        "HELPTABLE 10\n"
        "BEGIN\n"
        "HELPITEM 1 20 101\n"
        "HELPITEM 2 20 102\n"
        "END\n"
        "HELPSUBTABLE 20\n"
        "BEGIN\n"
        "HELPSUBITEM 5 105\n"
        "END\n"
        "HELPSUBTABLE 20\n"
        "BEGIN\n"
        "HELPSUBITEM 5 105\n"
        "END\n";
    EXPECT_EQ(std::string(table->textForm()), expected);
    EXPECT_EQ(expected.size(), 147u);
    // An item or a subtable alone ends without a line feed; only the whole table's text has one
    // after its last line.
    EXPECT_EQ(std::string(item(*table, 0).textForm()), "HELPITEM 1 20 101");
    EXPECT_EQ(std::string(item(*table, 0).subTable().textForm()),
              "HELPSUBTABLE 20\nBEGIN\nHELPSUBITEM 5 105\nEND");
    EXPECT_EQ(std::string(IHtmlHelpSubItem(5, 105).textForm()), "HELPSUBITEM 5 105");
}

TEST_F(TextForm, EmptyTablesAndSubtables)
{
    EXPECT_EQ(std::string(load(15)->textForm()), "HELPTABLE 15\nBEGIN\nEND\n");
    auto table = load(11);
    // Calling through the base class shows that textForm() is virtual and reaches the subtable's
    // own form.
    const IVBase& empty = item(*table, 3).subTable();  // reached as the class library's root class
    EXPECT_EQ(std::string(empty.textForm()), "HELPSUBTABLE 24\nBEGIN\nEND");
}

TEST_F(TextForm, SubtablesFollowItemOrderAtEachItem)
{
    auto table = load(17);  // subtable 30 at the first and third items, 31 between
    const std::string expected =
        "HELPTABLE 17\nBEGIN\n"
        "HELPITEM 1 30 101\nHELPITEM 2 31 102\nHELPITEM 3 30 103\n"
        "END\n"
        "HELPSUBTABLE 30\nBEGIN\nHELPSUBITEM 5 305\nEND\n"
        "HELPSUBTABLE 31\nBEGIN\nHELPSUBITEM 5 315\nEND\n"
        "HELPSUBTABLE 30\nBEGIN\nHELPSUBITEM 5 305\nEND\n";
    // Rendering twice must give the same text and leave the use count as it was, so it neither
    // changes the table nor keeps a reference to a subtable.
    std::uint32_t usesBefore = item(*table, 0).subTable().useCount();
    EXPECT_EQ(std::string(table->textForm()), expected);
    EXPECT_EQ(std::string(table->textForm()), expected);
    EXPECT_EQ(item(*table, 0).subTable().useCount(), usesBefore);
}

TEST_F(TextForm, NumbersRenderUnsignedAndWhole)
{
    // These values all exceed 32767: read as signed 16-bit numbers, 65535 would show as -1 and
    // 32768 as -32768.
    EXPECT_EQ(std::string(load(41)->textForm()),
              "HELPTABLE 41\nBEGIN\nHELPITEM 65535 60 32768\nEND\n"
              "HELPSUBTABLE 60\nBEGIN\nHELPSUBITEM 40000 65535\nEND\n");
    // The heading shows 65551, the number asked for, not the 15 under which the resource is found.
    std::string big = std::string(load(65536 + 15)->textForm());
    EXPECT_EQ(big, "HELPTABLE 65551\nBEGIN\nEND\n");
}

TEST_F(TextForm, HoldsOnlyKeywordsDigitsSpacesAndLineFeeds)
{
    for (unsigned long id : {10UL, 11UL, 16UL, 41UL}) {
        std::string text = std::string(load(id)->textForm());
        for (char c : text)
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '\n') << int(c);
        // With this, no line ends in a space, and the next check requires a line feed at the very
        // end.
        EXPECT_EQ(text.find(" \n"), std::string::npos);
        EXPECT_EQ(text.back(), '\n');
    }
}

// The text forms grow their strings in place: a string that shares its
// buffer must copy it first, so that no other string sees the change.
TEST(GrowingString, AppendingChangesOnlyTheStringAppendedTo)
{
    IString first("HELP");
    IString shared = first;
    first += IString("ITEM");
    EXPECT_EQ(std::string(first), "HELPITEM");
    EXPECT_EQ(std::string(shared), "HELP");
    // Source and target are the same string here, so the append must not read from a buffer it has
    // already changed or released.
    shared += shared;
    EXPECT_EQ(std::string(shared), "HELPHELP");
    IString empty;
    IString other;
    // Two default strings must be independent as well: growing one leaves the other empty.
    empty += IString('x');
    EXPECT_EQ(std::string(empty), "x");
    EXPECT_EQ(std::string(other), "");
}

}  // namespace
