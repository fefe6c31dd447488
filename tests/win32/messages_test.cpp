// Sending messages, default processing of WM_HELP, and subclassing.
#include "windowtest.hpp"

#include <algorithm>

using wintest::journal;
using wintest::receivers;
using wintest::WindowTest;

namespace {

// Sends messages to windows whose procedures record what they receive, then compares the record
// and the answers with what is expected. The procedures defined here vary one answer each and pass
// other messages to default processing, while the subclass wraps a window's existing procedure at
// run time. The journal is shared by the procedures and the tests, and creating a window already
// fills it, so a test that counts messages clears it just before the send it is about.
WNDPROC previousProc = 0;
// Outlives a single test, so the subclassing test sets it to 0 before it installs
// doublingSubclass.
int subclassCalls = 0;

// What a window asking for help sends: the record DefWindowProc passes up.
HELPINFO helpFrom(HWND window)
{
    HELPINFO info = {};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = 77;
    // The record names the window where the help began, so a window further up can still tell the
    // sender from itself.
    info.hItemHandle = window;
    info.dwContextId = 4242;
    info.MousePos.x = 5;
    info.MousePos.y = 6;
    return info;
}

// Doubles what the window's own procedure answers, to show both ran.
LRESULT CALLBACK doublingSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++subclassCalls;
    // The call goes straight to the replaced procedure; sending the message to the window again
    // would come back here without end. An answer of 1 becomes 2, but 0 stays 0, so only a message
    // with a nonzero answer shows the doubling.
    return 2 * CallWindowProcA(previousProc, window, message, wParam, lParam);
}

LRESULT CALLBACK answersWParam(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    journal().push_back(wintest::Received{window, message, wParam, lParam});
    // Creation messages have to reach default processing, because a WM_NCCREATE answered with 0
    // ends the creation of the window.
    return message == WM_USER ? static_cast<LRESULT>(wParam) : DefWindowProcA(window, message, wParam, lParam);
}

// Handles WM_HELP itself: the help goes no further up.
LRESULT CALLBACK keepsHelp(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    journal().push_back(wintest::Received{window, message, wParam, lParam});
    // Help travels upwards from inside DefWindowProcA, so answering without calling it is what
    // ends the journey.
    return message == WM_HELP ? TRUE : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

using Messages = WindowTest;

TEST_F(Messages, SendMessageRunsTheProcedureAndAnswersItsResult)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &answersWParam;
    windowClass.hInstance = GetModuleHandleA(0);
    windowClass.lpszClassName = "KorAnswersWParam";
    ASSERT_NE(0, RegisterClassA(&windowClass));
    HWND window = create(WS_OVERLAPPEDWINDOW, 0, 0, "KorAnswersWParam");
    ASSERT_NE(nullptr, window);
    // Drops the creation messages, so that the single WM_USER below is the whole journal.
    journal().clear();

    EXPECT_EQ(4711, SendMessageA(window, WM_USER, 4711, 9));
    ASSERT_EQ(1u, journal().size());
    EXPECT_EQ((wintest::Received{window, WM_USER, 4711, 9}), journal()[0]);
    // The window goes first: a class cannot be unregistered while one of its windows exists.
    DestroyWindow(window);
    UnregisterClassA("KorAnswersWParam", GetModuleHandleA(0));
}

TEST_F(Messages, CreationSendsNcCreateThenCreate)
{
    HWND window = create(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(nullptr, window);
    std::vector<UINT> messages;
    for (const wintest::Received& r : journal())
        messages.push_back(r.message);
    // Each search finds the first occurrence, and the two positions in the same vector then give
    // the order of arrival.
    auto ncCreate = std::find(messages.begin(), messages.end(), UINT(WM_NCCREATE));
    auto create = std::find(messages.begin(), messages.end(), UINT(WM_CREATE));
    ASSERT_NE(messages.end(), ncCreate);
    ASSERT_NE(messages.end(), create);
    EXPECT_LT(ncCreate, create);
    EXPECT_NE(0, journal().front().lParam);  // the creation record
}

TEST_F(Messages, DefaultProcessingOfOtherMessages)
{
    HWND window = create(WS_OVERLAPPEDWINDOW);
    // Creation goes on only with a creation record.
    CREATESTRUCTA creation = {};
    creation.lpszName = "";
    EXPECT_EQ(TRUE, DefWindowProcA(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&creation)));
    EXPECT_EQ(FALSE, DefWindowProcA(window, WM_NCCREATE, 0, 0));
    // The nonzero arguments show that the answer 0 is not simply one of them handed back.
    EXPECT_EQ(0, DefWindowProcA(window, WM_USER + 5, 1, 2));
    EXPECT_EQ(0, DefWindowProcA(window, WM_COMMAND, 1, 0));
}

