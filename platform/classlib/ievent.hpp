// Events: a window message with its two parameters and its result, each one
// pointer-sized word.
#ifndef KOR_IEVENT_HPP
#define KOR_IEVENT_HPP

#include "icldefs.hpp"
#include "ihandle.hpp"

#include <cstdint>

class IWindow;

// Holds a single word and no record of the type it came from, so the reader has to pick the
// accessor that matches what the sender stored.
class ICL_API IEventData {
public:
    IEventData() : fWord(0) {}
    // Widening through the signed type keeps the sign: -1 fills the whole word with ones, and
    // asLong gives -1 back.
    IEventData(int value) : fWord(static_cast<std::uintptr_t>(static_cast<std::intptr_t>(value))) {}
    IEventData(unsigned int value) : fWord(value) {}
    IEventData(long value) : fWord(static_cast<std::uintptr_t>(static_cast<std::intptr_t>(value))) {}
    IEventData(unsigned long value) : fWord(static_cast<std::uintptr_t>(value)) {}
    IEventData(unsigned long long value) : fWord(static_cast<std::uintptr_t>(value)) {}
    IEventData(const void* pointer) : fWord(reinterpret_cast<std::uintptr_t>(pointer)) {}
    // Packs two 16-bit halves: low 0x8012 and high 1 give 0x18012, which number1 and number2 take
    // apart again. The high half is widened before the shift, since as a plain int a value from
    // 0x8000 up would not fit.
    IEventData(unsigned short low, unsigned short high)
        : fWord(static_cast<std::uintptr_t>(low) | (static_cast<std::uintptr_t>(high) << 16))
    {
    }

    std::uintptr_t asWord() const { return fWord; }
    // Where long is 32 bits, as on Windows, this drops the upper half of a 64-bit word; read
    // addresses with asPointer or asWord.
    unsigned long asUnsignedLong() const { return static_cast<unsigned long>(fWord); }
    long asLong() const { return static_cast<long>(fWord); }
    void* asPointer() const { return reinterpret_cast<void*>(fWord); }
    unsigned short number1() const { return static_cast<unsigned short>(fWord & 0xFFFF); }
    unsigned short number2() const { return static_cast<unsigned short>((fWord >> 16) & 0xFFFF); }

private:
    std::uintptr_t fWord;
};

// The result of an event, one word.
class ICL_API IEventReply : public IEventData {
public:
    IEventReply() {}
    // Lets event data stand in for a reply. A bare number needs an explicit IEventReply or
    // IEventData around it, because C++ chains no two user-defined conversions.
    IEventReply(const IEventData& data) : IEventData(data) {}
};

class ICL_API IEvent {
public:
    IEvent(IWindow* window, unsigned long eventId, const IEventData& parameter1, const IEventData& parameter2);
    IEvent(const IWindowHandle& handle, unsigned long eventId, const IEventData& parameter1,
           const IEventData& parameter2);

    unsigned long eventId() const { return fEventId; }
    IEventData parameter1() const { return fParameter1; }
    IEventData parameter2() const { return fParameter2; }
    // The window whose dispatch delivers the event.
    IWindow* window() const { return fWindow; }
    IWindowHandle handle() const { return fHandle; }

    IEvent& setResult(const IEventReply& result);
    IEventReply result() const { return fResult; }

private:
    IWindow* fWindow;
    IWindowHandle fHandle;
    unsigned long fEventId;
    IEventData fParameter1;
    IEventData fParameter2;
    // Stays zero until setResult is called.
    IEventReply fResult;
};

#endif
