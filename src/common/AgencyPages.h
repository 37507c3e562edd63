#pragma once

#include <QString>

// The web pages of the agencies that the program opens.
struct AgencyPages
{
    static QString IrsFire();
    static QString IrsFireTest();
    static QString IrsTinMatching();
    static QString SsaBso();
};
