// A help window's help table: given at construction or replaced later; a
// table that fails to load leaves no table, and a constructor that fails
// leaves no handler behind.
#include "support/helpkey.hpp"

#include <gtest/gtest.h>

namespace {

using kortest::Call;
using kortest::HelpScene;

class WindowTable : public HelpScene {
public:
    // What general help shows for the frame: the table's panel 500, or
    // with no table the frame's context help id 0x900.
    std::vector<Call> generalHelp()
    {
        korhelp1::clearJournal();
        SetFocus(*control10);
        help->show(IHTMLHelpWindow::generalHelp);
        return journal();
    }
    std::vector<Call> fromTable() { return {display(500, 1)}; }
    std::vector<Call> fromContextId() { return {display(0x900, 1)}; }
    void SetUp() override
    {
        HelpScene::SetUp();
        SetWindowContextHelpId(frame->handle(), 0x900);
    }
};

TEST_F(WindowTable, SetHelpTableReplacesClearsAndReloads)
{
    EXPECT_EQ(generalHelp(), fromContextId());
    EXPECT_EQ(&help->setHelpTable(IResourceId(50, *fixtures)), help.get());
    EXPECT_EQ(generalHelp(), fromTable());
    help->setHelpTable(IResourceId(50, *fixtures));  // the same id loads again
    EXPECT_EQ(generalHelp(), fromTable());
    help->setHelpTable(IResourceId(10, *fixtures));  // another table
    EXPECT_EQ(generalHelp(), std::vector<Call>{display(101, 1)});
    EXPECT_EQ(&help->setHelpTable(IResourceId(0, *fixtures)), help.get());
    EXPECT_EQ(generalHelp(), fromContextId());
    help->setHelpTable(IResourceId(0, *fixtures));
    EXPECT_EQ(generalHelp(), fromContextId());
}

TEST_F(WindowTable, AFailedLoadLeavesNoTable)
{
    useTable();
    for (unsigned long missing : {18UL, 77UL, 65536UL}) {
        SCOPED_TRACE(missing);
        useTable();
        EXPECT_THROW(help->setHelpTable(IResourceId(missing, *fixtures)), IAccessError);
        EXPECT_EQ(generalHelp(), fromContextId());
    }
}

TEST_F(WindowTable, TheConstructorLoadsTheTableAndAttaches)
{
    help.reset(new IHTMLHelpWindow(IResourceId(50, *fixtures), frame.get(), IHTMLHelpWindow::Style()));
    help->addLibraries("lib.chm");
    EXPECT_EQ(kortest::helpWindowAnswer(*frame), help.get());
    EXPECT_EQ(generalHelp(), fromTable());

    help.reset(new IHTMLHelpWindow(IResourceId(0, *fixtures), frame.get(), IHTMLHelpWindow::Style()));
    help->addLibraries("lib.chm");
    EXPECT_EQ(kortest::helpWindowAnswer(*frame), help.get());
    EXPECT_EQ(generalHelp(), fromContextId());
}

TEST_F(WindowTable, TheConstructorNeedsAFrame)
{
    help.reset();
    korhelp1::clearJournal();
    try {
        IHTMLHelpWindow failed(IResourceId(50, *fixtures), nullptr, IHTMLHelpWindow::Style());
        FAIL() << "no exception";
    } catch (const IInvalidParameter& error) {
        kortest::expectFailure(error, "associatedWindow!=0", "..\\ihelp1",
                               "IHTMLHelpWindow::IHTMLHelpWindow(const IResourceId&,IFrameWindow*,const Style&)", 151);
    }
    EXPECT_TRUE(journal().empty());
}

TEST_F(WindowTable, AConstructorWhoseTableFailsLeavesNoHandler)
{
    help.reset();
    unsigned long handlersBefore = frame->handlerCount();
    for (unsigned long missing : {18UL, 77UL}) {
        SCOPED_TRACE(missing);
        EXPECT_THROW(IHTMLHelpWindow(IResourceId(missing, *fixtures), frame.get(), IHTMLHelpWindow::Style()),
                     IAccessError);
        EXPECT_EQ(frame->handlerCount(), handlersBefore);
        EXPECT_EQ(kortest::helpWindowAnswer(*frame), nullptr);
    }
    // The frame's help event goes on to its default processing.
    HELPINFO info = helpInfo(*control12);
    EXPECT_EQ(SendMessageA(frame->handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), 0);
}

}  // namespace
