// Window classes and windows: the tree of parents, owners and children, the
// window longs and extra bytes, context help ids and the focus.
#include "hostwin_private.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <vector>

using hostwin::fail;
using hostwin::StateGuard;

namespace {

// Window relations of GetWindow beyond the two the header names.
const UINT relationFirst = 0;
const UINT relationLast = 1;
const UINT relationNext = 2;
const UINT relationPrevious = 3;

// Shared between the class list and the windows made from it, so a window can still read its
// class's name, atom and bytes after the class is unregistered. The procedure is only a starting
// value: each window gets its own copy.
struct WindowClass {
    std::string name;
    ATOM atom;
    UINT style;
    WNDPROC procedure;
    int windowExtra;
    HINSTANCE instance;
    std::vector<BYTE> classBytes;
    bool system;
};

// Windows refer to each other by handle, not by pointer, and every use looks the handle up again.
// A window's parent field and its place in that parent's children list must change together. A
// top-level window has the desktop as parent and perhaps an owner; a child is created with no
// owner.
struct Window {
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC procedure;
    DWORD style;
    DWORD exStyle;
    UINT_PTR id;
    LONG_PTR userData;
    HINSTANCE instance;
    std::vector<BYTE> extraBytes;
    HWND parent;
    HWND owner;
    std::vector<HWND> children;  // top of the z-order first
    DWORD contextHelpId;
    bool destroying;
    std::thread::id thread;  // the creator, the only thread that may destroy it
};

// All the shared state of this code. Apart from the desktop handle, it is read and changed under
// the state lock, which the methods here expect their caller to hold.
struct WindowManager {
    std::vector<std::shared_ptr<WindowClass>> classes;
    std::map<HWND, Window> windows;
    HWND desktop;
    HWND focus = 0;
    UINT_PTR nextHandle = 0x20000;
    ATOM nextAtom = 0xC000;

    WindowManager()
    {
        // The dialog box class is the window manager's own; its atom is fixed.
        classes.push_back(std::make_shared<WindowClass>(
            WindowClass{"#32770", 0x8002, 0, &DefWindowProcA, 30, 0, {}, true}));
        // The desktop's class is not added to classes, so findClass does not see it; the desktop
        // window itself keeps it alive. It has no procedure.
        auto desktopClass = std::make_shared<WindowClass>(WindowClass{"#32769", 0x8001, 0, 0, 0, 0, {}, true});
        desktop = newHandle();
        Window& w = windows[desktop];
        w = Window{desktopClass, 0, WS_POPUP | WS_VISIBLE | 0x06000000L, 0, 0, 0, 0, {}, 0, 0, {}, 0, false, {}};
    }

    HWND newHandle()
    {
        // Never reused, so that a stale handle stays invalid.
        HWND h = reinterpret_cast<HWND>(nextHandle);
        // The desktop gets 0x20000, the next window 0x20004, and so on.
        nextHandle += 4;
        return h;
    }

    Window* find(HWND h)
    {
        auto it = windows.find(h);
        return it == windows.end() ? nullptr : &it->second;
    }

    // Takes a name or an atom in the low word of the pointer. A null name counts as atom 0, which
    // the classes set up here do not have.
    std::shared_ptr<WindowClass> findClass(LPCSTR name)
    {
        for (auto& c : classes) {
            if (IS_INTRESOURCE(name) ? c->atom == LOWORD(name) : hostwin::sameName(c->name, name))
                return c;
        }
        return nullptr;
    }

    // Climbs only while the window has WS_CHILD now, so a style changed through the window longs
    // counts. An unknown handle comes back unchanged.
    HWND topLevelOf(HWND h)
    {
        Window* w = find(h);
        while (w && (w->style & WS_CHILD) && find(w->parent)) {
            h = w->parent;
            w = find(h);
        }
        return h;
    }

