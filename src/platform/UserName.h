#pragma once

#include <QString>

// The station's logon name as the system reports it (the login name here).
namespace UserName {

QString logonName();
// Tests set the name the system would report; an empty override ends it.
void setOverride(const QString& name);
void clearOverride();

} // namespace UserName
