// The frame window in charge of a window, and the help window that serves
// a window.
#include "framelookup.hpp"
#include "helprequest.hpp"
#include "support/engine.hpp"
#include "support/windows.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using kortest::AnsweringHandler;
using kortest::EngineTest;
using kortest::RawWindow;

class FrameLookup : public EngineTest {};

TEST_F(FrameLookup, APreferredFrameWins)
{
    IFrameWindow frame(1), preferred(2);
    RawWindow control(frame.handle(), WS_CHILD, 10);
    EXPECT_EQ(findFrameWindow(control.handle(), preferred.handle()), &preferred);
    EXPECT_EQ(findFrameWindow(IWindowHandle(), preferred.handle()), &preferred);
}

TEST_F(FrameLookup, APreferredWindowThatIsNoFrameIsPassedOver)
{
    IFrameWindow frame(1);
    RawWindow control(frame.handle(), WS_CHILD, 10);
    RawWindow plainTopLevel(nullptr, WS_OVERLAPPED);
    IWindow plainObject(plainTopLevel.handle());
    RawWindow frameClassWithoutObject(nullptr, WS_OVERLAPPED, 0, IFrameWindow::className());
    for (HWND preferred : {plainTopLevel.handle(), frameClassWithoutObject.handle()}) {
        EXPECT_EQ(findFrameWindow(control.handle(), preferred), &frame);
        EXPECT_EQ(findFrameWindow(IWindowHandle(), preferred), nullptr);
    }
}

TEST_F(FrameLookup, TheParentWalkFindsTheNearestFrameWithAWindowObject)
{
    IFrameWindow outer(1);
    RawWindow client(outer.handle(), WS_CHILD, 0x8008);
    RawWindow innerFrameWithoutObject(client.handle(), WS_CHILD, 3, IFrameWindow::className());
    RawWindow control(innerFrameWithoutObject.handle(), WS_CHILD, 10);
    IWindow controlObject(control.handle());

    EXPECT_EQ(findFrameWindow(outer.handle(), IWindowHandle()), &outer);
    EXPECT_EQ(findFrameWindow(control.handle(), IWindowHandle()), &outer);
    EXPECT_EQ(findFrameWindow(client.handle(), IWindowHandle()), &outer);
}

TEST_F(FrameLookup, DialogBoxWindowsAreFrames)
{
    RawWindow dialog(nullptr, WS_OVERLAPPED, 0, RawWindow::dialogClassName());
    RawWindow control(dialog.handle(), WS_CHILD, 10);
    EXPECT_EQ(findFrameWindow(control.handle(), IWindowHandle()), nullptr);  // no window object yet
    IWindow dialogObject(dialog.handle());
    EXPECT_EQ(findFrameWindow(control.handle(), IWindowHandle()), &dialogObject);
}

TEST_F(FrameLookup, TheOwnerWalkStartsAtTheStartWindowsOwner)
{
    IFrameWindow owner(1);
    RawWindow ownedByFrame(owner.handle(), WS_OVERLAPPED);
    RawWindow ownedByOwned(ownedByFrame.handle(), WS_OVERLAPPED);
    RawWindow control(ownedByFrame.handle(), WS_CHILD, 10);
    RawWindow alone(nullptr, WS_OVERLAPPED);
    RawWindow aloneControl(alone.handle(), WS_CHILD, 10);

    EXPECT_EQ(findFrameWindow(ownedByFrame.handle(), IWindowHandle()), &owner);
    EXPECT_EQ(findFrameWindow(ownedByOwned.handle(), IWindowHandle()), &owner);
    // The owner of a child window is not looked at: only the start window's own.
    EXPECT_EQ(findFrameWindow(control.handle(), IWindowHandle()), nullptr);
    EXPECT_EQ(findFrameWindow(aloneControl.handle(), IWindowHandle()), nullptr);
    EXPECT_EQ(findFrameWindow(GetDesktopWindow(), IWindowHandle()), nullptr);
}

TEST_F(FrameLookup, StaleHandlesFindNothing)
{
    HWND stale;
    {
        IFrameWindow frame(1);
        stale = frame.handle();
    }
    EXPECT_FALSE(IsWindow(stale));
    EXPECT_EQ(findFrameWindow(stale, stale), nullptr);
}

class HelpWindowLookup : public EngineTest {};

TEST_F(HelpWindowLookup, NullAndHelpWindowsHaveNoHelpWindow)
{
    IFrameWindow frame(1);
    IHTMLHelpWindow help(&frame, IHTMLHelpWindow::Style());
    EXPECT_EQ(IHTMLHelpWindow::helpWindow(nullptr), nullptr);
    EXPECT_EQ(IHTMLHelpWindow::helpWindow(&help), nullptr);
    EXPECT_EQ(IHTMLHelpWindow::helpWindow(&frame), &help);
}

TEST_F(HelpWindowLookup, AFrameThatAnswersZeroPassesTheQueryOutwards)
{
    IFrameWindow outer(1);
    IHTMLHelpWindow help(&outer, IHTMLHelpWindow::Style());
    RawWindow client(outer.handle(), WS_CHILD, 0x8008);
    IWindow clientObject(client.handle());
    IFrameWindow inner(2, &clientObject);
    AnsweringHandler silent(helpWindowQuery, 0);
    silent.handleEventsFor(&inner);
    RawWindow control(inner.handle(), WS_CHILD, 10);
    IWindow controlObject(control.handle());

    EXPECT_EQ(IHTMLHelpWindow::helpWindow(&controlObject), &help);
    EXPECT_EQ(silent.parameters.size(), 1u);
    EXPECT_EQ(silent.parameters[0], std::make_pair(0UL, 0UL));
}

