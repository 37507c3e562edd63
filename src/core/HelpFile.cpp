/*
 * Tells the user that the help file is missing, for the contents and for a numbered topic, naming
 * the file in the message; no file is opened.
 */
#include "HelpFile.h"

#include "UserError.h"

namespace {

const char* const HelpFileName = "QYTFP10.CHM";

} // namespace

void ShowHelpContents(const QString& caption)
{
    MessageBoxTopmost(QStringLiteral("The help file ") + QLatin1String(HelpFileName) +
                          QStringLiteral(" is not available on this workstation."),
                      caption, 1, 0, 2);
}

void ShowHelpTopic(int topic)
{
    MessageBoxTopmost(
        QStringLiteral("The help file ") + QLatin1String(HelpFileName) +
            QStringLiteral(" (topic %1) is not available on this workstation.").arg(topic),
        QStringLiteral("What's this?"), 1, 0, 2);
}
