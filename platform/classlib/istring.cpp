/*
 * Implements a text value whose copies share one std::string through a shared_ptr. The public
 * constructors that take a value build a std::string and delegate to the private constructor that
 * moves it into a new buffer, while the default constructor shares one common empty buffer. The
 * use count decides whether operator+= may write in place or must build a new text first.
 */
#include "istring.hpp"

#include <cstring>

namespace {
const std::shared_ptr<std::string>& emptyBuffer()
{
    // This static pointer holds a use of its own, so a default-made string sees a count of at
    // least 2 and operator+= does not write into the common buffer.
    static const std::shared_ptr<std::string>* empty = new std::shared_ptr<std::string>(new std::string);
    return *empty;
}
}  // namespace

IString::IString() : fBuffer(emptyBuffer()) {}
IString::IString(std::string&& text) : fBuffer(std::make_shared<std::string>(std::move(text))) {}
IString::IString(const char* text) : IString(text ? std::string(text) : std::string()) {}
// Exactly length characters are read, zeros included, so text must have that many; a null text
// gives an empty string whatever the length.
IString::IString(const char* text, unsigned long length)
    : IString(text ? std::string(text, length) : std::string())
{
}
IString::IString(char character) : IString(std::string(1, character)) {}
IString::IString(int number) : IString(std::to_string(number)) {}
IString::IString(unsigned int number) : IString(std::to_string(number)) {}
IString::IString(long number) : IString(std::to_string(number)) {}
IString::IString(unsigned long number) : IString(std::to_string(number)) {}
IString::IString(unsigned short number) : IString(std::to_string(static_cast<unsigned long>(number))) {}
IString::IString(short number) : IString(std::to_string(static_cast<long>(number))) {}

unsigned long IString::length() const { return static_cast<unsigned long>(fBuffer->size()); }

// For an empty string this points at the terminating zero, so the result is not null.
IString::operator char*() const { return &(*fBuffer)[0]; }

long IString::useCount() const { return fBuffer.use_count(); }

IString& IString::operator+=(const IString& right)
{
    // A count of 1 means that no other string can see the append. With "ab" held by two strings,
    // adding "c" to one gives it a new buffer "abc" and leaves the other at "ab".
    if (fBuffer.use_count() == 1) {
        fBuffer->append(*right.fBuffer);
        return *this;
    }
    return *this = *this + right;
}

IString operator+(const IString& left, const IString& right) { return IString(*left.fBuffer + *right.fBuffer); }
IString operator+(const IString& left, const char* right) { return left + IString(right); }
IString operator+(const char* left, const IString& right) { return IString(left) + right; }
bool operator==(const IString& left, const IString& right) { return *left.fBuffer == *right.fBuffer; }
// A null pointer compares as an empty text.
bool operator==(const IString& left, const char* right) { return *left.fBuffer == (right ? right : ""); }
