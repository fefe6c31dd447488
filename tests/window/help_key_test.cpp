// The help key: a help event from a control, a window or a menu item of a
// served frame window ends as one display command, a query to the frame, or
// nothing.
#include "support/helpkey.hpp"

#include "classlib/imenu.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using kortest::AnsweringHandler;
using kortest::Call;
using kortest::HelpScene;
using kortest::RawWindow;

class HelpKey : public HelpScene {
public:
    // Delivers a help event to the frame as the window manager's default
    // processing passes it up from the item; answers the event's result.
    LRESULT press(HELPINFO info) { return SendMessageA(frame->handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info)); }
    // Each pair holds the kind of request first (0xFFFF, 0xFFFE or 0xFFFD in these tests) and the
    // packed window and control ids second. Pairs pile up until the test clears
    // frameAnswer->parameters.
    std::vector<std::pair<unsigned long, unsigned long>> queries() const { return frameAnswer->parameters; }
    // Packs the ids as the query carries them, window id in the low word and control id in the
    // high word: (1, 12) gives 0x000C0001. The cast comes before the shift because an unsigned
    // short would be promoted to int, and an id of 0x8000 or more would reach the sign bit.
    static unsigned long queryParameter(unsigned short windowId, unsigned short controlId)
    {
        return windowId | (static_cast<unsigned long>(controlId) << 16);
    }
};

TEST_F(HelpKey, TheRequestsOwnContextIdIsShownAtOnce)
{
    HELPINFO info = helpInfo(*control10);
    // 0x70005 & 0xFFFF is 5, so panel 5 is expected. The second number of the display call is the
    // id of the item, here 10.
    info.dwContextId = 0x70005;  // only the low 16 bits are a panel
    EXPECT_EQ(press(info), 1);
    EXPECT_EQ(journal(), std::vector<Call>{display(5, 10)});
    EXPECT_TRUE(queries().empty());
}

TEST_F(HelpKey, TheNearestContextHelpIdAboveTheItemIsShown)
{
    SetWindowContextHelpId(*client, 300);
    // The walk from deepControl meets group before client. Here group yields 0, so the client's
    // 300 is used; once group holds 301 below, the nearer window wins.
    SetWindowContextHelpId(*group, 0x10000);  // no panel in its low 16 bits: the walk goes on
    EXPECT_EQ(press(helpInfo(*deepControl)), 1);
    EXPECT_EQ(journal(), std::vector<Call>{display(300, 11)});

    korhelp1::clearJournal();
    SetWindowContextHelpId(*group, 301);
    press(helpInfo(*deepControl));
    EXPECT_EQ(journal(), std::vector<Call>{display(301, 11)});
}

TEST_F(HelpKey, TheWalkGoesOnToTheOwners)
{
    // An overlapped window created with a parent handle is owned by that window, not its child.
    // The walk therefore has to step from ownedControl to owned and then across to the owner, the
    // frame, to find 400.
    RawWindow owned(frame->handle(), WS_OVERLAPPED);
    RawWindow ownedControl(owned, WS_CHILD, 40);
    SetWindowContextHelpId(frame->handle(), 400);
    EXPECT_EQ(press(helpInfo(ownedControl)), 1);
    EXPECT_EQ(journal(), std::vector<Call>{display(400, 40)});
}

TEST_F(HelpKey, AFoundPanelIsShownEvenWithoutAFrame)
{
    // This window has neither parent nor owner, so no frame can be found from the control. The
    // event is still delivered to the fixture's frame, which is where the handler listens.
    RawWindow alone(nullptr, WS_OVERLAPPED);
    RawWindow control(alone, WS_CHILD, 41);
    SetWindowContextHelpId(alone, 410);
    EXPECT_EQ(press(helpInfo(control)), 1);
    EXPECT_EQ(journal(), std::vector<Call>{display(410, 41)});
}

TEST_F(HelpKey, WithoutPanelOrFrameTheRequestIsNotTaken)
{
    RawWindow alone(nullptr, WS_OVERLAPPED);
    RawWindow control(alone, WS_CHILD, 41);
    // The table is loaded so that the empty journal means something: without a frame for the item
    // there is no window id to look up, and panel 500 of the fixture's frame must not be used
    // instead.
    useTable();
    EXPECT_EQ(press(helpInfo(control)), 0);  // the frame's default processing answered
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(queries().empty());
}

