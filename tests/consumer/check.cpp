// What reached the help engine, read once the application's main has
// returned, so that app.cpp stays the README's snippet as written. The
// engine stand-in keeps its journal to the end of the process.
#include "helpengine/journal.hpp"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// callXPV's numbers: the command, the panel or 0, the window id or 0.
std::vector<korhelp1::Call> expectedCalls()
{
    const korhelp1::Text libraries = "addrbook.chm";
    const korhelp1::Text none;
    return {
        {"initLog", {0}, {}},
        {"FindLibrary", {}, {libraries}},
        {"callXPV", {displayPanelCommand, 500, 0}, {libraries, none}},
        {"callXPV", {keywordSearchCommand, 0, 0}, {libraries, "phone numbers"}},
        {"loadUrlChoose", {1}, {"https://example.invalid/new.htm"}},
        {"callXPV", {displayPanelCommand, 900, 0}, {libraries, none}},
        {"callXPV", {displayPanelCommand, 100, 1}, {libraries, none}},  // window 1's panel in help table 1
        {"destroyHelpInstance", {}, {}},
    };
}

// The help window that asked, which every command names, is left out.
bool sameCall(const korhelp1::Call& heard, const korhelp1::Call& expected)
{
    return heard.operation == expected.operation && heard.numbers == expected.numbers &&
           heard.texts == expected.texts && (heard.operation != "callXPV" || heard.window != nullptr);
}

struct HelpEngineCheck {
    ~HelpEngineCheck()
    {
        const std::vector<korhelp1::Call> heard = korhelp1::journal();
        const std::vector<korhelp1::Call> expected = expectedCalls();
        bool same = heard.size() == expected.size();
        std::printf("the help engine heard %zu calls:\n", heard.size());
        for (std::size_t i = 0; i < heard.size(); ++i) {
            bool matches = i < expected.size() && sameCall(heard[i], expected[i]);
            same = same && matches;
            std::printf("  %s %s\n", matches ? "  " : "!!", korhelp1::describe(heard[i]).c_str());
        }
        if (!same) {
            std::printf("consumer: FAILED: the help engine was to hear:\n");
            for (const korhelp1::Call& call : expected)
                std::printf("     %s\n", korhelp1::describe(call).c_str());
            std::fflush(stdout);
            std::_Exit(EXIT_FAILURE);
        }
        std::printf("consumer: the help engine heard what the application asked for\n");
        std::fflush(stdout);
    }
} check;

}  // namespace
