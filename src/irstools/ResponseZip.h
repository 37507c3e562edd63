#pragma once

#include <QString>
#include <functional>

struct TResponseZipResult
{
    bool extracted = false;
    // The text file the response is read from (beside the archive).
    QString textFile;
    // Why nothing was extracted; empty when the user declined to replace a file.
    QString error;
};

// Takes the response text file out of an IRS bulk TIN-matching response archive
// ("<name>.TXT.<n>.ZIP" holds "<name>.TXT.<n>.TXT"): only the entry of that name is extracted,
// never one with a folder in its name, into the archive's own folder through a temporary file
// renamed into place. An existing file of that name is replaced only when confirmReplace says
// so; a link of that name is refused.
TResponseZipResult
ExtractBulkTinResponse(const QString& zipFile, const QString& password,
                       const std::function<bool(const QString&)>& confirmReplace);

// The response text file's name for an archive: its extension changed to ".TXT".
QString ResponseTextFileOf(const QString& zipFile);
