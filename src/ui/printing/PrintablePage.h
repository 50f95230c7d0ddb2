#pragma once

// What a page of the main window prints when the print command (Ctrl+I) is
// given while it is shown. A page, or any object among its children, takes
// this on; the main window only asks the page that is shown.

class PrintablePage
{
public:
    virtual ~PrintablePage() = default;
    virtual void printPage() = 0;
};
