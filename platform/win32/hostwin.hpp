// Host stand-in for the subset of the Windows API that the class library and
// the product call. Names, constants and record layouts follow Windows; the
// behaviour follows Windows wherever the callers rely on it.
#ifndef KOR_HOSTWIN_HPP
#define KOR_HOSTWIN_HPP

#include <cstdint>

#if defined(__GNUC__)
// Keeps the functions visible outside their shared object even when the build hides symbols by
// default.
#define HOSTWIN_API __attribute__((visibility("default")))
#else
#define HOSTWIN_API
#endif

#define WINAPI
#define CALLBACK

// Declares a Win32-style ANSI interface for a host that is not Windows: fixed-width base types,
// opaque handles, records, constants and C-linkage functions. Callers get a handle from a creating
// or finding function and pass it back to the others; they never look inside it. The menu, module
// and message services report failure through the return value, in many cases with a reason that
// GetLastError gives on the same thread. Records that carry cbSize must have it set before the
// call that reads them.
typedef int BOOL;
typedef unsigned char BYTE;
typedef std::uint16_t WORD;
// Exactly 32 bits, as on Windows. An unsigned long would be 64 bits wide on common 64-bit hosts
// and change the record layouts.
typedef std::uint32_t DWORD;
typedef std::int32_t LONG;
typedef unsigned int UINT;
// Wide enough for a pointer, unlike LONG. LPARAM and LRESULT build on it because messages carry
// record addresses, as WM_HELP does.
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef WORD ATOM;
typedef char CHAR;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* LPVOID;
typedef void* HANDLE;
typedef void* HGLOBAL;

// Gives each kind of handle its own struct type, so the compiler refuses an HMENU where an HWND is
// due. The pointers are mere tokens: menu handles, for example, are cast from a counter and must
// not be dereferenced.
#define KOR_DECLARE_HANDLE(name) \
    struct name##__ { int unused; }; \
    typedef struct name##__* name
KOR_DECLARE_HANDLE(HWND);
KOR_DECLARE_HANDLE(HMENU);
KOR_DECLARE_HANDLE(HINSTANCE);
KOR_DECLARE_HANDLE(HRSRC);
KOR_DECLARE_HANDLE(HICON);
KOR_DECLARE_HANDLE(HBRUSH);
KOR_DECLARE_HANDLE(HBITMAP);
#undef KOR_DECLARE_HANDLE
typedef HICON HCURSOR;
// The same type as HINSTANCE, so the two mix without a cast.
typedef HINSTANCE HMODULE;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

