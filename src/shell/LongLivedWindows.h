#pragma once

class TqyMain;
class TQYDM;
class TqyLocateClient;

// The long-lived windows that the main window works with, made once at start after the data
// module, in the start-up order, and wired to the main window's services.
struct AppWindows
{
    TqyLocateClient* locateClient = nullptr;
};

AppWindows CreateLongLivedWindows(TqyMain& main, TQYDM& dataModule);
