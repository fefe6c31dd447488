// A small address book that gets its help from KORHLPDN: a frame window
// with a client window, a few fields and a menu, served by one help window.
// It walks the three roads that help requests take and prints what reaches
// the help engine after each step.
#include "ihtmlhlp.hpp"

#include "classlib/imenu.hpp"
#include "helpengine/journal.hpp"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

// A window id and a resource id may share a number: mainFrameId and helpTableId are both 1 but are
// looked up in different places.
enum : unsigned short {
    mainFrameId = 1,
    nameField = 10,
    addressField = 11,
    phoneField = 12,
    notesField = 13,
    fileOpenItem = 101,
    fileSaveItem = 102,
    helpTableId = 1
};

// The application's answers to what the help window asks its frame.
class AddressBookHelp : public IHandler {
protected:
    // True ends the event's round through the frame's handlers and makes the result set here the
    // answer. False passes it on, so the WM_COMMAND messages of road 2 still reach the frame's own
    // handler.
    Boolean dispatchHandlerEvent(IEvent& event) override
    {
        switch (event.eventId()) {
        case 0xFFCC: {  // a help request that the help table cannot place
            // The upper half of parameter 2 carries the control, the lower half the frame's id.
            // For Notes in frame 1 that is 0x000D0001, so number2() gives 13.
            unsigned short controlId = event.parameter2().number2();
            if (controlId != notesField)
                return false;
            std::printf("   the frame window answers the request for the Notes field itself\n");
            // Any result but zero means the request is dealt with. With zero the help window would
            // go on to the table's panel for the frame.
            event.setResult(IEventData(1UL));
            return true;
        }
        case 0x630:  // which panel lists the keys
            event.setResult(IEventData(190UL));
            return true;
        case 0x647:  // no panel for general help
            std::printf("   the frame window is told that no panel is known\n");
            event.setResult(IEventData(0UL));
            return true;
        }
        return false;
    }
};

// An absent text prints as none, an empty one as a pair of quotes, so the two can be told apart.
std::string text(const korhelp1::Text& value) { return value ? "\"" + *value + "\"" : "none"; }

// What the help engine heard since the last step.
void reportEngine()
{
    std::vector<korhelp1::Call> calls = korhelp1::journal();
    if (calls.empty())
        std::printf("   the help engine hears nothing\n");
    for (const korhelp1::Call& call : calls) {
        // The operation is tested before numbers[0] is read, because calls such as
        // destroyHelpInstance carry no numbers. The two known commands must also come before the
        // general callXPV branch, which would otherwise swallow them.
        if (call.operation == "callXPV" && call.numbers[0] == displayPanelCommand)
            std::printf("   help engine: show panel %lu from %s (for window or control %lu)\n", call.numbers[1],
                        text(call.texts[0]).c_str(), call.numbers[2]);
        else if (call.operation == "callXPV" && call.numbers[0] == keywordSearchCommand)
            std::printf("   help engine: search for keyword %s in %s\n", text(call.texts[1]).c_str(),
                        text(call.texts[0]).c_str());
        else if (call.operation == "callXPV")
            std::printf("   help engine: command %lu with number %lu\n", call.numbers[0], call.numbers[1]);
        else if (call.operation == "loadUrlChoose")
            std::printf("   help engine: load the page %s\n", text(call.texts[0]).c_str());
        else if (call.operation == "FindLibrary")
            std::printf("   help engine: find the help library %s\n", text(call.texts[0]).c_str());
        else if (call.operation == "initLog")
            std::printf("   help engine: a help window starts\n");
        else if (call.operation == "destroyHelpInstance")
            std::printf("   help engine: the help window ends\n");
        else
            std::printf("   help engine: %s\n", korhelp1::describe(call).c_str());
    }
    // Without this, the next step would print this step's calls again.
    korhelp1::clearJournal();
}

