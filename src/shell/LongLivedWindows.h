#pragma once

class TqyMain;
class TQYDM;
class TqyLocateClient;
class TqyStateInformation;
class TqyCountryCodes;

// The long-lived windows that the main window works with, made once at start after the data
// module, in the start-up order, and wired to the main window's services.
struct AppWindows
{
    TqyLocateClient* locateClient = nullptr;
    TqyStateInformation* stateInformation = nullptr;
    TqyCountryCodes* countryCodes = nullptr;
};

AppWindows CreateLongLivedWindows(TqyMain& main, TQYDM& dataModule);
