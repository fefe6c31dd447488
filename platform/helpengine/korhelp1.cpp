// The recording help engine: every call is journalled with copies of its
// texts, which are valid only while the call runs.
#include "journal.hpp"

#include <cstring>
#include <initializer_list>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace {

// A journalled call, kept without allocating: its operation is a literal of
// this file, and short texts fit their strings' own storage. The journal's
// readers get it as a Call.
struct Record {
    const char* operation;
    // Callers pass at most three numbers and two texts, and record() relies on that. An operation
    // with more of either needs larger arrays here.
    unsigned long numbers[3];
    unsigned char numberCount;
    korhelp1::Text texts[2];
    unsigned char textCount;
    const void* window;

    korhelp1::Call call() const
    {
        // Only the filled slots are copied: with numberCount 2 the call gets numbers[0] and
        // numbers[1], and the unused third slot stays out of it.
        return korhelp1::Call{operation, std::vector<unsigned long>(numbers, numbers + numberCount),
                              std::vector<korhelp1::Text>(texts, texts + textCount), window};
    }
};

struct Engine {
    // Room for many calls from the start: recording one allocates nothing
    // unless its texts are long.
    Engine() { calls.reserve(4096); }
    // Guards the fields below. It is not recursive, so code that holds it must not call record()
    // or another function here that locks it.
    std::mutex lock;
    std::vector<Record> calls;
    unsigned long callXPVAnswer = 0;
    std::map<std::string, korhelp1::Text> findLibraryAnswers;
    std::string failingOperation;
    std::function<void()> raise;
    std::function<void(const korhelp1::Call&)> observer;
};

Engine& engine()
{
    static Engine* theEngine = new Engine;  // never destroyed: modules may call in while unloading
    return *theEngine;
}

korhelp1::Text copyOf(const char* text)
{
    // Null stays distinct from the empty text: null becomes nullopt, while "" becomes an empty
    // string.
    if (text == 0)
        return std::nullopt;
    return std::string(text);
}

// Journals the call first, then runs the observer, then fails if this operation is set to fail, so
// a failing call still shows in the journal.
void record(const char* operation, std::initializer_list<unsigned long> numbers,
            std::initializer_list<const char*> texts, const void* window)
{
    Record added = {operation, {}, 0, {}, 0, window};
    for (unsigned long number : numbers)
        added.numbers[added.numberCount++] = number;
    for (const char* text : texts)
        added.texts[added.textCount++] = copyOf(text);
    Engine& e = engine();
    bool fail;
    std::function<void()> raise;
    std::function<void(const korhelp1::Call&)> observer;
    korhelp1::Call call;
    {
        std::lock_guard<std::mutex> guard(e.lock);
        // Operation names are never empty, so an empty failingOperation matches nothing. The
        // functions are copied under the lock because a setter may replace them once it is
        // released.
        fail = e.failingOperation == operation;
        if (fail)
            raise = e.raise;
        observer = e.observer;
        // Has to come before push_back, which moves the texts out of the record.
        if (observer)
            call = added.call();
        e.calls.push_back(std::move(added));
    }
    // Runs without the lock, so an observer may read the journal or change an answer without
    // deadlock.
    if (observer)
        observer(call);
    if (fail) {
        // A raise function that returns instead of throwing falls through to the runtime_error, so
        // an operation set to fail never returns normally.
        if (raise)
            raise();
        throw std::runtime_error(std::string("help engine failure in ") + operation);
    }
}

}  // namespace

IHtmlHelpStatics htmlHelpMgr;

unsigned long IHtmlHelpStatics::callXPV(unsigned short command, unsigned long number, char* libraries,
                                        char* text, IHTMLHelpWindow* window, unsigned long id)
{
    record("callXPV", {command, number, id}, {libraries, text}, window);
    // The answer is read after record() has finished, so an observer can still set the answer of
    // the very call it is watching.
    std::lock_guard<std::mutex> guard(engine().lock);
    return engine().callXPVAnswer;
}

