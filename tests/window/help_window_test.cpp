// The help window object: construction, association with frame windows,
// destruction, and the members that HTML help gives no effect.
#include "helprequest.hpp"
#include "support/engine.hpp"
#include "support/windows.hpp"

#include "classlib/iexcept.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using kortest::Call;
using kortest::EngineTest;

// Builds help windows on real frame windows and checks them from outside: through the engine calls
// in the journal, the frame's handler count, and the window that answers when the frame is asked
// for its help window. The fixture adds nothing to EngineTest. The tests count on a journal that
// is empty when they start, and they compare it whole where the absence of further calls matters.
// Inner blocks and an explicit delete set the moment of destruction, so that its effects can be
// seen while the frame still exists.
class HelpWindow : public EngineTest {};

// The init call is logged although there is no frame yet, so it belongs to construction and not to
// association.
TEST_F(HelpWindow, NullFrameGetsOneInitLogAndServesNoFrameUntilAssociated)
{
    IFrameWindow frame(1);
    IHTMLHelpWindow help(nullptr, IHTMLHelpWindow::Style());
    EXPECT_EQ(journal(), std::vector<Call>{kortest::initLog(0)});
    EXPECT_EQ(kortest::helpWindowAnswer(frame), nullptr);

    // Comparing addresses shows that the call returns the same object and not a copy, which
    // chained calls rely on.
    EXPECT_EQ(&help.setAssociatedWindow(&frame), &help);
    EXPECT_EQ(kortest::helpWindowAnswer(frame), &help);
}

TEST_F(HelpWindow, FrameConstructorAttachesTheHandler)
{
    IFrameWindow frame(1);
    // Taken as a base value, so that the test holds whatever number of handlers a new frame starts
    // with.
    unsigned long handlersBefore = frame.handlerCount();
    IHTMLHelpWindow help(&frame, IHTMLHelpWindow::Style());
    EXPECT_EQ(frame.handlerCount(), handlersBefore + 1);
    EXPECT_EQ(kortest::helpWindowAnswer(frame), &help);
    EXPECT_EQ(journal(), std::vector<Call>{kortest::initLog(0)});
}

TEST_F(HelpWindow, NullWindowHandleRaisesBeforeInitLog)
{
    try {
        // The braces are needed: with parentheses this line would declare a function that returns
        // a help window, and nothing would be constructed.
        IHTMLHelpWindow help{IWindowHandle()};
        FAIL() << "no exception";
    } catch (const IInvalidParameter& error) {
        // Condition text, source name, function and number are fixed values here, so a change to
        // them at the place of the throw has to be repeated in this call.
        kortest::expectFailure(error, "helpWindowHandle!=0", "..\\ihelp1",
                               "IHTMLHelpWindow::IHTMLHelpWindow(const IWindowHandle&)", 269);
    }
    // An empty journal shows that the handle is checked before the engine is started; a later
    // check would leave an initLog behind.
    EXPECT_TRUE(journal().empty());
}

// A window given by handle is not adopted: it gets no handler, does not become the help window's
// own handle, and outlives the help window.
TEST_F(HelpWindow, WindowHandleConstructorLeavesThatWindowAlone)
{
    IFrameWindow frame(1);
    unsigned long handlersBefore = frame.handlerCount();
    {
        IHTMLHelpWindow help(frame.handle());
        EXPECT_EQ(journal(), std::vector<Call>{kortest::initLog(0)});
        EXPECT_FALSE(help.handle().isValid());
        EXPECT_EQ(frame.handlerCount(), handlersBefore);
        EXPECT_EQ(kortest::helpWindowAnswer(frame), nullptr);
    }
    // Checked after the inner block has destroyed the help window, when a handle that it owned
    // would be gone too.
    EXPECT_TRUE(IsWindow(frame.handle()));
    EXPECT_EQ(journal().back(), kortest::destroyHelpInstance());
}

TEST_F(HelpWindow, EveryStyleBuildsTheSameHelpWindow)
{
    for (IHTMLHelpWindow::Style style : {IHTMLHelpWindow::Style(0, 0), IHTMLHelpWindow::Style(1, 0),
                                         IHTMLHelpWindow::Style(0xFFFFFFFFu, 0xFFFFFFFFu)}) {
        // Needed from the second style on. The window of the round before has logged its initLog
        // and its destroyHelpInstance, so without this the journal would hold three calls instead
        // of one.
        korhelp1::clearJournal();
        IFrameWindow frame(1);
        IHTMLHelpWindow help(&frame, style);
        EXPECT_EQ(help.isXPVCompatible(), 1);
        EXPECT_EQ(kortest::helpWindowAnswer(frame), &help);
        EXPECT_EQ(journal(), std::vector<Call>{kortest::initLog(0)});
    }
}

