// Window classes, the window tree, window longs, destruction and focus.
#include "windowtest.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>

using wintest::journal;
using wintest::receivers;
using wintest::WindowTest;

namespace {

// Creates windows through the shared fixture and checks what the system then reports about their
// classes, relations, stored values, destruction and focus. Where the order of events matters, the
// window procedures write each message to a shared journal, which the test clears before acting
// and filters afterwards. Calls that answer 0 both for failure and for a real value are told apart
// by the last error, set beforehand to a known number. The threaded tests keep their own threads
// in step, with atomics in one and a mutex and condition variable in the other.
const ATOM dialogClassAtom = 0x8002;

std::string classNameOf(HWND window)
{
    char name[64] = {0};
    GetClassNameA(window, name, sizeof name);
    return name;
}

LRESULT CALLBACK refuseNcCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Recorded before the refusal, because the journal is the only place where the test can learn
    // the handle of a window that was never handed out.
    journal().push_back(wintest::Received{window, message, wParam, lParam});
    return message == WM_NCCREATE ? FALSE : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK refuseCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    journal().push_back(wintest::Received{window, message, wParam, lParam});
    // Answering -1 to WM_CREATE makes the system destroy the window, while 0 would let creation go
    // on.
    return message == WM_CREATE ? -1 : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

using Classes = WindowTest;

TEST_F(Classes, NamesAreCaseInsensitiveAndAtomsNameThemToo)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.cbWndExtra = 4;
    windowClass.hInstance = GetModuleHandleA(0);
    windowClass.lpszClassName = "KorClassesProbe";
    ATOM atom = RegisterClassA(&windowClass);
    // Atoms made from strings start at 0xC000, so this also rules out 0, the answer of a failed
    // registration.
    ASSERT_GE(atom, 0xC000);

    windowClass.lpszClassName = "KORCLASSESPROBE";
    EXPECT_EQ(0, RegisterClassA(&windowClass));
    EXPECT_EQ(static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS), GetLastError());

    HWND byName = create(WS_OVERLAPPEDWINDOW, 0, 0, "korclassesprobe");
    HWND byAtom = create(WS_OVERLAPPEDWINDOW, 0, 0, MAKEINTATOM(atom));
    ASSERT_NE(nullptr, byName);
    ASSERT_NE(nullptr, byAtom);
    // The name comes back in the spelling it was registered with, even though this window was made
    // from the atom.
    EXPECT_EQ("KorClassesProbe", classNameOf(byAtom));
    EXPECT_EQ(atom, GetClassLongA(byName, GCW_ATOM));

    // Both windows have to be gone before the class can be unregistered.
    DestroyWindow(byName);
    DestroyWindow(byAtom);
    EXPECT_TRUE(UnregisterClassA("KorClassesProbe", GetModuleHandleA(0)));
    EXPECT_EQ(nullptr, create(WS_OVERLAPPEDWINDOW, 0, 0, "KorClassesProbe"));
    EXPECT_EQ(static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST), GetLastError());
    // The check before left the same error code behind, so it is cleared to prove that this call
    // sets it again.
    SetLastError(0);
    EXPECT_EQ(nullptr, create(WS_OVERLAPPEDWINDOW, 0, 0, MAKEINTATOM(atom)));
    EXPECT_EQ(static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST), GetLastError());
}