int IHtmlHelpStatics::initLog(int level)
{
    // The braced list takes unsigned long and refuses a narrowing int, hence the cast. A level of
    // -1 is journalled as the largest unsigned long.
    record("initLog", {static_cast<unsigned long>(level)}, {}, nullptr);
    return 0;
}

int IHtmlHelpStatics::loadUrlChoose(const char* url, int mode)
{
    record("loadUrlChoose", {static_cast<unsigned long>(mode)}, {url}, nullptr);
    return 0;
}

int IHtmlHelpStatics::destroyHelpInstance()
{
    record("destroyHelpInstance", {}, {}, nullptr);
    return 0;
}

RString FindLibrary(const char* names)
{
    // Without a scripted answer the names themselves come back.
    korhelp1::Text answer = copyOf(names);
    {
        Engine& e = engine();
        std::lock_guard<std::mutex> guard(e.lock);
        auto scripted = e.findLibraryAnswers.find(names ? names : "");
        // A null argument is looked up as "" only to have a valid key; the test for null keeps it
        // from taking the answer scripted for "".
        if (names != 0 && scripted != e.findLibraryAnswers.end())
            answer = scripted->second;
    }
    // Stands outside the block above because record() takes the same lock. Nothing is allocated
    // yet, so a failure raised here leaks no text.
    record("FindLibrary", {}, {names}, nullptr);
    if (!answer)
        return RString();
    char* text = new char[answer->size() + 1];
    std::memcpy(text, answer->c_str(), answer->size() + 1);
    // The allocated size counts the terminator: "abc" gives 4. RString frees its text only when
    // this size is above zero.
    return RString(text, static_cast<std::uint32_t>(answer->size() + 1));
}

long HtmlHelp(const char* file, unsigned int command, unsigned long data)
{
    record("HtmlHelp", {command, data}, {file}, nullptr);
    return 0;
}

namespace korhelp1 {

std::string describe(const Call& call)
{
    // Numbers come before texts, whatever their order in the real signature: HtmlHelp("a", 1, 2)
    // reads HtmlHelp(1, 2, "a"). A null text prints as null without quotes, and a null window is
    // left out.
    std::ostringstream out;
    out << call.operation << "(";
    const char* separator = "";
    for (unsigned long number : call.numbers) {
        out << separator << number;
        separator = ", ";
    }
    for (const Text& text : call.texts) {
        out << separator << (text ? "\"" + *text + "\"" : std::string("null"));
        separator = ", ";
    }
    if (call.window)
        out << separator << "window " << call.window;
    out << ")";
    return out.str();
}

std::vector<Call> journal()
{
    std::lock_guard<std::mutex> guard(engine().lock);
    std::vector<Call> calls;
    calls.reserve(engine().calls.size());
    for (const Record& record : engine().calls)
        calls.push_back(record.call());
    return calls;
}

void clearJournal()
{
    std::lock_guard<std::mutex> guard(engine().lock);
    engine().calls.clear();
}

void setCallXPVAnswer(unsigned long answer)
{
    std::lock_guard<std::mutex> guard(engine().lock);
    engine().callXPVAnswer = answer;
}

void setFindLibraryAnswer(const std::string& names, const Text& answer)
{
    std::lock_guard<std::mutex> guard(engine().lock);
    // The names must match exactly, and a second answer for them replaces the first. A nullopt
    // answer makes FindLibrary return an RString without text.
    engine().findLibraryAnswers[names] = answer;
}

void setFailingOperation(const std::string& operation, std::function<void()> raise)
{
    std::lock_guard<std::mutex> guard(engine().lock);
    // An empty operation turns failing off again.
    engine().failingOperation = operation;
    engine().raise = std::move(raise);
}

void setCallObserver(std::function<void(const Call&)> observer)
{
    std::lock_guard<std::mutex> guard(engine().lock);
    engine().observer = std::move(observer);
}

void reset()
{
    std::lock_guard<std::mutex> guard(engine().lock);
    engine().observer = nullptr;
    engine().calls.clear();
    engine().callXPVAnswer = 0;
    engine().findLibraryAnswers.clear();
    engine().failingOperation.clear();
    engine().raise = nullptr;
}

}  // namespace korhelp1