    // A window is within itself. The climb follows parents, not owners, and ends past the desktop,
    // whose parent is 0.
    bool isWithin(HWND h, HWND ancestor)
    {
        for (Window* w = find(h); w; w = find(h)) {
            if (h == ancestor)
                return true;
            h = w->parent;
        }
        return false;
    }
};

WindowManager& manager()
{
    static WindowManager* theManager = new WindowManager;  // lives as long as any caller
    return *theManager;
}

// Returns a copy, because the callers send messages while they walk the list, and a handler may
// create or destroy children meanwhile.
std::vector<HWND> childrenOf(HWND h)
{
    StateGuard guard(hostwin::stateLock());
    Window* w = manager().find(h);
    return w ? w->children : std::vector<HWND>();
}

// One accessor for all window longs: width is the caller's size (LONG or
// LONG_PTR); a value of the other width is truncated or widened as Windows does.
bool accessLong(HWND h, int index, std::size_t width, LONG_PTR* previous, const LONG_PTR* replacement)
{
    StateGuard guard(hostwin::stateLock());
    Window* w = manager().find(h);
    if (!w)
        return fail(ERROR_INVALID_WINDOW_HANDLE, false);
    const bool narrow = width < sizeof(LONG_PTR);
    // Cuts to 32 bits and extends the sign: user data 0x100000005 reads as 5 through a LONG, and a
    // style of 0x80000000 as a negative number. Where LONG_PTR is no wider than LONG, values pass
    // unchanged.
    auto narrowed = [narrow](LONG_PTR v) { return narrow ? static_cast<LONG_PTR>(static_cast<LONG>(v)) : v; };
    switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        DWORD& field = index == GWL_STYLE ? w->style : w->exStyle;
        *previous = narrowed(static_cast<LONG_PTR>(field));
        if (replacement)
            field = static_cast<DWORD>(*replacement);
        return true;
    }
    case GWL_ID:
        *previous = narrowed(static_cast<LONG_PTR>(w->id));
        if (replacement)
            w->id = static_cast<UINT_PTR>(*replacement);
        return true;
    case GWL_USERDATA:
        *previous = narrowed(w->userData);
        if (replacement)
            w->userData = *replacement;
        return true;
    case GWLP_WNDPROC:
    case GWL_HINSTANCE: {
        // Pointers do not fit a LONG on a 64-bit system, which refuses them.
        if (narrow)
            return fail(ERROR_INVALID_INDEX, false);
        if (index == GWLP_WNDPROC) {
            *previous = reinterpret_cast<LONG_PTR>(w->procedure);
            if (replacement)
                w->procedure = reinterpret_cast<WNDPROC>(*replacement);
        } else {
            *previous = reinterpret_cast<LONG_PTR>(w->instance);
            if (replacement)
                w->instance = reinterpret_cast<HINSTANCE>(*replacement);
        }
        return true;
    }
    default:
        break;
    }
    // Any negative index without a case above ends here. The whole value must fit: with 30 extra
    // bytes the last valid index is 26 for a 4-byte value and 22 for an 8-byte one.
    if (index < 0 || static_cast<std::size_t>(index) + width > w->extraBytes.size())
        return fail(ERROR_INVALID_INDEX, false);
    // Extra bytes are little-endian, as on x86.
    BYTE* bytes = &w->extraBytes[static_cast<std::size_t>(index)];
    // Built byte by byte, so index need not be a multiple of the width and the host's own byte
    // order does not matter.
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    *previous = narrowed(static_cast<LONG_PTR>(value));
    if (replacement) {
        std::uint64_t v = static_cast<std::uint64_t>(*replacement);
        for (std::size_t i = 0; i < width; ++i)
            bytes[i] = static_cast<BYTE>(v >> (8 * i));
    }
    return true;
}

// WM_DESTROY goes from the top down, so a window hears of it while its children still exist. The
// children are listed only after its handler returns, which leaves out those the handler destroyed
// itself.
void sendDestroy(HWND h)
{
    SendMessageA(h, WM_DESTROY, 0, 0);
    for (HWND child : childrenOf(h))
        sendDestroy(child);
}

// The second pass runs from the bottom up: children get WM_NCDESTROY and leave the map before
// their parent does.
void finishDestroy(HWND h)
{
    for (HWND child : childrenOf(h))
        finishDestroy(child);
    // The caller's list is a copy, and a handler may have destroyed this window since it was made.
    if (!IsWindow(h))
        return;
    SendMessageA(h, WM_NCDESTROY, 0, 0);
    // Locked only after the message, so the handler runs without this guard; the window is then
    // looked up afresh, as the handler may have removed it.
    StateGuard guard(hostwin::stateLock());
    WindowManager& m = manager();
    Window* w = m.find(h);
    if (!w)
        return;
    if (Window* parent = m.find(w->parent))
        parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), h), parent->children.end());
    // DestroyWindow has already taken the owned windows it could. One made by another thread
    // refuses and lives on, so it must not keep a dead owner.
    for (auto& entry : m.windows) {
        if (entry.second.owner == h)
            entry.second.owner = 0;
    }
    // DestroyWindow cleared the focus earlier, but a handler may have set it here again since.
    if (m.focus == h)
        m.focus = 0;
    m.windows.erase(h);
}

}  // namespace