TEST_F(Classes, ClassNameIsTruncatedToTheBuffer)
{
    HWND window = create(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(nullptr, window);
    char name[4] = {'x', 'x', 'x', 'x'};
    // Four bytes hold three characters and the terminator, and the answer counts the characters
    // only.
    EXPECT_EQ(3, GetClassNameA(window, name, sizeof name));
    EXPECT_STREQ("Kor", name);
    char whole[64];
    EXPECT_EQ(static_cast<int>(std::strlen(wintest::testClassName)), GetClassNameA(window, whole, sizeof whole));
}

TEST_F(Classes, DialogBoxClassHasItsFixedAtomAndName)
{
    const LPCSTR classNames[] = {MAKEINTATOM(dialogClassAtom), "#32770"};
    // The fixed atom and the name "#32770" must lead to the same class.
    for (LPCSTR className : classNames) {
        HWND dialog = create(WS_POPUP, 0, 0, className);
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(dialogClassAtom, GetClassLongA(dialog, GCW_ATOM) & 0xFFFF);
        EXPECT_EQ("#32770", classNameOf(dialog));
        DestroyWindow(dialog);
    }
}

using WindowTree = WindowTest;

TEST_F(WindowTree, ParentAndOwnerFollowTheStyleAndTheWindowGiven)
{
    HWND top = create(WS_OVERLAPPEDWINDOW);
    HWND child = create(WS_CHILD, top, 7);
    ASSERT_NE(nullptr, child);

    // Stands for the window handed to create; the loop below turns it into a handle.
    enum Given { none, topLevel, childWindow, desktop };
    struct Case {
        const char* what;
        DWORD style;
        Given given;
        // What GetParent must answer: the parent of a child, the owner of a popup, and null for an
        // overlapped window even when it has an owner.
        HWND parent;
        // Only top-level windows can own others. When a child is given, its top-level ancestor
        // becomes the owner, so both cases "through a child" expect top.
        HWND owner;
    } cases[] = {
        {"child", WS_CHILD, topLevel, top, 0},
        {"grandchild", WS_CHILD, childWindow, child, 0},
        {"owned popup", WS_POPUP, topLevel, top, top},
        {"owned overlapped", WS_OVERLAPPEDWINDOW, topLevel, 0, top},
        {"popup owned through a child", WS_POPUP, childWindow, top, top},
        {"overlapped owned through a child", WS_OVERLAPPEDWINDOW, childWindow, 0, top},
        {"unowned popup", WS_POPUP, none, 0, 0},
        {"unowned overlapped", WS_OVERLAPPEDWINDOW, none, 0, 0},
        {"overlapped on the desktop", WS_OVERLAPPEDWINDOW, desktop, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND given = c.given == topLevel ? top : c.given == childWindow ? child : c.given == desktop ? GetDesktopWindow() : 0;
        HWND window = create(c.style, given);
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(c.parent, GetParent(window));
        EXPECT_EQ(c.owner, GetWindow(window, GW_OWNER));
    }
}

TEST_F(WindowTree, DesktopIsAValidRootWithoutParent)
{
    HWND desktop = GetDesktopWindow();
    EXPECT_TRUE(IsWindow(desktop));
    EXPECT_EQ(desktop, GetDesktopWindow());
    EXPECT_EQ(nullptr, GetParent(desktop));
    EXPECT_EQ(nullptr, GetWindow(desktop, GW_OWNER));
}

TEST_F(WindowTree, ChildNeedsAParentAndTakesItsIdFromTheMenuArgument)
{
    SetLastError(0);
    EXPECT_EQ(nullptr, create(WS_CHILD, 0, 5));
    // With WS_CHILD and no parent there is nothing to place the window in, so creation fails with
    // this particular error.
    EXPECT_EQ(static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD), GetLastError());

    HWND top = create(WS_OVERLAPPEDWINDOW);
    HWND first = create(WS_CHILD, top, 0x1234);
    HWND second = create(WS_CHILD, top, 0x5678);
    // For a child window the menu argument carries the id, which can be read back through either
    // the 32-bit or the pointer-sized call.
    EXPECT_EQ(0x1234, GetWindowLongA(first, GWL_ID));
    EXPECT_EQ(0x5678, GetWindowLongPtrA(second, GWLP_ID));
    // Children keep the order they were made in, the first on top.
    EXPECT_EQ(first, GetWindow(top, GW_CHILD));
    EXPECT_EQ(nullptr, GetWindow(first, GW_CHILD));
}

using WindowLongs = WindowTest;

TEST_F(WindowLongs, ExtraBytesAreZeroedLittleEndianAndAnswerThePreviousValue)
{
    HWND window = create(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(0, GetWindowLongA(window, 8));
    // The answer 0 is the value held before, not a sign of failure; the next call answers
    // 0x12345678 for the same reason.
    EXPECT_EQ(0, SetWindowLongA(window, 8, 0x12345678));
    EXPECT_EQ(0x12345678, SetWindowLongA(window, 8, 0x0BADF00D));
    // Bytes 8 to 11 now hold 0D F0 AD 0B. A read at 6 takes 00 00 0D F0, which is 0xF00D0000.
    EXPECT_EQ(0x0BADF00D, GetWindowLongA(window, 8));
    // Index 6 spans two bytes of nothing and the low half of the value at 8.
    EXPECT_EQ(static_cast<LONG>(0xF00D0000), GetWindowLongA(window, 6));
    EXPECT_EQ(0, GetWindowLongA(window, 0));
}

TEST_F(WindowLongs, IndexBeyondTheExtraBytesFails)
{
    HWND window = create(WS_OVERLAPPEDWINDOW);  // 12 extra bytes
    ASSERT_NE(nullptr, window);
    // Fills the last four extra bytes, so that a stray write by one of the calls below can be
    // noticed.
    SetWindowLongA(window, 8, 0x11111111);
    // A value takes four bytes, so 8 is the last index that fits into 12. Index 9 would need byte
    // 12, one past the end. The negative indices name no known value.
    for (int index : {9, 10, 12, 16, -2, -3, -100}) {
        SCOPED_TRACE(index);
        SetLastError(0);
        EXPECT_EQ(0, GetWindowLongA(window, index));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_INDEX), GetLastError());
        SetLastError(0);
        EXPECT_EQ(0, SetWindowLongA(window, index, 0x22222222));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_INDEX), GetLastError());
    }
    // A partial write at 9 or 10 would have changed some of these bytes.
    EXPECT_EQ(0x11111111, GetWindowLongA(window, 8));
}

