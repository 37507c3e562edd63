#pragma once

#include <QString>

// Helpers on files, folders and the platform that the engine and the windows share.

// The name of the operating platform the printing code asks about ("WINNT" family here).
QString GetPlatformName();

QString GetWindowsUserName();
bool IsValidFileName(const QString& name);
bool EnsureFolder(const QString& folder);
QString ReadFileHead(const QString& fileName, int n);
