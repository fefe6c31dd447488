// IString: a text with a shared, reference-counted buffer. Copies share the
// buffer; nothing changes a buffer once it is shared.
#ifndef KOR_ISTRING_HPP
#define KOR_ISTRING_HPP

#include "icldefs.hpp"

#include <memory>
#include <string>

class ICL_API IString {
public:
    IString();
    IString(const char* text);
    IString(const char* text, unsigned long length);
    explicit IString(char character);
    IString(int number);
    IString(unsigned int number);
    IString(long number);
    IString(unsigned long number);
    IString(unsigned short number);
    IString(short number);

    unsigned long length() const;
    unsigned long size() const { return length(); }
    bool isEmpty() const { return length() == 0; }

    // The text, zero-terminated; valid while this string lives unchanged.
    operator char*() const;

    // Appends in place when this string alone holds its buffer, else into a
    // new buffer of its own; either way no other string sees a change.
    IString& operator+=(const IString& right);

    friend ICL_API IString operator+(const IString& left, const IString& right);
    friend ICL_API IString operator+(const IString& left, const char* right);
    friend ICL_API IString operator+(const char* left, const IString& right);
    friend ICL_API bool operator==(const IString& left, const IString& right);
    friend ICL_API bool operator==(const IString& left, const char* right);
    friend bool operator!=(const IString& left, const IString& right) { return !(left == right); }

    // The number of strings that share this string's buffer.
    long useCount() const;

private:
    explicit IString(std::string&& text);
    std::shared_ptr<std::string> fBuffer;
};

#endif