TEST_F(WindowLongs, KnownIndicesReadTheWindowsOwnValues)
{
    HWND window = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(nullptr, window);
    // WS_CLIPSIBLINGS was not asked for; creation adds it to top-level windows.
    EXPECT_EQ(static_cast<LONG>(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPSIBLINGS), GetWindowLongA(window, GWL_STYLE));
    EXPECT_EQ(0, GetWindowLongA(window, GWL_USERDATA));
    // Written through the pointer-sized call and read through the 32-bit one, which works because
    // the value fits into a LONG.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0x5150);
    EXPECT_EQ(0x5150, GetWindowLongA(window, GWL_USERDATA));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&wintest::journalingProc), GetWindowLongPtrA(window, GWLP_WNDPROC));
    if (sizeof(LONG_PTR) > sizeof(LONG)) {
        // A 64-bit system cannot answer a procedure in a LONG.
        SetLastError(0);
        EXPECT_EQ(0, GetWindowLongA(window, GWL_WNDPROC));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_INDEX), GetLastError());
    }
}

TEST_F(WindowLongs, CreationAddsTheStylesEveryTopLevelWindowHas)
{
    HWND top = create(WS_OVERLAPPEDWINDOW);
    // WS_OVERLAPPED is 0, yet such a window gets a caption. Both kinds of top-level window get
    // WS_CLIPSIBLINGS, and a plain child gets nothing. The raised edge comes with a caption, a
    // sizing border or a modal frame, for children as well.
    struct Case {
        const char* what;
        DWORD style;
        DWORD exStyle;
        DWORD expectedStyle;
        DWORD expectedExStyle;
    } cases[] = {
        {"overlapped", WS_OVERLAPPED, 0, WS_CAPTION | WS_CLIPSIBLINGS, WS_EX_WINDOWEDGE},
        {"popup", WS_POPUP, 0, WS_POPUP | WS_CLIPSIBLINGS, 0},
        {"sizing popup", WS_POPUP | WS_THICKFRAME, 0, WS_POPUP | WS_THICKFRAME | WS_CLIPSIBLINGS, WS_EX_WINDOWEDGE},
        {"modal frame popup", WS_POPUP, WS_EX_DLGMODALFRAME, WS_POPUP | WS_CLIPSIBLINGS,
         WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE},
        {"child", WS_CHILD, 0, WS_CHILD, 0},
        {"child with a caption", WS_CHILD | WS_CAPTION, 0, WS_CHILD | WS_CAPTION, WS_EX_WINDOWEDGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND window = CreateWindowExA(c.exStyle, wintest::testClassName, "", c.style, 0, 0, 10, 10,
                                      (c.style & WS_CHILD) ? top : 0, 0, GetModuleHandleA(0), 0);
        ASSERT_NE(nullptr, window);
        // Compares the whole value, so an unexpected extra style fails as surely as a missing one.
        EXPECT_EQ(static_cast<LONG>(c.expectedStyle), GetWindowLongA(window, GWL_STYLE));
        EXPECT_EQ(static_cast<LONG>(c.expectedExStyle), GetWindowLongA(window, GWL_EXSTYLE));
        DestroyWindow(window);
    }
}

TEST_F(WindowLongs, FailureSetsTheErrorAndSuccessLeavesIt)
{
    HWND window = create(WS_OVERLAPPEDWINDOW);
    HWND stale = create(WS_OVERLAPPEDWINDOW);
    DestroyWindow(stale);
    SetLastError(0);
    EXPECT_EQ(0, GetWindowLongA(stale, GWL_STYLE));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), GetLastError());

    // A marker that a successful call must leave alone. The 0 answered below is the previous
    // value, and only the untouched error tells it from a failure.
    SetLastError(1234);
    EXPECT_EQ(0, SetWindowLongA(window, 4, 99));
    EXPECT_EQ(1234u, GetLastError());
}

