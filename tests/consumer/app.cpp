#include "ihtmlhlp.hpp"
#include "classlib/iexcept.hpp"

#include <cstdio>

int main()
{
    try {
        IFrameWindow frame(1);                         // the application's main window, id 1
        IHTMLHelpWindow help(IResourceId(1), &frame);  // help table 1 of the program's resources
        help.addLibraries("addrbook.chm");             // the help libraries for every panel

        char keyword[] = "phone numbers";
        help.show(IResourceId(500));                   // a panel
        help.showAlpha(keyword, 0);                    // a keyword search in the help libraries
        help.show("https://example.invalid/new.htm");  // a URL
        help.setUsingHelp(900).show(IHTMLHelpWindow::usingHelpType);
        help.setActiveWindow(&frame, 0)                // general help for the frame: its panel
            .show(IHTMLHelpWindow::generalHelp);       // in the help table, 100
    } catch (IAccessError& error) {                    // e.g. no help table 1 among the resources
        std::fprintf(stderr, "no help: %s\n", error.text());
        return 1;
    }
    return 0;
}
