#pragma once

#include "common/WebLink.h"
#include "core/HelpFile.h"

#include <QString>
#include <QUrl>

class TqyMain;

// The help documents of the Help menu: its handler and the file in the USERGUIDE folder.
struct HelpDocument
{
    const char* handler;
    const char* file;
};
const QList<HelpDocument>& HelpDocuments();

// The document in the USERGUIDE folder, found whatever the letter case of its name.
QString HelpDocumentPath(const QString& fileName);
// Opens the document with the desktop's viewer; a missing file or no viewer is a user error.
void OpenHelpDocument(const QString& fileName);

// The maker's search page with the answer as its filter ("page?FilterText=answer", encoded),
// or the page alone for an empty answer.
QUrl SearchPageUrl(const QString& site, const QString& page, const QString& answer);

// Opens the folder in the desktop's file manager; a missing folder or a refusal is an error.
void ExploreFolder(const QString& folder);

// The Help menu's documents, web pages and help contexts, Sample ASCII Import Files and
// Module > Explore.
void InstallHelpMenu(TqyMain& main);