TEST_F(WindowLongs, ContextHelpIdsArePerWindow)
{
    HWND first = create(WS_OVERLAPPEDWINDOW);
    HWND second = create(WS_CHILD, first);
    EXPECT_EQ(0u, GetWindowContextHelpId(first));
    // The highest bit is set, which shows that the id keeps all 32 bits and stays unsigned.
    EXPECT_TRUE(SetWindowContextHelpId(first, 0xFEDCBA98));
    EXPECT_TRUE(SetWindowContextHelpId(second, 42));
    EXPECT_EQ(0xFEDCBA98u, GetWindowContextHelpId(first));
    EXPECT_EQ(42u, GetWindowContextHelpId(second));
    // The id goes with its window, so setting one on the dead handle has to fail.
    DestroyWindow(first);
    SetLastError(0);
    EXPECT_FALSE(SetWindowContextHelpId(first, 1));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), GetLastError());
}

// Windows keeps no context help id on the desktop window and sets no error
// when refusing one.
TEST_F(WindowLongs, DesktopRefusesAContextHelpId)
{
    HWND desktop = GetDesktopWindow();
    SetLastError(1234);
    EXPECT_FALSE(SetWindowContextHelpId(desktop, 77));
    EXPECT_EQ(1234u, GetLastError());
    // The refused 77 must not have been stored.
    EXPECT_EQ(0u, GetWindowContextHelpId(desktop));
}

using Destruction = WindowTest;

TEST_F(Destruction, OwnedWindowsFirstThenDestroyParentFirstAndNcDestroyChildrenFirst)
{
    HWND top = create(WS_OVERLAPPEDWINDOW);
    HWND child = create(WS_CHILD, top);
    HWND grandchild = create(WS_CHILD, child);
    // Created with the child as the given window but owned by top, its top-level ancestor, and
    // therefore destroyed along with top.
    HWND owned = create(WS_OVERLAPPEDWINDOW, child);
    ASSERT_NE(nullptr, owned);
    journal().clear();

    ASSERT_TRUE(DestroyWindow(top));

    std::vector<std::pair<HWND, UINT>> order;
    for (const wintest::Received& r : journal()) {
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY)
            order.push_back({r.window, r.message});
    }
    // The owned window is finished completely before top begins. In the tree itself WM_DESTROY
    // runs downwards from top to grandchild, and WM_NCDESTROY comes back upwards, so a parent
    // still exists while its children end.
    std::vector<std::pair<HWND, UINT>> expected = {
        {owned, WM_DESTROY},       {owned, WM_NCDESTROY},      {top, WM_DESTROY},  {child, WM_DESTROY},
        {grandchild, WM_DESTROY},  {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY},
    };
    EXPECT_EQ(expected, order);
    for (HWND gone : {top, child, grandchild, owned})
        EXPECT_FALSE(IsWindow(gone));
}

TEST_F(Destruction, StaleHandlesStayInvalid)
{
    std::set<HWND> stale;
    for (int i = 0; i < 20; ++i) {
        HWND window = create(WS_OVERLAPPEDWINDOW);
        ASSERT_NE(nullptr, window);
        // The set refuses duplicates, so second is false as soon as a handle comes back within the
        // 20 rounds.
        EXPECT_TRUE(stale.insert(window).second) << "handle reused";
        DestroyWindow(window);
    }
    // This is the greatest handle value and not necessarily the latest; any destroyed one serves
    // here.
    HWND last = *stale.rbegin();
    // Destroying it again fails; Windows names the error as an invalid handle
    // or, while the handle is freshly gone, as access denied.
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(last));
    EXPECT_NE(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
    EXPECT_FALSE(IsWindow(last));
    SetLastError(0);
    // The answer 0 could also come from a live window, so the error below is what shows that the
    // handle was rejected.
    EXPECT_EQ(0, SendMessageA(last, WM_USER, 0, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), GetLastError());
    EXPECT_EQ(nullptr, GetParent(last));
}

