/*
 * Registers a window class whose procedure appends each message to a process-wide journal before
 * default processing, and gives each test an empty journal to start with. Handles made through
 * create are kept by the fixture, so that TearDown can destroy what a test leaves; the journals
 * are cleared after that, since destroying a window journals messages too.
 */
#include "windowtest.hpp"

#include <mutex>

namespace wintest {

const char* const testClassName = "KorTestWindow";

std::vector<Received>& journal()
{
    static std::vector<Received> received;
    return received;
}

std::vector<ReceivedHelp>& helpJournal()
{
    static std::vector<ReceivedHelp> received;
    return received;
}

std::vector<HWND> receivers(UINT message)
{
    std::vector<HWND> windows;
    for (const Received& r : journal()) {
        if (r.message == message)
            windows.push_back(r.window);
    }
    return windows;
}

LRESULT CALLBACK journalingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    {
        // Windows of this class are made on several threads by one test.
        static std::mutex journalLock;
        std::lock_guard<std::mutex> guard(journalLock);
        journal().push_back(Received{window, message, wParam, lParam});
        if (message == WM_HELP && lParam)
            helpJournal().push_back(ReceivedHelp{window, *reinterpret_cast<const HELPINFO*>(lParam)});
    }
    // Called once the guard is released: default processing can send further messages to this
    // procedure on the same thread, which would lock the non-recursive mutex twice.
    return DefWindowProcA(window, message, wParam, lParam);
}

void WindowTest::SetUp()
{
    static ATOM registered = [] {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &journalingProc;
        windowClass.cbWndExtra = 12;
        windowClass.hInstance = GetModuleHandleA(0);
        windowClass.lpszClassName = testClassName;
        return RegisterClassA(&windowClass);
    }();
    ASSERT_NE(0, registered);
    journal().clear();
    helpJournal().clear();
}

void WindowTest::TearDown()
{
    SetFocus(0);
    // Newest first, so children go before their parents; IsWindow skips those a test destroyed
    // itself.
    for (auto it = fCreated.rbegin(); it != fCreated.rend(); ++it) {
        if (IsWindow(*it))
            DestroyWindow(*it);
    }
    journal().clear();
    helpJournal().clear();
}

HWND WindowTest::create(DWORD style, HWND parent, UINT id, LPCSTR className)
{
    HWND window = CreateWindowExA(0, className, "", style, 0, 0, 100, 100, parent,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleA(0), 0);
    if (window)
        fCreated.push_back(window);
    return window;
}

}  // namespace wintest