namespace hostwin {

// SendMessageA's view of a window: whether it exists and its procedure now.
bool windowProcedure(HWND h, WNDPROC* procedure)
{
    StateGuard guard(stateLock());
    Window* w = manager().find(h);
    if (!w)
        return false;
    *procedure = w->procedure;
    return true;
}

}  // namespace hostwin

extern "C" {

// Copies what it needs from the caller's structure. The name must be a real string, not an atom,
// and the extra sizes must not be negative because they become vector lengths.
ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass)
{
    if (!lpWndClass || !lpWndClass->lpszClassName || IS_INTRESOURCE(lpWndClass->lpszClassName) ||
        lpWndClass->cbWndExtra < 0 || lpWndClass->cbClsExtra < 0)
        return fail(ERROR_INVALID_PARAMETER, ATOM(0));
    StateGuard guard(hostwin::stateLock());
    WindowManager& m = manager();
    if (m.findClass(lpWndClass->lpszClassName))
        return fail(ERROR_CLASS_ALREADY_EXISTS, ATOM(0));
    // Atoms count up from 0xC000 and are not given back when a class is unregistered.
    ATOM atom = m.nextAtom++;
    m.classes.push_back(std::make_shared<WindowClass>(WindowClass{
        lpWndClass->lpszClassName, atom, lpWndClass->style, lpWndClass->lpfnWndProc, lpWndClass->cbWndExtra,
        lpWndClass->hInstance, std::vector<BYTE>(static_cast<std::size_t>(lpWndClass->cbClsExtra)), false}));
    return atom;
}

// Accepts a name or an atom and ignores the instance. Existing windows do not prevent removal;
// they keep the class through their shared pointer, while new ones can no longer be made from it.
BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE)
{
    StateGuard guard(hostwin::stateLock());
    WindowManager& m = manager();
    auto c = m.findClass(lpClassName);
    if (!c || c->system)
        return fail(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
    m.classes.erase(std::find(m.classes.begin(), m.classes.end(), c));
    return TRUE;
}

int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    StateGuard guard(hostwin::stateLock());
    Window* w = manager().find(hWnd);
    if (!w)
        return fail(ERROR_INVALID_WINDOW_HANDLE, 0);
    if (!lpClassName || nMaxCount <= 0)
        return fail(ERROR_INSUFFICIENT_BUFFER, 0);
    const std::string& name = w->windowClass->name;
    // One place is kept for the terminator: a count of 4 turns "Button" into "But" and returns 3,
    // and a count of 1 gives an empty string and 0.
    std::size_t length = std::min(name.size(), static_cast<std::size_t>(nMaxCount - 1));
    std::memcpy(lpClassName, name.data(), length);
    lpClassName[length] = '\0';
    return static_cast<int>(length);
}

DWORD WINAPI GetClassLongA(HWND hWnd, int nIndex)
{
    StateGuard guard(hostwin::stateLock());
    Window* w = manager().find(hWnd);
    if (!w)
        return fail(ERROR_INVALID_WINDOW_HANDLE, DWORD(0));
    if (nIndex == GCW_ATOM)
        return w->windowClass->atom;
    const std::vector<BYTE>& bytes = w->windowClass->classBytes;
    // Four bytes must fit: a class with 8 extra bytes accepts indexes 0 to 4.
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) + 4 > bytes.size())
        return fail(ERROR_INVALID_INDEX, DWORD(0));
    DWORD value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<DWORD>(bytes[static_cast<std::size_t>(nIndex + i)]) << (8 * i);
    return value;
}

