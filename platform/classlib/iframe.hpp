// IFrameWindow: a window of the class library's frame window class. A
// top-level frame keeps its id word in its extra bytes; a frame inside
// another window is a child window with that id.
#ifndef KOR_IFRAME_HPP
#define KOR_IFRAME_HPP

#include "ihandler.hpp"
#include "iwindow.hpp"

// Carried by every frame window: turns the frame's help commands into help
// types for the help window that serves the frame.
class ICL_API IFrameHandler : public IHandler {
public:
    enum : unsigned short { keysHelpCommand = 0x8012, indexHelpCommand = 0x8013, generalHelpCommand = 0x8014 };

    IFrameHandler();
    ~IFrameHandler() override;

protected:
    Boolean dispatchHandlerEvent(IEvent& event) override;
};

class ICL_API IFrameWindow : public IWindow {
public:
    // A frame with the given id. With a parent it is a child of the parent;
    // otherwise a top-level window, owned by the owner when one is given.
    explicit IFrameWindow(unsigned short id, IWindow* parent = 0, IWindow* owner = 0);
    // A frame window object that is not given a window yet.
    IFrameWindow();
    ~IFrameWindow() override;

    // The class library's frame window class; every frame class name
    // begins with this prefix.
    static const char* className();

    enum : unsigned short { clientWindowId = 0x8008 };
    // Makes a child window of the frame its client window.
    IFrameWindow& setClient(IWindow* client);
    IWindow* client() const { return fClient; }

private:
    void create(unsigned short id, IWindow* parent, IWindow* owner);
    IFrameHandler* fFrameHandler;
    IWindow* fClient;
};

#endif
