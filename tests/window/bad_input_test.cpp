// What the help window makes of bad input: windows that go away under it,
// a help engine that fails, module paths at the edge of their buffer.
#include "iedition.hpp"
#include "support/helpkey.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using kortest::Call;
using kortest::EngineTest;
using kortest::HelpScene;
using kortest::RawWindow;

class Lifetimes : public EngineTest {};

TEST_F(Lifetimes, AFrameDeletedBeforeItsHelpWindow)
{
    auto* frame = new IFrameWindow(1);
    IFrameWindow other(2);
    auto* help = new IHTMLHelpWindow(frame, IHTMLHelpWindow::noStyle);
    help->setAssociatedWindow(&other);
    delete frame;
    EXPECT_EQ(kortest::helpWindowAnswer(other), help);
    delete help;
    EXPECT_EQ(kortest::helpWindowAnswer(other), nullptr);
}

TEST_F(Lifetimes, AFrameWindowDestroyedUnderItsObject)
{
    IFrameWindow frame(1);
    HWND handle = frame.handle();
    auto* help = new IHTMLHelpWindow(&frame, IHTMLHelpWindow::noStyle);
    help->setActiveWindow(&frame, nullptr);
    DestroyWindow(handle);
    EXPECT_FALSE(frame.handle().isValid());
    EXPECT_EQ(frame.handlerCount(), 0UL);
    help->show(IHTMLHelpWindow::generalHelp).show(IHTMLHelpWindow::keysHelp);  // the stale active frame
    delete help;
    std::vector<Call> expected = {kortest::initLog(0), kortest::destroyHelpInstance()};
    EXPECT_EQ(journal(), expected);
}