// Enters the window in the tree under the lock, then releases it and sends the creation messages,
// so handlers already find a valid handle and may call back into these functions. Position, size
// and title are not stored; they only reach the handlers through the CREATESTRUCTA.
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam)
{
    HWND h;
    {
        StateGuard guard(hostwin::stateLock());
        WindowManager& m = manager();
        auto windowClass = m.findClass(lpClassName);
        if (!windowClass)
            return fail(ERROR_CLASS_DOES_NOT_EXIST, HWND(0));
        HWND parent = m.desktop;
        HWND owner = 0;
        if (dwStyle & WS_CHILD) {
            if (!hWndParent)
                return fail(ERROR_TLW_WITH_WSCHILD, HWND(0));
            if (!m.find(hWndParent))
                return fail(ERROR_INVALID_WINDOW_HANDLE, HWND(0));
            parent = hWndParent;
        } else if (hWndParent && hWndParent != m.desktop) {
            // A top-level window is owned by the top-level ancestor of the window named.
            if (!m.find(hWndParent))
                return fail(ERROR_INVALID_WINDOW_HANDLE, HWND(0));
            // A popup created with a dialog's button as its parent is owned by the dialog, not the
            // button.
            owner = m.topLevelOf(hWndParent);
        }
        // A top-level window always clips its siblings, and an overlapped one
        // always has a caption; a dialog frame or sizing border has an edge.
        if (!(dwStyle & WS_CHILD)) {
            dwStyle |= WS_CLIPSIBLINGS;
            if (!(dwStyle & WS_POPUP))
                dwStyle |= WS_CAPTION;
        }
        // Must follow the step above, since WS_CAPTION includes WS_DLGFRAME: a top-level window
        // asked for with style 0 gains a caption there and so the edge here.
        if ((dwStyle & (WS_DLGFRAME | WS_THICKFRAME)) || (dwExStyle & WS_EX_DLGMODALFRAME))
            dwExStyle |= WS_EX_WINDOWEDGE;
        h = m.newHandle();
        m.windows[h] = Window{windowClass,
                              windowClass->procedure,
                              dwStyle,
                              dwExStyle,
                              reinterpret_cast<UINT_PTR>(hMenu),
                              0,
                              hInstance,
                              std::vector<BYTE>(static_cast<std::size_t>(windowClass->windowExtra)),
                              parent,
                              owner,
                              {},
                              0,
                              false,
                              std::this_thread::get_id()};
        // A new top-level window goes on top; a new child goes below its
        // siblings, so that the first child made is the first in tab order.
        std::vector<HWND>& siblings = m.find(parent)->children;
        // Windows made in the order A, B, C stand as C, B, A under the desktop and as A, B, C
        // under any other parent.
        siblings.insert(parent == m.desktop ? siblings.begin() : siblings.end(), h);
    }
    // Handlers see the adjusted styles but the parent as the caller named it, not the owner worked
    // out from it. The structure lives on this stack, so its address is good only during the two
    // messages.
    CREATESTRUCTA create = {lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, Y, X,
                            static_cast<LONG>(dwStyle), lpWindowName, lpClassName, dwExStyle};
    LPARAM createParam = reinterpret_cast<LPARAM>(&create);
    // A zero from WM_NCCREATE stops creation before WM_CREATE is sent; after that only -1 does.
    // Either way the window goes through the full DestroyWindow.
    if (!SendMessageA(h, WM_NCCREATE, 0, createParam) || SendMessageA(h, WM_CREATE, 0, createParam) == -1) {
        DestroyWindow(h);
        return 0;
    }
    // A handler may have destroyed the window and still reported success.
    return IsWindow(h) ? h : 0;
}

// Works in a fixed order: mark the window, destroy those it owns, take the focus away, send
// WM_DESTROY down the tree, then send WM_NCDESTROY and remove windows from the bottom up. The lock
// is held only between these steps' messages, never by this function while one is sent.
BOOL WINAPI DestroyWindow(HWND hWnd)
{
    std::vector<HWND> owned;
    HWND lostFocus = 0;
    {
        StateGuard guard(hostwin::stateLock());
        WindowManager& m = manager();
        Window* w = m.find(hWnd);
        if (!w)
            return fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
        if (hWnd == m.desktop || w->thread != std::this_thread::get_id())
            return fail(ERROR_ACCESS_DENIED, FALSE);
        // A handler that destroys its window again during destruction gets success, and the outer
        // call finishes the work. Without this the two would recurse.
        if (w->destroying)
            return TRUE;
        w->destroying = true;
        // Only collected here, because destroying a window erases it from the map being walked.
        for (auto& entry : m.windows) {
            if (entry.second.owner == hWnd && !entry.second.destroying)
                owned.push_back(entry.first);
        }
    }
    for (HWND window : owned)
        DestroyWindow(window);
    {
        StateGuard guard(hostwin::stateLock());
        WindowManager& m = manager();
        // Checked after the owned windows are gone, as their handlers may have moved the focus. A
        // focused child counts too, and the focus is already 0 when its WM_KILLFOCUS arrives.
        if (m.focus && m.isWithin(m.focus, hWnd)) {
            lostFocus = m.focus;
            m.focus = 0;
        }
    }
    if (lostFocus)
        SendMessageA(lostFocus, WM_KILLFOCUS, 0, 0);
    sendDestroy(hWnd);
    finishDestroy(hWnd);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd)
{
    StateGuard guard(hostwin::stateLock());
    return manager().find(hWnd) != nullptr;
}