TEST_F(HelpWindow, SetAssociatedWindowRejectsNullAndKeepsEarlierFrames)
{
    IFrameWindow frame(1);
    IHTMLHelpWindow help(&frame, IHTMLHelpWindow::Style());
    try {
        help.setAssociatedWindow(nullptr);
        FAIL() << "no exception";
    } catch (const IInvalidParameter& error) {
        kortest::expectFailure(error, "associatedWindow != 0", "..\\ihelp1",
                               "IHTMLHelpWindow::setAssociatedWindow(IFrameWindow*)", 617);
    }
    // The rejected call must leave the earlier association as it was, so the frame still gets the
    // same answer.
    EXPECT_EQ(kortest::helpWindowAnswer(frame), &help);
}

TEST_F(HelpWindow, ServesSeveralFramesAndHoldsEachOnce)
{
    IFrameWindow first(1), second(2);
    // Serves as the base for both frames, as two new frames start with equal counts.
    unsigned long handlersBefore = first.handlerCount();
    {
        IHTMLHelpWindow help(&first, IHTMLHelpWindow::Style());
        // The first frame is given a second time on purpose. Its count must stay at one above the
        // base; a handler attached twice would make it two.
        help.setAssociatedWindow(&second).setAssociatedWindow(&first);
        EXPECT_EQ(first.handlerCount(), handlersBefore + 1);
        EXPECT_EQ(second.handlerCount(), handlersBefore + 1);
        EXPECT_EQ(kortest::helpWindowAnswer(first), &help);
        EXPECT_EQ(kortest::helpWindowAnswer(second), &help);
    }
    // Destruction has to take the handler off both frames, or they would go on answering with a
    // window that no longer exists.
    EXPECT_EQ(first.handlerCount(), handlersBefore);
    EXPECT_EQ(second.handlerCount(), handlersBefore);
    EXPECT_EQ(kortest::helpWindowAnswer(first), nullptr);
    EXPECT_EQ(kortest::helpWindowAnswer(second), nullptr);
}

TEST_F(HelpWindow, SetActiveWindowDoesNotAttach)
{
    IFrameWindow served(1), active(2), other(3);
    IHTMLHelpWindow help(&served, IHTMLHelpWindow::Style());
    unsigned long handlersBefore = active.handlerCount();
    EXPECT_EQ(&help.setActiveWindow(&active, &other), &help);
    // Null is accepted as the active window here, whereas setAssociatedWindow raises an exception
    // for it.
    EXPECT_EQ(&help.setActiveWindow(nullptr, &other), &help);
    EXPECT_EQ(active.handlerCount(), handlersBefore);
    EXPECT_EQ(kortest::helpWindowAnswer(active), nullptr);
    EXPECT_EQ(kortest::helpWindowAnswer(other), nullptr);
}

// Looks at the frame and the journal at the moment the help window's
// notification is shut down, and when the engine hears destroyHelpInstance.
class DestructionWitness : public IObserver {
public:
    // Keeps a reference, so the frame has to outlive the witness.
    explicit DestructionWitness(IFrameWindow& frame) : fFrame(frame) {}
    // Runs inside the delete of the help window. It records what holds at that moment, since the
    // test itself can look again only after the delete is complete.
    void observerDropped(const IWindow&) override
    {
        droppedWhileServed = kortest::helpWindowAnswer(fFrame) != nullptr;
        callsWhenDropped = korhelp1::journal().size();
    }
    // The start values differ from what the test expects, so a notification that does not arrive
    // makes it fail.
    bool droppedWhileServed = false;
    std::size_t callsWhenDropped = 0;

private:
    IFrameWindow& fFrame;
};

// Pins the order of three steps. While observers are dropped the frame is still served and the
// journal holds one call; it would hold two if the engine had been told first. The frame is still
// served when the engine is told, and no longer after the delete.
TEST_F(HelpWindow, DestructionShutsDownNotificationThenTellsTheEngineThenDetaches)
{
    IFrameWindow frame(1);
    auto* help = new IHTMLHelpWindow(&frame, IHTMLHelpWindow::Style());
    DestructionWitness witness(frame);
    help->addObserver(witness);
    bool servedWhenEngineTold = false;
    // The lambda refers to locals of this test, so they must exist when the engine is called
    // during the delete.
    korhelp1::setCallObserver([&](const Call& call) {
        if (call.operation == "destroyHelpInstance")
            servedWhenEngineTold = kortest::helpWindowAnswer(frame) != nullptr;
    });
    delete help;

    EXPECT_TRUE(witness.droppedWhileServed);
    EXPECT_EQ(witness.callsWhenDropped, 1u);  // only initLog so far
    EXPECT_TRUE(servedWhenEngineTold);
    EXPECT_EQ(kortest::helpWindowAnswer(frame), nullptr);
    std::vector<Call> expected = {kortest::initLog(0), kortest::destroyHelpInstance()};
    EXPECT_EQ(journal(), expected);
}

