// The places of the class library's help window operations. Frame windows
// drive whatever help window answers their help-window query through these
// places of its virtual table: the operations that a help window adds after
// all of IWindow's, in this order. Only the help-type operation is called.
#ifndef KOR_IHELPWIN_HPP
#define KOR_IHELPWIN_HPP

#include "ireslib.hpp"
#include "iwindow.hpp"

class IFrameWindow;

class IHelpWindow : public IWindow {
public:
    enum HelpType : unsigned char { index, general, contents, keys, usingHelp };
    using IWindow::show;

    virtual IHelpWindow& setActiveWindow(IFrameWindow* activeWindow, IFrameWindow* otherWindow) = 0;
    virtual IHelpWindow& setAssociatedWindow(IFrameWindow* associatedWindow) = 0;
    virtual IHelpWindow& addLibraries(const char* libraries) = 0;
    virtual IHelpWindow& setHelpTable(const IResourceId& helpTableId) = 0;
    virtual IHelpWindow& setUsingHelp(unsigned long panelId) = 0;
    virtual IHelpWindow& show(HelpType helpType) = 0;
};

// The event with which a frame window asks for its help window; the answer
// is the help window's address.
enum : unsigned long { IC_HELPWINDOW_QUERY = 0xFFC9 };

#endif