TEST_F(Destruction, ProcedureRefusingCreationLeavesNoWindow)
{
    struct Case {
        const char* name;
        WNDPROC procedure;
    } cases[] = {{"KorRefuseNcCreate", &refuseNcCreate}, {"KorRefuseCreate", &refuseCreate}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = c.procedure;
        windowClass.hInstance = GetModuleHandleA(0);
        windowClass.lpszClassName = c.name;
        ASSERT_NE(0, RegisterClassA(&windowClass));
        // Leaves the refused window as the only receiver of WM_NCCREATE, which the count of 1
        // below relies on.
        journal().clear();
        EXPECT_EQ(nullptr, create(WS_OVERLAPPEDWINDOW, 0, 0, c.name));
        std::vector<HWND> created = receivers(WM_NCCREATE);
        ASSERT_EQ(1u, created.size());
        // The handle was real while the procedure ran, and must be dead once creation has been
        // refused.
        EXPECT_FALSE(IsWindow(created[0]));
        UnregisterClassA(c.name, GetModuleHandleA(0));
    }
}

using Focus = WindowTest;

TEST_F(Focus, MovesWithKillAndSetFocusMessages)
{
    HWND top = create(WS_OVERLAPPEDWINDOW);
    HWND first = create(WS_CHILD, top);
    HWND second = create(WS_CHILD, top);
    // Focusing a window of an inactive top-level window activates that first;
    // starting from the top-level window leaves only the moves of the focus.
    SetFocus(top);
    ASSERT_EQ(top, GetFocus());
    journal().clear();

    // SetFocus answers the window that had the focus before, so each call also confirms the one
    // preceding it.
    EXPECT_EQ(top, SetFocus(first));
    EXPECT_EQ(first, SetFocus(second));
    EXPECT_EQ(second, GetFocus());
    EXPECT_EQ(second, SetFocus(0));
    EXPECT_EQ(nullptr, GetFocus());

    std::vector<wintest::Received> focusMessages;
    for (const wintest::Received& r : journal()) {
        // Other messages may arrive along with a change of focus and are left out of the
        // comparison.
        if (r.message == WM_SETFOCUS || r.message == WM_KILLFOCUS)
            focusMessages.push_back(r);
    }
    // The window losing the focus is told before the one gaining it, and wParam names the other
    // window of the pair. The move to no window ends the list with a lone WM_KILLFOCUS whose
    // wParam is 0.
    std::vector<wintest::Received> expected = {
        {top, WM_KILLFOCUS, reinterpret_cast<WPARAM>(first), 0},
        {first, WM_SETFOCUS, reinterpret_cast<WPARAM>(top), 0},
        {first, WM_KILLFOCUS, reinterpret_cast<WPARAM>(second), 0},
        {second, WM_SETFOCUS, reinterpret_cast<WPARAM>(first), 0},
        {second, WM_KILLFOCUS, 0, 0},
    };
    EXPECT_EQ(expected, focusMessages);
}

TEST_F(Focus, InvalidWindowLeavesTheFocusAndDestroyingItClearsIt)
{
    HWND top = create(WS_OVERLAPPEDWINDOW);
    HWND child = create(WS_CHILD, top);
    HWND stale = create(WS_OVERLAPPEDWINDOW);
    DestroyWindow(stale);
    SetFocus(child);

    SetLastError(0);
    // Null is also the answer when no window had the focus, so the error and the unchanged focus
    // are checked as well.
    EXPECT_EQ(nullptr, SetFocus(stale));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), GetLastError());
    EXPECT_EQ(child, GetFocus());

    // The child holding the focus is destroyed together with its parent, and no dead handle may
    // remain as the focus.
    DestroyWindow(top);
    EXPECT_EQ(nullptr, GetFocus());
}

