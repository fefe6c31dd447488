// Characters of the ANSI code page: which bytes lead a double-byte
// character, and how CharNextA steps over them.
#include "win32/winapi.hpp"
#ifndef _WIN32
#include "win32/hostcontrol.hpp"
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// Whether the process now works in the code page: the host stand-in takes
// any; Windows takes its code page from the locale the process started in.
bool inCodePage(UINT codePage)
{
#ifdef _WIN32
    return GetACP() == codePage;
#else
    return hostSetAnsiCodePage(codePage) && GetACP() == codePage;
#endif
}

// Runs the check on each case whose code page the process can be in.
template <typename Case, std::size_t count>
void inEachCodePage(const Case (&cases)[count], const std::function<void(const Case&)>& check)
{
    int ran = 0;
    for (const Case& c : cases) {
        if (!inCodePage(c.codePage))
            continue;
        ++ran;
        SCOPED_TRACE(c.codePage);
        check(c);
    }
    if (ran == 0)
        GTEST_SKIP() << "no case for code page " << GetACP();
}

class CodePages : public testing::Test {
protected:
    // A run asked for a code page through the locale: a missing locale
    // would leave its cases untested.
    void SetUp() override
    {
        if (const char* wanted = std::getenv("KORTEST_ANSI_CODE_PAGE")) {
            ASSERT_EQ(GetACP(), std::strtoul(wanted, nullptr, 10)) << "is the locale installed?";
        }
    }
    void TearDown() override { inCodePage(1252); }
};

TEST_F(CodePages, LeadBytesOfEachCodePage)
{
    struct Case {
        UINT codePage;
        unsigned first, last;  // the lead bytes lie in these ranges...
        unsigned first2, last2;  // ... and these (empty: 1, 0)
    };
    const Case cases[] = {
        {1252, 1, 0, 1, 0},
        {1251, 1, 0, 1, 0},
        {932, 0x81, 0x9F, 0xE0, 0xFC},
        {936, 0x81, 0xFE, 1, 0},
        {949, 0x81, 0xFE, 1, 0},
        {950, 0x81, 0xFE, 1, 0},
    };
    inEachCodePage<Case>(cases, [](const Case& c) {
        for (unsigned byte = 0; byte <= 0xFF; ++byte) {
            bool lead = (byte >= c.first && byte <= c.last) || (byte >= c.first2 && byte <= c.last2);
            EXPECT_EQ(IsDBCSLeadByte(static_cast<BYTE>(byte)) != FALSE, lead) << std::hex << byte;
        }
    });
}

TEST_F(CodePages, CharNextAStepsByCharacters)
{
    // "表a\" then a lead byte just before the terminator.
    char text[] = "\x95\x5c" "a\\\x95";
    struct Case {
        UINT codePage;
        int steps[5];  // the offsets CharNextA reaches from the start
    };
    const Case cases[] = {
        {1252, {1, 2, 3, 4, 5}},
        {932, {2, 3, 4, 5, 5}},
    };
    inEachCodePage<Case>(cases, [&](const Case& c) {
        const char* at = text;
        for (int offset : c.steps) {
            at = CharNextA(at);
            EXPECT_EQ(at - text, offset);
        }
    });
}

}  // namespace