TEST_F(Lifetimes, AHelpWindowDeletedInsideItsFramesDispatch)
{
    IFrameWindow frame(1);
    auto* help = new IHTMLHelpWindow(&frame, IHTMLHelpWindow::noStyle);
    kortest::AnsweringHandler query(helpRequestQuery, 0);
    // The frame's answer to the help-request query deletes the help window
    // that asked; the request then ends with the help window gone.
    class Deleting : public IHandler {
    public:
        explicit Deleting(IHTMLHelpWindow*& help) : fHelp(help) {}

    protected:
        Boolean dispatchHandlerEvent(IEvent& event) override
        {
            if (event.eventId() != helpRequestQuery || fHelp == nullptr)
                return false;
            event.setResult(IEventData(1UL));
            delete fHelp;
            fHelp = nullptr;
            return true;
        }

    private:
        IHTMLHelpWindow*& fHelp;
    } deleting(help);
    deleting.handleEventsFor(&frame);
    RawWindow control(frame.handle(), WS_CHILD, 10);
    HELPINFO info = HelpScene::helpInfo(control);
    EXPECT_EQ(SendMessageA(frame.handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(help, nullptr);
    EXPECT_EQ(kortest::helpWindowAnswer(frame), nullptr);
}

class FailingEngine : public HelpScene {};

TEST_F(FailingEngine, EachCommandPassesTheFailureAndTheWindowStaysWhole)
{
    static char keyword[] = "key";
    struct Case {
        const char* name;
        const char* failing;
        std::function<void(IHTMLHelpWindow&)> command;
    };
    const std::vector<Case> cases = {
        {"panel", "callXPV", [](IHTMLHelpWindow& h) { h.show(IResourceId(7)); }},
        {"panel in a library: finder", "FindLibrary", [](IHTMLHelpWindow& h) { h.show(IResourceId(7), "x"); }},
        {"panel in a library: display", "callXPV", [](IHTMLHelpWindow& h) { h.show(IResourceId(7), "x"); }},
        {"keyword in a library", "callXPV", [](IHTMLHelpWindow& h) { h.showAlpha(keyword, "x"); }},
        {"keyword", "callXPV", [](IHTMLHelpWindow& h) { h.showAlpha(keyword, nullptr); }},
        {"URL", "loadUrlChoose", [](IHTMLHelpWindow& h) { h.show("https://example.invalid/"); }},
        {"numbered event", "callXPV", [](IHTMLHelpWindow& h) { h.sendEvent(3UL, IEventData(1UL), IEventData()); }},
        {"libraries", "FindLibrary", [](IHTMLHelpWindow& h) { h.addLibraries("other.chm"); }},
        {"general help", "callXPV", [](IHTMLHelpWindow& h) { h.show(IHTMLHelpWindow::generalHelp); }},
        {"keys help", "callXPV", [](IHTMLHelpWindow& h) { h.show(IHTMLHelpWindow::keysHelp); }},
        {"using help", "callXPV", [](IHTMLHelpWindow& h) { h.show(IHTMLHelpWindow::usingHelpType); }},
    };
    kortest::AnsweringHandler keys(keysHelpQuery, 0x55);
    keys.handleEventsFor(frame.get());
    useTable();
    help->setUsingHelp(9);
    SetFocus(*control10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korhelp1::setFailingOperation(c.failing);
        EXPECT_THROW(c.command(*help), std::runtime_error);
        korhelp1::setFailingOperation("");
        korhelp1::clearJournal();
        help->show(IResourceId(8)).show(IHTMLHelpWindow::generalHelp);
        std::vector<Call> expected = {display(8, 0), display(500, 1)};
        EXPECT_EQ(journal(), expected);
    }
}

TEST_F(FailingEngine, AFailureOnTheHelpKeyStaysInsideTheDispatch)
{
    useTable();
    unsigned long errorsBefore = IWindow::dispatchErrorCount();
    korhelp1::setFailingOperation("callXPV");
    HELPINFO info = helpInfo(*control10);
    SendMessageA(frame->handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(IWindow::dispatchErrorCount(), errorsBefore + 1);
    korhelp1::setFailingOperation("");
    korhelp1::clearJournal();
    EXPECT_EQ(SendMessageA(frame->handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(journal(), std::vector<Call>{display(510, 10)});
}

TEST_F(FailingEngine, AConstructorWhoseEngineFailsLeavesNoHandler)
{
    help.reset();
    unsigned long handlersBefore = frame->handlerCount();
    korhelp1::setFailingOperation("initLog");
    EXPECT_THROW(IHTMLHelpWindow(frame.get()), std::runtime_error);
    EXPECT_THROW(IHTMLHelpWindow(IResourceId(50, *fixtures), frame.get()), std::runtime_error);
    EXPECT_THROW(IHTMLHelpWindow(IHTMLHelpWindow::Settings(), frame.get()), std::runtime_error);
    EXPECT_THROW(IHTMLHelpWindow(frame->handle()), std::runtime_error);
    korhelp1::setFailingOperation("");
    EXPECT_EQ(frame->handlerCount(), handlersBefore);
    EXPECT_EQ(kortest::helpWindowAnswer(*frame), nullptr);
}

class LongModulePaths : public EngineTest {};

// Copies of the library at module paths as long as the entry's buffer
// holds, and longer: the entry reads the first 254 characters.
TEST_F(LongModulePaths, TheEntryReadsWhatItsBufferHolds)
{
    const std::string root = kortest::ProductCopy::upperCaseRoot() + "\\";
    ASSERT_LT(root.size(), 200u);
    struct Case {
        std::size_t directoryLength;  // "\ZOQ\BIN" included
        std::string fileName;
        std::size_t length;
        bool configures;
    };
    const Case cases[] = {
        {246, "KWTQHM3", 254, true},
        {246, "KWTQHM39.DLL", 259, true},                             // cut to "KWTQHM3"
        {246, "KWTQHM39" + std::string(41, 'x') + ".DLL", 300, true},  // the same, beyond MAX_PATH
        {247, "KWTQHM39" + std::string(40, 'x') + ".DLL", 300, false},  // cut to "KWTQHM"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " characters, " + c.fileName);
        const std::string folder(c.directoryLength - 8 - root.size(), 'L');
        ASSERT_EQ(root.size() + folder.size() + 8 + 1 + c.fileName.size(), c.length);
        korhelp1::clearJournal();
        {
            kortest::ProductCopy copy(folder + "\\ZOQ\\BIN", c.fileName);
            ASSERT_TRUE(copy.loaded());
        }
        std::vector<Call> expected;
        if (c.configures)
            expected.push_back({"HtmlHelp", {40, 0}, {root + folder + "\\doc\\kwthlp.cfg"}, nullptr});
        EXPECT_EQ(journal(), expected);
    }
}

}  // namespace
