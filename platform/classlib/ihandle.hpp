// Typed handles of the window system's objects.
#ifndef KOR_IHANDLE_HPP
#define KOR_IHANDLE_HPP

#include "win32/winapi.hpp"

// A plain value wrapper: copies share the same system object, and destroying one closes nothing.
template <class Value>
class IHandleOf {
public:
    IHandleOf(Value value = 0) : fValue(value) {}
    // Lets a typed handle go straight into system calls that take the raw one.
    operator Value() const { return fValue; }
    // Tests for non-zero only; a handle whose object was destroyed still passes.
    bool isValid() const { return fValue != 0; }
    UINT_PTR asUnsigned() const { return reinterpret_cast<UINT_PTR>(fValue); }
    bool operator==(const IHandleOf& other) const { return fValue == other.fValue; }
    bool operator!=(const IHandleOf& other) const { return fValue != other.fValue; }

private:
    Value fValue;
};

class IWindowHandle : public IHandleOf<HWND> {
public:
    IWindowHandle(HWND value = 0) : IHandleOf<HWND>(value) {}
};

class IMenuHandle : public IHandleOf<HMENU> {
public:
    IMenuHandle(HMENU value = 0) : IHandleOf<HMENU>(value) {}
};

class IModuleHandle : public IHandleOf<HMODULE> {
public:
    IModuleHandle(HMODULE value = 0) : IHandleOf<HMODULE>(value) {}
};

#endif