TEST_F(HelpWindow, MembersWithoutEffectChangeNothingAndChain)
{
    IFrameWindow frame(1);
    IHTMLHelpWindow help(&frame, IHTMLHelpWindow::Style());
    IResourceId title(7);
    // The written return type matters: a deduced one would drop the reference, and the address
    // compared below would be that of a copy.
    const std::vector<std::function<IHTMLHelpWindow&()>> members = {
        [&]() -> IHTMLHelpWindow& { return help.moveTo(IPoint(1, 2)); },
        [&]() -> IHTMLHelpWindow& { return help.sizeTo(ISize(3, 4)); },
        [&]() -> IHTMLHelpWindow& { return help.moveSizeTo(IRectangle(IPoint(1, 2), ISize(3, 4))); },
        [&]() -> IHTMLHelpWindow& { return help.show(1); },
        [&]() -> IHTMLHelpWindow& { return help.show(0); },
        [&]() -> IHTMLHelpWindow& { return help.hide(); },
        [&]() -> IHTMLHelpWindow& { return help.setTitle("Title"); },
        [&]() -> IHTMLHelpWindow& { return help.setTitle(title); },
        [&]() -> IHTMLHelpWindow& { return help.showPanelIds(1); },
        [&]() -> IHTMLHelpWindow& { return help.hidePanelIds(); },
    };
    // The second round would show a member that works once and then behaves differently.
    for (int round = 0; round < 2; ++round)
        for (const auto& member : members)
            EXPECT_EQ(&member(), &help);
    // Called through the base class too, as the class library calls them.
    IWindow& asWindow = help;
    EXPECT_EQ(&asWindow.show(1), &help);
    EXPECT_EQ(&asWindow.moveTo(IPoint()), &help);

    EXPECT_EQ(journal(), std::vector<Call>{kortest::initLog(0)});
    EXPECT_EQ(help.isXPVCompatible(), 1);
    EXPECT_EQ(kortest::helpWindowAnswer(frame), &help);
    EXPECT_FALSE(help.handle().isValid());
}

TEST_F(HelpWindow, WindowQueriesAnswerTheNullHandle)
{
    IFrameWindow frame(1);
    IHTMLHelpWindow help(nullptr, IHTMLHelpWindow::Style());
    // The first pass asks without a frame, the second after the association at the end of the
    // first. The repeated association in the second pass adds nothing.
    for (int associated = 0; associated < 2; ++associated) {
        const IWindow& asWindow = help;
        EXPECT_FALSE(asWindow.handle().isValid());
        EXPECT_FALSE(help.indexWindow().isValid());
        EXPECT_FALSE(help.contentsWindow().isValid());
        EXPECT_FALSE(help.searchListWindow().isValid());
        EXPECT_FALSE(help.viewedPagesWindow().isValid());
        EXPECT_FALSE(help.communicationWindow().isValid());
        EXPECT_FALSE(help.coverPageWindow().isValid());
        help.setAssociatedWindow(&frame);
    }
}

// The help-request handler takes only its own events out of a frame's
// stream: a handler attached before it sees everything else.
TEST_F(HelpWindow, HandlerTakesTheHelpWindowQueryAndPassesOtherEvents)
{
    IFrameWindow frame(1);
    kortest::RecordingHandler earlier;
    // Attached before the help window exists, so that the help window's handler gets events first
    // and this one sees what it lets through.
    earlier.handleEventsFor(&frame);
    IHTMLHelpWindow help(&frame, IHTMLHelpWindow::Style());

    // Different parameters with one expected answer show that the query ignores them.
    for (unsigned long parameter : {0UL, 1UL, 0xFFFFFFFFUL}) {
        IEventReply reply = frame.sendEvent(helpWindowQuery, IEventData(parameter), IEventData(parameter));
        EXPECT_EQ(reply.asPointer(), static_cast<void*>(&help));
    }
    EXPECT_TRUE(earlier.seen.empty());

    // The number next to the query is included to show that the handler matches the exact event
    // and not a range.
    for (unsigned long event : {static_cast<unsigned long>(WM_COMMAND), static_cast<unsigned long>(WM_USER + 5),
                                helpWindowQuery + 1}) {
        EXPECT_EQ(frame.sendEvent(event, IEventData(3UL), IEventData(4UL)).asUnsignedLong(), 0UL);
    }
    std::vector<unsigned long> expected = {WM_COMMAND, WM_USER + 5, helpWindowQuery + 1};
    EXPECT_EQ(earlier.seen, expected);
}

}  // namespace