TEST_F(Messages, HelpTravelsUpToParentsAndPopupOwners)
{
    HWND top = create(WS_OVERLAPPEDWINDOW);
    HWND child = create(WS_CHILD, top);
    HWND grandchild = create(WS_CHILD, child);
    HWND ownedOverlapped = create(WS_OVERLAPPEDWINDOW, top);
    HWND ownedPopup = create(WS_POPUP, top);
    HWND childOfOwned = create(WS_CHILD, ownedOverlapped);
    HWND unowned = create(WS_POPUP);

    struct Case {
        const char* what;
        HWND from;
        // Expected receivers in order, the sender first and then each window further up.
        std::vector<HWND> path;
    } cases[] = {
        {"grandchild", grandchild, {grandchild, child, top}},
        {"owned popup", ownedPopup, {ownedPopup, top}},
        // GetParent answers no owner for an overlapped window, so its help stops there.
        {"owned overlapped", ownedOverlapped, {ownedOverlapped}},
        {"child of an owned overlapped window", childOfOwned, {childOfOwned, ownedOverlapped}},
        {"unowned", unowned, {unowned}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both journals are emptied for each case, or the path of the case before would stand in
        // front of this one.
        journal().clear();
        wintest::helpJournal().clear();
        HELPINFO info = helpFrom(c.from);
        // The record lives on this stack frame. That is enough because SendMessageA returns only
        // after the whole trip up has ended.
        EXPECT_EQ(0, SendMessageA(c.from, WM_HELP, 0, reinterpret_cast<LPARAM>(&info)));
        EXPECT_EQ(c.path, receivers(WM_HELP));
        // Every window up the path reads the record as it was sent, copy or not.
        ASSERT_EQ(c.path.size(), wintest::helpJournal().size());
        for (const wintest::ReceivedHelp& r : wintest::helpJournal()) {
            EXPECT_EQ(sizeof(HELPINFO), r.info.cbSize);
            EXPECT_EQ(HELPINFO_WINDOW, r.info.iContextType);
            EXPECT_EQ(77, r.info.iCtrlId);
            EXPECT_EQ(static_cast<HANDLE>(c.from), r.info.hItemHandle);
            EXPECT_EQ(4242u, r.info.dwContextId);
            EXPECT_EQ(5, r.info.MousePos.x);
            EXPECT_EQ(6, r.info.MousePos.y);
        }
    }
}

TEST_F(Messages, SubclassingReplacesTheProcedureUntilRestored)
{
    HWND top = create(WS_OVERLAPPEDWINDOW);
    HWND child = create(WS_CHILD, top);
    ASSERT_NE(nullptr, child);
    subclassCalls = 0;

    // SetWindowLongPtrA answers the value it replaces, which doublingSubclass needs for forwarding
    // and the test needs for restoring.
    previousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&doublingSubclass)));
    EXPECT_EQ(&wintest::journalingProc, previousProc);
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&doublingSubclass), GetWindowLongPtrA(child, GWLP_WNDPROC));

    journal().clear();
    CREATESTRUCTA creation = {};
    creation.lpszName = "";
    // Default processing answers TRUE, which is 1, to WM_NCCREATE with a creation record, and the
    // subclass makes it 2.
    EXPECT_EQ(2 * TRUE, SendMessageA(child, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&creation)));
    EXPECT_EQ(1, subclassCalls);
    // The subclass writes nothing to the journal itself, so this entry proves that the call
    // reached journalingProc.
    EXPECT_EQ(std::vector<HWND>{child}, receivers(WM_NCCREATE));

    // Default processing reaches the parent through the subclassed window too.
    journal().clear();
    HELPINFO info = helpFrom(child);
    SendMessageA(child, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    // Only the child is subclassed. The parent gets the help through its own procedure, so the
    // count rises by one, from 1 to 2.
    EXPECT_EQ((std::vector<HWND>{child, top}), receivers(WM_HELP));
    EXPECT_EQ(2, subclassCalls);

    SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc));
    // With the old procedure back in place this message bypasses the subclass, and the count stays
    // at 2.
    SendMessageA(child, WM_USER, 0, 0);
    EXPECT_EQ(2, subclassCalls);
}

TEST_F(Messages, WindowThatKeepsHelpStopsIt)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &keepsHelp;
    windowClass.hInstance = GetModuleHandleA(0);
    windowClass.lpszClassName = "KorKeepsHelp";
    ASSERT_NE(0, RegisterClassA(&windowClass));
    HWND top = create(WS_OVERLAPPEDWINDOW);
    HWND keeper = create(WS_CHILD, top, 0, "KorKeepsHelp");
    HWND inner = create(WS_CHILD, keeper);
    journal().clear();

    // Default processing answers 0 whatever the keeper answered.
    HELPINFO info = helpFrom(inner);
    EXPECT_EQ(0, SendMessageA(inner, WM_HELP, 0, reinterpret_cast<LPARAM>(&info)));
    // The top window is missing from the list, although it is the keeper's parent.
    EXPECT_EQ((std::vector<HWND>{inner, keeper}), receivers(WM_HELP));
    // Takes the keeper and the inner window along, which leaves the class without windows and free
    // to be unregistered.
    DestroyWindow(top);
    UnregisterClassA("KorKeepsHelp", GetModuleHandleA(0));
}
