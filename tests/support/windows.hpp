// Windows, handlers and checks that many tests share.
#ifndef KORTEST_WINDOWS_HPP
#define KORTEST_WINDOWS_HPP

#include "helprequest.hpp"

#include "classlib/iexcept.hpp"
#include "classlib/iframe.hpp"
#include "classlib/ihandler.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kortest {

// What a frame answers to the help-window query: the help window serving it.
inline void* helpWindowAnswer(const IWindow& frame)
{
    return frame.sendEvent(helpWindowQuery, IEventData(0UL), IEventData(0UL)).asPointer();
}

// Records the ids of the events it sees and takes none of them.
class RecordingHandler : public IHandler {
public:
    std::vector<unsigned long> seen;

protected:
    Boolean dispatchHandlerEvent(IEvent& event) override
    {
        seen.push_back(event.eventId());
        return false;
    }
};

// A window of a plain class, or of any class named, for which the class
// library has no window object unless a test gives it one.
class RawWindow {
public:
    RawWindow(HWND parentOrOwner, DWORD style, unsigned id = 0, const char* className = plainClassName())
    {
        HMENU childId = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : 0;
        fHandle = CreateWindowExA(0, className, "", style, 0, 0, 10, 10, parentOrOwner, childId,
                                  GetModuleHandleA(0), 0);
        EXPECT_NE(fHandle, nullptr) << "CreateWindowExA failed: " << GetLastError();
    }
    ~RawWindow()
    {
        if (fHandle && IsWindow(fHandle))
            DestroyWindow(fHandle);
    }
    HWND handle() const { return fHandle; }
    operator HWND() const { return fHandle; }

    static const char* plainClassName()
    {
        static const char* name = [] {
            WNDCLASSA plain = {};
            plain.lpfnWndProc = &DefWindowProcA;
            plain.cbWndExtra = 16;
            plain.hInstance = GetModuleHandleA(0);
            plain.lpszClassName = "KorTestPlainWindow";
            RegisterClassA(&plain);
            return "KorTestPlainWindow";
        }();
        return name;
    }
    static const char* dialogClassName() { return "#32770"; }

private:
    RawWindow(const RawWindow&) = delete;
    RawWindow& operator=(const RawWindow&) = delete;
    HWND fHandle;
};

// Answers an event with a fixed reply, and records what it saw.
class AnsweringHandler : public IHandler {
public:
    AnsweringHandler(unsigned long eventId, std::uintptr_t reply) : reply(reply), fEventId(eventId) {}
    std::uintptr_t reply;
    std::vector<std::pair<unsigned long, unsigned long>> parameters;

protected:
    Boolean dispatchHandlerEvent(IEvent& event) override
    {
        if (event.eventId() != fEventId)
            return false;
        parameters.emplace_back(event.parameter1().asUnsignedLong(), event.parameter2().asUnsignedLong());
        event.setResult(IEventData(static_cast<unsigned long>(reply)));
        return true;
    }

private:
    unsigned long fEventId;
};

// Answers an event with a fixed reply after doing what a test asks of it,
// such as deleting the help window or the window that the event came to.
class ActingHandler : public IHandler {
public:
    ActingHandler(unsigned long eventId, std::uintptr_t reply, std::function<void()> action)
        : fEventId(eventId), fReply(reply), fAction(std::move(action))
    {
    }
    bool acted = false;

protected:
    Boolean dispatchHandlerEvent(IEvent& event) override
    {
        if (event.eventId() != fEventId || acted)
            return false;
        acted = true;
        event.setResult(IEventData(static_cast<unsigned long>(fReply)));
        fAction();  // the event's window may be gone from here on
        return true;
    }

private:
    unsigned long fEventId;
    std::uintptr_t fReply;
    std::function<void()> fAction;
};

inline void expectFailure(const IException& error, const std::string& testText, const char* file,
                          const char* function, unsigned long line)
{
    EXPECT_NE(std::string(error.text()).find(testText), std::string::npos) << error.text();
    EXPECT_EQ(error.errorId(), 1UL);
    ASSERT_EQ(error.locationCount(), 1UL);
    EXPECT_STREQ(error.locationAtIndex(0)->fileName(), file);
    EXPECT_STREQ(error.locationAtIndex(0)->functionName(), function);
    EXPECT_EQ(error.locationAtIndex(0)->lineNumber(), line);
}

}  // namespace kortest

#endif