// The window manager's help event, as it arrives when the user presses F1
// in a window: its default processing passes it up to the frame.
void pressF1(HWND window)
{
    HELPINFO info = {};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = GetWindowLongA(window, GWL_ID);
    info.hItemHandle = window;
    // This is 201 for Name and zero for the other fields. On zero the help window searches the
    // parents for a context help id, then the help table.
    info.dwContextId = GetWindowContextHelpId(window);
    // SendMessageA returns only after the request has been handled, so the local record outlives
    // its use and the journal is complete when step() reads it.
    SendMessageA(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

// The context id stays zero, so the help window reads the help id from the menu item itself: 301
// for item 101.
void pressF1OnMenuItem(HWND frame, HMENU menu, unsigned short itemId)
{
    HELPINFO info = {};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_MENUITEM;
    info.iCtrlId = itemId;
    info.hItemHandle = menu;
    SendMessageA(frame, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

HWND createField(HWND parent, unsigned short id)
{
    // The static initializer runs once, so the class is registered for the first field and reused
    // by the later ones.
    static const char* className = [] {
        WNDCLASSA field = {};
        field.lpfnWndProc = &DefWindowProcA;
        field.hInstance = GetModuleHandleA(0);
        field.lpszClassName = "AddressBookField";
        RegisterClassA(&field);
        return "AddressBookField";
    }();
    // For a child window the menu argument carries the control id, which pressF1 reads back
    // through GWL_ID.
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleA(0), 0);
}

void step(const char* what, const std::function<void()>& action)
{
    std::printf("%s\n", what);
    action();
    reportEngine();
}

}  // namespace

int main()
{
    std::printf("KORHLPDN demo: an address book with HTML help\n\n");

    IFrameWindow frame(mainFrameId);
    HWND clientHandle = createField(frame.handle(), 0);
    IWindow client(clientHandle);
    frame.setClient(&client);
    HWND name = createField(clientHandle, nameField);
    HWND address = createField(clientHandle, addressField);
    HWND phone = createField(clientHandle, phoneField);
    HWND notes = createField(clientHandle, notesField);
    SetWindowContextHelpId(name, 201);

    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, fileOpenItem, "&Open...");
    AppendMenuA(menu, MF_STRING, fileSaveItem, "&Save");
    // The id is kept in the menu item's data, so it outlasts this temporary IMenu.
    IMenu(menu).setHelpId(fileOpenItem, 301);

    AddressBookHelp answers;
    answers.handleEventsFor(&frame);

    // Declared outside the steps because they all share it, and after the frame it serves.
    std::unique_ptr<IHTMLHelpWindow> help;
    step("The application builds its help window with its help table and names its help library:", [&] {
        help.reset(new IHTMLHelpWindow(IResourceId(helpTableId), &frame));
        help->addLibraries("addrbook.chm");
    });

    std::printf("\nRoad 1: the help key\n");
    step("F1 in the Name field, which has context help id 201:", [&] {
        SetFocus(name);
        pressF1(name);
    });
    step("F1 in the Address field, which the help table knows:", [&] {
        pressF1(address);
    });
    step("F1 in the Notes field, which neither knows:", [&] {
        pressF1(notes);
    });
    step("F1 on the menu item File > Open, which has help id 301:", [&] {
        pressF1OnMenuItem(frame.handle(), menu, fileOpenItem);
    });
    step("F1 on the menu item File > Save, which has none (the frame's panel is shown):", [&] {
        pressF1OnMenuItem(frame.handle(), menu, fileSaveItem);
    });

    std::printf("\nRoad 2: the frame window's help commands\n");
    step("Help > General help:", [&] {
        // General help starts from the focus window and climbs through its parents to a frame,
        // here from Phone through the client window. That frame's id, 1, then selects the panel in
        // the help table.
        SetFocus(phone);
        SendMessageA(frame.handle(), WM_COMMAND, IFrameHandler::generalHelpCommand, 0);
    });
    step("Help > Keys help (the frame names panel 190):", [&] {
        SendMessageA(frame.handle(), WM_COMMAND, IFrameHandler::keysHelpCommand, 0);
    });
    step("Help > Index, which HTML help does not have:", [&] {
        SendMessageA(frame.handle(), WM_COMMAND, IFrameHandler::indexHelpCommand, 0);
    });

    std::printf("\nRoad 3: the application asks directly\n");
    step("show(IResourceId(500)):", [&] {
        help->show(IResourceId(500));
    });
    static char keyword[] = "phone numbers";
    step("showAlpha(\"phone numbers\", 0):", [&] {
        help->showAlpha(keyword, 0);
    });
    step("show(\"https://example.invalid/addrbook/whatsnew.htm\"):", [&] {
        help->show("https://example.invalid/addrbook/whatsnew.htm");
    });
    step("setUsingHelp(900).show(usingHelpType):", [&] {
        // The number set is the panel shown, with 0 in place of a window id. If it were zero,
        // nothing would be sent.
        help->setUsingHelp(900).show(IHTMLHelpWindow::usingHelpType);
    });

    // The help window goes inside a step so that its last engine call is still printed, and while
    // the frame it is attached to still exists.
    step("The application ends:", [&] { help.reset(); });
    // No window was given this menu, so none destroys it.
    DestroyMenu(menu);
    return 0;
}
