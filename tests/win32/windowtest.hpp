// A test window class that journals the messages its windows receive, and a
// fixture that destroys whatever windows a test leaves behind.
#ifndef KOR_TESTS_WIN32_WINDOWTEST_HPP
#define KOR_TESTS_WIN32_WINDOWTEST_HPP

#include "win32/winapi.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace wintest {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;

    bool operator==(const Received& other) const
    {
        return window == other.window && message == other.message && wParam == other.wParam &&
               lParam == other.lParam;
    }
};

// What the test class's windows received, oldest first.
std::vector<Received>& journal();
// The same, keeping only the given message.
std::vector<HWND> receivers(UINT message);

// The help records that the test class's windows received with WM_HELP,
// copied on arrival: a record passed up may live only as long as the send.
struct ReceivedHelp {
    HWND window;
    HELPINFO info;
};
std::vector<ReceivedHelp>& helpJournal();

// The test class: 12 extra bytes, procedure journals then defers to DefWindowProcA.
extern const char* const testClassName;
LRESULT CALLBACK journalingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND create(DWORD style, HWND parent = 0, UINT id = 0, LPCSTR className = testClassName);

private:
    std::vector<HWND> fCreated;
};

}  // namespace wintest

#endif