typedef LRESULT (CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct POINT {
    LONG x;
    LONG y;
};

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// The creation record that WM_NCCREATE and WM_CREATE carry.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Height comes before width and y before x, the reverse of the CreateWindowExA arguments.
    // Positional initialisers must follow this order.
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCTA* LPCREATESTRUCTA;

// The help information record of WM_HELP.
struct HELPINFO {
    // DefWindowProcA sets this to the full record size in the copy that it passes to the parent.
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
};
typedef HELPINFO* LPHELPINFO;

struct MENUITEMINFOA {
    UINT cbSize;
    // Selects the members a call reads or writes: MIIM_ID for wID, MIIM_DATA for dwItemData,
    // MIIM_SUBMENU for hSubMenu, MIIM_STATE for fState.
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPSTR dwTypeData;
    UINT cch;
    // Must stay last: menus.cpp takes its offset as the size of the shorter record that it also
    // accepts.
    HBITMAP hbmpItem;
};
typedef MENUITEMINFOA* LPMENUITEMINFOA;
typedef const MENUITEMINFOA* LPCMENUITEMINFOA;

// Keeps only the low 16 bits: 0x12345 becomes 0x2345.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
// True for pointer values up to 0xFFFF, which includes null; code that must tell null from an id
// checks for null first.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define MAKEINTATOM(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
// Takes bits 16 to 31 and drops anything above them, so 0x12345678 gives 0x1234 on 64-bit hosts
// too.
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
// MAKELONG(1, 2) is 0x00020001. The high half is widened to DWORD before the shift, since a WORD
// would be promoted to int and a value such as 0xFFFF would overflow it.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))

// Window styles.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CLIPSIBLINGS 0x04000000L
// Contains the WS_DLGFRAME bit, so a test for a caption must compare both bits: (style &
// WS_CAPTION) == WS_CAPTION.
#define WS_CAPTION 0x00C00000L
#define WS_DLGFRAME 0x00400000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
// Adds up to 0x00CF0000.
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_WINDOWEDGE 0x00000100L
// The cast makes this the smallest int, so it can be told from any ordinary coordinate.
#define CW_USEDEFAULT ((int)0x80000000)

// Window longs and class longs.
#define GWL_WNDPROC (-4)
// The same index as GWL_WNDPROC. The value is a pointer, so on 64-bit hosts it needs the LongPtr
// functions; the Long ones carry only 32 bits.
#define GWLP_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_ID (-12)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWLP_USERDATA (-21)
#define GCW_ATOM (-32)

// GetWindow relations.
#define GW_OWNER 4
#define GW_CHILD 5

// Messages.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_HELP 0x0053
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_COMMAND 0x0111
#define WM_USER 0x0400

#define HELPINFO_WINDOW 0x0001
#define HELPINFO_MENUITEM 0x0002

// Menus.
#define MF_STRING 0x00000000L
#define MF_BYCOMMAND 0x00000000L
// With this flag the id argument of AppendMenuA is a submenu handle.
#define MF_POPUP 0x00000010L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_DATA 0x00000020

// Reasons of a library's entry.
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
// Makes the name argument an address instead of a string.
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004

// Errors.
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_MENU_HANDLE 1401L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_INVALID_INDEX 1413L
#define ERROR_MENU_ITEM_NOT_FOUND 1456L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
// FindResourceA tells the two apart: this one when the module has no resource of the type at all,
// the next when it has the type but not the name.
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L

extern "C" {

// Errors.
HOSTWIN_API DWORD WINAPI GetLastError(void);
HOSTWIN_API void WINAPI SetLastError(DWORD dwErrCode);

// Classes and windows.
HOSTWIN_API ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass);
HOSTWIN_API BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
HOSTWIN_API int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);
HOSTWIN_API DWORD WINAPI GetClassLongA(HWND hWnd, int nIndex);
HOSTWIN_API HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                                        int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                        HINSTANCE hInstance, LPVOID lpParam);
HOSTWIN_API BOOL WINAPI DestroyWindow(HWND hWnd);
HOSTWIN_API BOOL WINAPI IsWindow(HWND hWnd);
HOSTWIN_API HWND WINAPI GetParent(HWND hWnd);
HOSTWIN_API HWND WINAPI GetWindow(HWND hWnd, UINT uCmd);
HOSTWIN_API HWND WINAPI GetDesktopWindow(void);
HOSTWIN_API LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex);
HOSTWIN_API LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
HOSTWIN_API LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex);
HOSTWIN_API LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
HOSTWIN_API BOOL WINAPI SetWindowContextHelpId(HWND hWnd, DWORD dwContextHelpId);
HOSTWIN_API DWORD WINAPI GetWindowContextHelpId(HWND hWnd);
HOSTWIN_API HWND WINAPI GetFocus(void);
HOSTWIN_API HWND WINAPI SetFocus(HWND hWnd);

// Messages.
HOSTWIN_API LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
HOSTWIN_API LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
HOSTWIN_API LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// Menus.
HOSTWIN_API HMENU WINAPI CreateMenu(void);
HOSTWIN_API HMENU WINAPI CreatePopupMenu(void);
HOSTWIN_API BOOL WINAPI AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
HOSTWIN_API BOOL WINAPI DestroyMenu(HMENU hMenu);
HOSTWIN_API BOOL WINAPI IsMenu(HMENU hMenu);
// The item argument is a zero-based position when fByPosition is set, and otherwise an id that is
// also sought in submenus.
HOSTWIN_API BOOL WINAPI GetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOA lpmii);
HOSTWIN_API BOOL WINAPI SetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFOA lpmii);

// Modules and resources.
HOSTWIN_API HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);
// With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, the module of the shared
// object that holds the address; its file name is the object's path in the
// form that Wine gives host paths ("Z:" and backslashes).
HOSTWIN_API BOOL WINAPI GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule);
// Returns the length without the terminator, or nSize itself when the name had to be cut.
HOSTWIN_API DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
HOSTWIN_API HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName);
HOSTWIN_API BOOL WINAPI FreeLibrary(HMODULE hLibModule);
HOSTWIN_API HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
// Gives the address of the module's own bytes. There is nothing to free, and the address holds
// only while the module stays loaded.
HOSTWIN_API HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo);
HOSTWIN_API LPVOID WINAPI LockResource(HGLOBAL hResData);
HOSTWIN_API DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo);

// Characters of the ANSI code page (1252 unless a host control sets another).
HOSTWIN_API UINT WINAPI GetACP(void);
HOSTWIN_API BOOL WINAPI IsDBCSLeadByte(BYTE TestChar);
// Returns a pointer into the same string, and stays put at the terminator.
HOSTWIN_API LPSTR WINAPI CharNextA(LPCSTR lpsz);

}  // extern "C"

#endif