// The answer follows the current style: a child gives its parent, a popup its owner, and an
// overlapped window 0 even if it has an owner.
HWND WINAPI GetParent(HWND hWnd)
{
    StateGuard guard(hostwin::stateLock());
    Window* w = manager().find(hWnd);
    if (!w)
        return fail(ERROR_INVALID_WINDOW_HANDLE, HWND(0));
    if (w->style & WS_CHILD)
        return w->parent;
    return (w->style & WS_POPUP) ? w->owner : 0;
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd)
{
    StateGuard guard(hostwin::stateLock());
    WindowManager& m = manager();
    Window* w = m.find(hWnd);
    if (!w)
        return fail(ERROR_INVALID_WINDOW_HANDLE, HWND(0));
    if (uCmd == GW_OWNER)
        return (w->style & WS_CHILD) ? 0 : w->owner;
    if (uCmd == GW_CHILD)
        return w->children.empty() ? 0 : w->children.front();
    if (uCmd > relationPrevious)
        return fail(ERROR_INVALID_PARAMETER, HWND(0));
    // Top-level windows are the desktop's children, so they have siblings like any others; only
    // the desktop itself has no parent and gets 0.
    Window* parent = m.find(w->parent);
    if (!parent)
        return 0;
    const std::vector<HWND>& siblings = parent->children;
    // Among A, B, C, window B is at 1, so next is C and previous is A; A has no previous and C no
    // next, which gives 0.
    std::size_t at = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), hWnd) - siblings.begin());
    switch (uCmd) {
    case relationFirst:
        return siblings.front();
    case relationLast:
        return siblings.back();
    case relationNext:
        return at + 1 < siblings.size() ? siblings[at + 1] : 0;
    default:
        return at > 0 ? siblings[at - 1] : 0;
    }
}

HWND WINAPI GetDesktopWindow(void)
{
    // Made with the manager and never changed: no lock to read it.
    return manager().desktop;
}

// Zero is returned on failure but may also be the stored value.
LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex)
{
    LONG_PTR value = 0;
    return accessLong(hWnd, nIndex, sizeof(LONG), &value, nullptr) ? static_cast<LONG>(value) : 0;
}

LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong)
{
    LONG_PTR value = 0;
    // Widening keeps the sign, so -1 stored as user data sets every bit of the LONG_PTR.
    LONG_PTR replacement = dwNewLong;
    return accessLong(hWnd, nIndex, sizeof(LONG), &value, &replacement) ? static_cast<LONG>(value) : 0;
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex)
{
    LONG_PTR value = 0;
    return accessLong(hWnd, nIndex, sizeof(LONG_PTR), &value, nullptr) ? value : 0;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    LONG_PTR value = 0;
    return accessLong(hWnd, nIndex, sizeof(LONG_PTR), &value, &dwNewLong) ? value : 0;
}

BOOL WINAPI SetWindowContextHelpId(HWND hWnd, DWORD dwContextHelpId)
{
    StateGuard guard(hostwin::stateLock());
    WindowManager& m = manager();
    Window* w = m.find(hWnd);
    if (!w)
        return fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    // Windows keeps none on the desktop window, and says nothing of why.
    if (hWnd == m.desktop)
        return FALSE;
    w->contextHelpId = dwContextHelpId;
    return TRUE;
}

// Gives the window's own id only, without asking its parents; 0 is what a window starts with.
DWORD WINAPI GetWindowContextHelpId(HWND hWnd)
{
    StateGuard guard(hostwin::stateLock());
    Window* w = manager().find(hWnd);
    if (!w)
        return fail(ERROR_INVALID_WINDOW_HANDLE, DWORD(0));
    return w->contextHelpId;
}

// There is one focus for the whole process, not one per thread.
HWND WINAPI GetFocus(void)
{
    StateGuard guard(hostwin::stateLock());
    return manager().focus;
}

// Changes the focus under the lock and sends the messages after it, so a WM_KILLFOCUS handler that
// calls GetFocus already sees the new window. A null handle just takes the focus away.
HWND WINAPI SetFocus(HWND hWnd)
{
    HWND previous;
    {
        StateGuard guard(hostwin::stateLock());
        WindowManager& m = manager();
        if (hWnd && !m.find(hWnd))
            return fail(ERROR_INVALID_WINDOW_HANDLE, HWND(0));
        previous = m.focus;
        // Setting the focus where it already is sends no messages.
        if (previous == hWnd)
            return previous;
        m.focus = hWnd;
    }
    if (previous)
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    if (hWnd)
        SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

}  // extern "C"
