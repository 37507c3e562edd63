#pragma once

#include <QString>
#include <sys/types.h>

// The station's logon name as the system reports it (the login name here).
namespace UserName {

QString logonName();
// The login name of a user; empty when the system knows none.
QString nameOf(uid_t user);
// The same as messages name a user: "user" and the number when the system knows no name.
QString shownNameOf(uid_t user);
// Tests set the name the system would report; an empty override ends it.
void setOverride(const QString& name);
void clearOverride();

} // namespace UserName