TEST_F(HelpWindowLookup, ATopLevelFrameThatAnswersZeroAsksItsOwner)
{
    IFrameWindow owner(1);
    IHTMLHelpWindow help(&owner, IHTMLHelpWindow::Style());
    IFrameWindow owned(2, nullptr, &owner);
    IFrameWindow alone(3);
    EXPECT_EQ(IHTMLHelpWindow::helpWindow(&owned), &help);
    EXPECT_EQ(IHTMLHelpWindow::helpWindow(&alone), nullptr);
}

// Child frame windows of the desktop go on to the owners that the class
// library recorded for them. Owners that lead back to a frame already asked
// end the walk.
TEST_F(HelpWindowLookup, RecordedOwnersInACycleEndTheWalk)
{
    IWindow* desktop = IWindow::desktopWindow();
    IFrameWindow first(1, desktop), second(2, desktop, &first), third(3, desktop, &second), self(4, desktop);
    first.setOwner(&third);
    self.setOwner(&self);
    AnsweringHandler firstSilent(helpWindowQuery, 0), secondSilent(helpWindowQuery, 0), thirdSilent(helpWindowQuery, 0),
        selfSilent(helpWindowQuery, 0);
    firstSilent.handleEventsFor(&first);
    secondSilent.handleEventsFor(&second);
    thirdSilent.handleEventsFor(&third);
    selfSilent.handleEventsFor(&self);

    EXPECT_EQ(IHTMLHelpWindow::helpWindow(&second), nullptr);
    EXPECT_EQ(IHTMLHelpWindow::helpWindow(&self), nullptr);
    // Each frame was asked once.
    for (const AnsweringHandler* silent : {&firstSilent, &secondSilent, &thirdSilent, &selfSilent})
        EXPECT_EQ(silent->parameters.size(), 1u);

    // Outside the cycle a help window is found as before.
    IFrameWindow top(5);
    IHTMLHelpWindow help(&top, IHTMLHelpWindow::Style());
    IFrameWindow owned(6, desktop, &top);
    EXPECT_EQ(IHTMLHelpWindow::helpWindow(&owned), &help);
}

// Longer walks, past what the lookup keeps in place: a cycle through forty
// frames ends after each was asked once, a chain of forty reaches the help
// window at its end.
TEST_F(HelpWindowLookup, LongOwnerWalksEndOrArriveAsShortOnes)
{
    const int count = 40;
    IWindow* desktop = IWindow::desktopWindow();
    IFrameWindow top(100);
    IHTMLHelpWindow help(&top, IHTMLHelpWindow::Style());
    for (bool cycle : {true, false}) {
        SCOPED_TRACE(cycle ? "cycle" : "chain");
        std::vector<std::unique_ptr<IFrameWindow>> frames;
        std::vector<std::unique_ptr<AnsweringHandler>> silent;
        for (int i = 0; i < count; ++i) {
            frames.emplace_back(new IFrameWindow(static_cast<unsigned short>(i + 1), desktop));
            silent.emplace_back(new AnsweringHandler(helpWindowQuery, 0));
            silent.back()->handleEventsFor(frames.back().get());
        }
        // Each frame is owned by the next; the last by the first, or by the
        // frame that the help window serves.
        for (int i = 0; i + 1 < count; ++i)
            frames[i]->setOwner(frames[i + 1].get());
        frames[count - 1]->setOwner(cycle ? frames[0].get() : static_cast<IWindow*>(&top));

        EXPECT_EQ(IHTMLHelpWindow::helpWindow(frames[0].get()), cycle ? nullptr : &help);
        for (const auto& answer : silent)
            EXPECT_EQ(answer->parameters.size(), 1u);
    }
}

// A frame window that deletes itself while it answers the query: the walk
// ends there and reads nothing of it.
TEST_F(HelpWindowLookup, AFrameGoneWhileItAnswersEndsTheWalk)
{
    IFrameWindow owner(1);
    IHTMLHelpWindow help(&owner, IHTMLHelpWindow::Style());
    auto* owned = new IFrameWindow(2, IWindow::desktopWindow(), &owner);
    RawWindow control(owned->handle(), WS_CHILD, 10);
    IWindow controlObject(control.handle());
    kortest::ActingHandler deleting(helpWindowQuery, 0, [&owned] {
        delete owned;
        owned = nullptr;
    });
    deleting.handleEventsFor(owned);
    EXPECT_EQ(IHTMLHelpWindow::helpWindow(&controlObject), nullptr);
    EXPECT_EQ(owned, nullptr);
}

TEST_F(HelpWindowLookup, AParentWithoutWindowObjectEndsTheWalk)
{
    IFrameWindow outer(1);
    IHTMLHelpWindow help(&outer, IHTMLHelpWindow::Style());
    RawWindow client(outer.handle(), WS_CHILD, 0x8008);
    RawWindow innerHandle(client.handle(), WS_CHILD, 2, IFrameWindow::className());
    IWindow inner(innerHandle.handle());
    // The inner frame has neither a parent object nor an owner: nothing further is asked.
    EXPECT_EQ(IHTMLHelpWindow::helpWindow(&inner), nullptr);
}

}  // namespace