TEST_F(HelpKey, TheHelpTableAndTheFrameAnswerInTurn)
{
    // One row of the lookup order: control entry in the table, then the query to the frame, then
    // the table's frame entry. A nonzero frameReply means the frame took the request, which ends
    // the search with nothing sent.
    struct Case {
        const char* name;
        bool table;
        // The item and the expected calls are functions of the fixture, so captureless lambdas can
        // reach its windows when the row runs.
        std::function<HWND(HelpKey&)> item;
        std::uintptr_t frameReply;
        std::vector<std::pair<unsigned long, unsigned long>> queries;
        std::function<std::vector<Call>(HelpKey&)> sent;
    };
    // The kind depends on the item's place: a direct child of the client window gives 0xFFFF,
    // while a deeper control or the frame itself gives 0xFFFE.
    const unsigned long child = 0xFFFF, window = 0xFFFE;
    // The low word of the query parameter is the frame's window id while a table is loaded and 0
    // without one. That is why control 10 without a table expects queryParameter(0, 10), but
    // control 12 with a table expects queryParameter(1, 12).
    const std::vector<Case> cases = {
        {"control entry", true, [](HelpKey& t) { return t.control10->handle(); }, 0, {},
         [](HelpKey& t) { return std::vector<Call>{t.display(510, 10)}; }},
        {"control entry one level deeper", true, [](HelpKey& t) { return t.deepControl->handle(); }, 0, {},
         [](HelpKey& t) { return std::vector<Call>{t.display(511, 11)}; }},
        {"frame takes it", true, [](HelpKey& t) { return t.control12->handle(); }, 7, {{child, queryParameter(1, 12)}},
         [](HelpKey&) { return std::vector<Call>{}; }},
        {"frame entry", true, [](HelpKey& t) { return t.control12->handle(); }, 0, {{child, queryParameter(1, 12)}},
         [](HelpKey& t) { return std::vector<Call>{t.display(500, 12)}; }},
        {"a child of the client", true, [](HelpKey& t) { return t.group->handle(); }, 0, {{child, queryParameter(1, 20)}},
         [](HelpKey& t) { return std::vector<Call>{t.display(500, 20)}; }},
        {"one level deeper", false, [](HelpKey& t) { return t.deepControl->handle(); }, 0,
         {{window, queryParameter(0, 11)}}, [](HelpKey&) { return std::vector<Call>{}; }},
        {"the frame itself", true, [](HelpKey& t) { return static_cast<HWND>(t.frame->handle()); }, 0,
         {{window, queryParameter(1, 0)}}, [](HelpKey& t) { return std::vector<Call>{t.display(500, 0)}; }},
        {"no table: frame takes it", false, [](HelpKey& t) { return t.control10->handle(); }, 1,
         {{child, queryParameter(0, 10)}}, [](HelpKey&) { return std::vector<Call>{}; }},
        {"no table: nothing shown", false, [](HelpKey& t) { return t.control10->handle(); }, 0,
         {{child, queryParameter(0, 10)}}, [](HelpKey&) { return std::vector<Call>{}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resource id 0 removes the table. Table, reply and both records are set anew for each
        // row, since all rows share one fixture and the comparisons cover the whole record.
        help->setHelpTable(IResourceId(c.table ? 50 : 0, *fixtures));
        frameAnswer->parameters.clear();
        frameAnswer->reply = c.frameReply;
        korhelp1::clearJournal();
        // The result is 1 in all rows, even where nothing is shown: once a frame is found for the
        // item, the event counts as taken.
        EXPECT_EQ(press(helpInfo(c.item(*this))), 1);
        EXPECT_EQ(queries(), c.queries);
        EXPECT_EQ(journal(), c.sent(*this));
    }
}

TEST_F(HelpKey, AFrameWithoutEntriesIsAskedAndNothingIsShown)
{
    IFrameWindow other(3);
    // The id 10 also has an entry under frame 1, but entries belong to a window id and a control
    // id together, so under frame 3 it finds nothing. The parent is the frame and not a client
    // window, hence kind 0xFFFE below.
    RawWindow control(other.handle(), WS_CHILD, 10);
    help->setAssociatedWindow(&other);
    AnsweringHandler otherAnswer(helpRequestQuery, 0);
    otherAnswer.handleEventsFor(&other);
    useTable();
    HELPINFO info = helpInfo(control);
    EXPECT_EQ(SendMessageA(other.handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(otherAnswer.parameters, (std::vector<std::pair<unsigned long, unsigned long>>{{0xFFFE, queryParameter(3, 10)}}));
    EXPECT_TRUE(journal().empty());
}

TEST_F(HelpKey, TheActiveFrameIsAskedAndLookedUp)
{
    IFrameWindow active(2);
    AnsweringHandler activeAnswer(helpRequestQuery, 0);
    activeAnswer.handleEventsFor(&active);
    // From here the active frame's window id 2 replaces that of the frame around the item,
    // although the item and the event still belong to frame 1.
    help->setActiveWindow(&active, nullptr);
    useTable();
    EXPECT_EQ(press(helpInfo(*control10)), 1);
    EXPECT_EQ(journal(), std::vector<Call>{display(525, 10)});  // control 10 of frame 2

    korhelp1::clearJournal();
    press(helpInfo(*control12));
    EXPECT_TRUE(queries().empty());
    // A single pair after two presses also shows that the first press, settled by a control entry,
    // did not ask the active frame.
    EXPECT_EQ(activeAnswer.parameters, (std::vector<std::pair<unsigned long, unsigned long>>{{0xFFFF, queryParameter(2, 12)}}));
    EXPECT_EQ(journal(), std::vector<Call>{display(520, 12)});
}

TEST_F(HelpKey, AStaleActiveFrameIsPassedOver)
{
    {
        // The frame is destroyed at the end of this block while the help window has been told that
        // it is active. The lookup must then fall back to the item's own frame, giving 500 and not
        // frame 2's 520.
        IFrameWindow gone(2);
        help->setActiveWindow(&gone, nullptr);
    }
    useTable();
    press(helpInfo(*control12));
    EXPECT_EQ(journal(), std::vector<Call>{display(500, 12)});
}

class MenuKey : public HelpKey {
protected:
    void SetUp() override
    {
        HelpKey::SetUp();
        menu = CreateMenu();
        AppendMenuA(menu, MF_STRING, 101, "Open");
        AppendMenuA(menu, MF_STRING, 102, "Save");
        // Item 101 gets a help id with high bits set, and 0x30033 & 0xFFFF leaves panel 0x33. Item
        // 102 is left without one to force the later steps of the search.
        IMenu(menu).setHelpId(101, 0x30033);
    }
    void TearDown() override
    {
        // The menu is never attached to a window, so no window destroys it along with itself.
        DestroyMenu(menu);
        HelpKey::TearDown();
    }
    // For a menu item the record carries the menu handle in hItemHandle and the item id in
    // iCtrlId. With contextId left at 0, the help id has to be read from the menu.
    HELPINFO menuInfo(HMENU menuHandle, int itemId, DWORD_PTR contextId = 0)
    {
        HELPINFO info = helpInfo(nullptr, HELPINFO_MENUITEM);
        info.iCtrlId = itemId;
        info.hItemHandle = menuHandle;
        info.dwContextId = contextId;
        return info;
    }
    HMENU menu = 0;
};

TEST_F(MenuKey, TheMenuItemsHelpIdIsShown)
{
    EXPECT_EQ(press(menuInfo(menu, 101)), 1);
    EXPECT_EQ(journal(), std::vector<Call>{display(0x33, 101)});
}

TEST_F(MenuKey, ARequestThatCarriesAnIdNeedsNoMenu)
{
    // The unchanged error count shows that the menu handle was not used: a null handle without a
    // context id fails, as ANullMenuHandleFailsInsideTheDispatch shows.
    unsigned long errorsBefore = IWindow::dispatchErrorCount();
    EXPECT_EQ(press(menuInfo(nullptr, 101, 0x44)), 1);
    EXPECT_EQ(journal(), std::vector<Call>{display(0x44, 101)});
    EXPECT_EQ(IWindow::dispatchErrorCount(), errorsBefore);
}

TEST_F(MenuKey, AnItemWithoutHelpIdAsksTheFrameAsAWindowRequest)
{
    useTable();
    EXPECT_EQ(press(menuInfo(menu, 102)), 1);
    // The frame has no parent with the client id: the kind is a window request.
    EXPECT_EQ(queries(), (std::vector<std::pair<unsigned long, unsigned long>>{{0xFFFE, queryParameter(1, 102)}}));
    EXPECT_EQ(journal(), std::vector<Call>{display(500, 102)});
}

TEST_F(MenuKey, AMenuOfAFrameInsideAClientWindowIsAMenuRequest)
{
    // The client window id on the parent of the inner frame is what turns the request into the
    // menu kind, 0xFFFD. No table is loaded, so the low word of the parameter is 0.
    RawWindow innerClient(frame->handle(), WS_CHILD, IFrameWindow::clientWindowId);
    IWindow innerClientObject(innerClient.handle());
    IFrameWindow child(4, &innerClientObject);
    help->setAssociatedWindow(&child);
    AnsweringHandler childAnswer(helpRequestQuery, 1);
    childAnswer.handleEventsFor(&child);
    HELPINFO info = menuInfo(menu, 102);
    EXPECT_EQ(SendMessageA(child.handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(childAnswer.parameters, (std::vector<std::pair<unsigned long, unsigned long>>{{0xFFFD, queryParameter(0, 102)}}));
    EXPECT_TRUE(journal().empty());
}

TEST_F(MenuKey, ANullMenuHandleFailsInsideTheDispatch)
{
    // The counter is static and may already hold errors from earlier tests, so the difference is
    // compared. The exception does not leave SendMessageA; it is seen through the count and the
    // stored text.
    unsigned long errorsBefore = IWindow::dispatchErrorCount();
    press(menuInfo(nullptr, 102));
    EXPECT_EQ(IWindow::dispatchErrorCount(), errorsBefore + 1);
    EXPECT_NE(std::string(IWindow::lastDispatchError()).find("menuHandle!=0"), std::string::npos)
        << IWindow::lastDispatchError();
    EXPECT_TRUE(journal().empty());
}

TEST_F(HelpKey, AHelpEventWithoutItsRecordIsNotTaken)
{
    useTable();
    EXPECT_EQ(SendMessageA(frame->handle(), WM_HELP, 0, 0), 0);
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(queries().empty());
}

TEST_F(HelpKey, AStaleItemHandleAsksNoFrame)
{
    HWND stale;
    {
        RawWindow gone(client->handle(), WS_CHILD, 10);
        stale = gone;
    }
    // The window is gone, so the record is filled by hand with its old id and handle. Id 10 has an
    // entry under frame 1, so a lookup that trusted the id alone would show panel 510.
    HELPINFO info = helpInfo(nullptr);
    info.iCtrlId = 10;
    info.hItemHandle = stale;
    useTable();
    EXPECT_EQ(press(info), 0);
    EXPECT_TRUE(journal().empty());
}

TEST_F(HelpKey, TheHelpKeyInAControlReachesTheHandlerThroughTheWindowManager)
{
    useTable();
    HELPINFO info = helpInfo(*deepControl);
    // The message goes to the control and not to the frame. Default processing hands WM_HELP from
    // a child to its parent, so it climbs through group and client to the frame.
    SendMessageA(*deepControl, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(journal(), std::vector<Call>{display(511, 11)});
}

}  // namespace

namespace {

// The frame's answer to the help-request query may change the help table:
// the frame entry is then read from the table the window has by then.
class ReplacingHandler : public IHandler {
public:
    ReplacingHandler(IHTMLHelpWindow& help, const IResourceId& table) : fHelp(help), fTable(table) {}

protected:
    Boolean dispatchHandlerEvent(IEvent& event) override
    {
        if (event.eventId() != helpRequestQuery)
            return false;
        // The table changes while the lookup is waiting for the answer. The result 0 then leaves
        // the request untaken, so the search goes on to the frame entry.
        fHelp.setHelpTable(fTable);
        event.setResult(IEventData(0UL));
        return true;
    }

private:
    IHTMLHelpWindow& fHelp;
    // Held by value, because the tests pass a temporary; the help window is held by reference and
    // must outlive the handler.
    IResourceId fTable;
};

TEST_F(HelpKey, TheFrameEntryComesFromTheTableAfterTheFramesAnswer)
{
    useTable();
    {
        // Panel 500 was in the table when the key was pressed but is gone after the query, so
        // nothing is shown. The block detaches this handler before the next one is attached.
        ReplacingHandler clearing(*help, IResourceId(0, *fixtures));
        clearing.handleEventsFor(frame.get());
        EXPECT_EQ(press(helpInfo(*control12)), 1);
        EXPECT_TRUE(journal().empty());
    }
    useTable();
    ReplacingHandler replacing(*help, IResourceId(10, *fixtures));  // window 1 has panel 101 there
    replacing.handleEventsFor(frame.get());
    EXPECT_EQ(press(helpInfo(*control12)), 1);
    EXPECT_EQ(journal(), std::vector<Call>{display(101, 12)});
}

}  // namespace
