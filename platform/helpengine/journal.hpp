// What the recording engine heard, and what it is told to answer. Tests read
// and clear the journal; it lives in the engine library, so every module of
// the process sees the same one.
#ifndef KOR_HELPENGINE_JOURNAL_HPP
#define KOR_HELPENGINE_JOURNAL_HPP

#include "korhelp1.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korhelp1 {

typedef std::optional<std::string> Text;  // nullopt: a null text pointer

struct Call {
    std::string operation;             // "callXPV", "initLog", "loadUrlChoose", "destroyHelpInstance",
                                       // "FindLibrary", "HtmlHelp"
    std::vector<unsigned long> numbers;  // in argument order
    std::vector<Text> texts;           // in argument order
    const void* window = nullptr;      // callXPV's requesting window

    bool operator==(const Call& other) const
    {
        return operation == other.operation && numbers == other.numbers && texts == other.texts &&
               window == other.window;
    }
};

// Readable form of a call, for test failure messages.
KORHELP1_API std::string describe(const Call& call);

KORHELP1_API std::vector<Call> journal();
KORHELP1_API void clearJournal();

// Scripted answers; reset() forgets them all.
KORHELP1_API void setCallXPVAnswer(unsigned long answer);
KORHELP1_API void setFindLibraryAnswer(const std::string& names, const Text& answer);
// The named operation raises once it has been journalled: whatever raise
// throws, std::runtime_error when there is no raise or it returns.
KORHELP1_API void setFailingOperation(const std::string& operation, std::function<void()> raise = nullptr);
// Called with each call as it is journalled, inside the call.
KORHELP1_API void setCallObserver(std::function<void(const Call&)> observer);
KORHELP1_API void reset();

}  // namespace korhelp1

#endif