TEST(LastError, IsPerThread)
{
    // Starting and joining a thread are system calls that may reset the last
    // error, so both threads set and read theirs while the other is running,
    // with nothing but atomics between.
    std::atomic<int> step(0);
    DWORD seenByOther = 0;
    std::thread other([&] {
        while (step.load() != 1) {
        }
        SetLastError(ERROR_INVALID_INDEX);
        seenByOther = GetLastError();
        step.store(2);
    });
    // This thread sets its value first and only then lets the other one go by moving step from 0
    // to 1. The other sets its own error and moves step to 2, so a shared error would overwrite
    // the 77 read below.
    SetLastError(77);
    step.store(1);
    while (step.load() != 2) {
    }
    // Read before the join, which may itself change the last error.
    DWORD seenHere = GetLastError();
    other.join();
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_INDEX), seenByOther);
    EXPECT_EQ(77u, seenHere);
}

// A window belongs to the thread that made it: only that thread destroys it,
// and its children are made there too (a parent on another thread would have
// to answer their creation messages). The registry of windows is one for all.
TEST_F(WindowTree, WindowsMadeOnManyThreadsAreDistinctAndValid)
{
    const int threads = 4;
    const int perThread = 100;
    std::vector<HWND> tops(threads);
    // Sized in full beforehand. Each thread writes only to its own slots, so the writes need no
    // lock and nothing is reallocated while the threads run.
    std::vector<std::vector<HWND>> made(threads, std::vector<HWND>(perThread));
    std::mutex lock;
    std::condition_variable changed;
    int ready = 0;
    // Guarded by lock, like ready; the workers wait for it before they destroy their windows.
    bool checked = false;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The index is captured by value because the loop goes on changing it; the rest is shared
        // by reference and outlives the threads, which are joined below.
        workers.emplace_back([&, t] {
            HWND top = CreateWindowExA(0, wintest::testClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 1, 1, 0, 0,
                                       GetModuleHandleA(0), 0);
            tops[t] = top;
            // Without a top window no children are made, and the null slots then fail the checks
            // below.
            for (int i = 0; top && i < perThread; ++i) {
                HWND window = CreateWindowExA(0, wintest::testClassName, "", WS_CHILD, 0, 0, 1, 1, top,
                                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(i)), 0, 0);
                made[t][i] = window;
                // Every second child is destroyed at once, so handles are given out and retired
                // while the other threads are creating theirs.
                if (i % 2)
                    DestroyWindow(window);
            }
            // Counting under the lock also makes the handles stored above visible to the thread
            // that reads ready under it.
            std::unique_lock<std::mutex> guard(lock);
            ++ready;
            changed.notify_all();
            // Keeps this thread, and with it its windows, alive while the main thread looks at
            // them.
            changed.wait(guard, [&] { return checked; });
            // Released before destroying, so the threads can tear down their windows side by side.
            guard.unlock();
            DestroyWindow(top);
        });
    }
    {
        std::unique_lock<std::mutex> guard(lock);
        // The time limit keeps a stuck worker from blocking this wait for ever. EXPECT is used
        // from here on because leaving the function with unjoined threads would end the program.
        EXPECT_TRUE(changed.wait_for(guard, std::chrono::seconds(60), [&] { return ready == threads; }));
    }
    // Every thread's windows are seen, and read, from this one.
    std::set<HWND> distinct;
    for (int t = 0; t < threads; ++t) {
        SCOPED_TRACE(t);
        EXPECT_NE(nullptr, tops[t]);
        EXPECT_TRUE(distinct.insert(tops[t]).second);
        for (int i = 0; i < perThread; ++i) {
            HWND window = made[t][i];
            EXPECT_NE(nullptr, window);
            // Dead handles are included too: 4 tops and 400 children make 404 handles, all
            // different.
            EXPECT_TRUE(distinct.insert(window).second);
            EXPECT_EQ(i % 2 == 0, IsWindow(window) != FALSE);
            if (i % 2 == 0) {
                EXPECT_EQ(tops[t], GetParent(window));
                EXPECT_EQ(i, GetWindowLongA(window, GWL_ID));
            }
        }
    }
    SetLastError(0);
    // The window is alive and the handle is valid; the call is refused only because another thread
    // made the window.
    EXPECT_FALSE(DestroyWindow(tops[0]));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
    EXPECT_TRUE(IsWindow(tops[0]));
    {
        std::lock_guard<std::mutex> guard(lock);
        // Set under the lock, so a worker cannot miss the change between testing the flag and
        // going to sleep.
        checked = true;
    }
    changed.notify_all();
    for (std::thread& worker : workers)
        worker.join();
    // After the join every handle is dead: the odd children since their creation, the even ones
    // along with their top window.
    for (HWND window : distinct)
        EXPECT_FALSE(IsWindow(window));
}
