#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// The maker's outsourcing services that take a file by mail, and its technical support.
enum class MailService { IrsEfile, SsaW2Efile, SsaW2cEfile, TinMatching, PrintAndMail, Support };

// A mail as the user's mail program is to show it for review.
struct MailMessage
{
    QString to;
    QString subject;
    QString body;         // the message text (line breaks as "\n")
    QString attachment;   // the archive to attach; empty for none
    QString fallbackBody; // the body of the mailto: link, which carries no attachment
};

// What a service mails and where its file is looked for.
struct ServiceMailSpec
{
    QString folder;  // the open dialog's start folder
    QString filter;  // the open dialog's filter (Qt form)
    QString title;   // the open dialog's title
    QString subject; // "2010" + the service's subject text
};
ServiceMailSpec ServiceMailSpecOf(MailService service);

// The archive name of a chosen file: its extension replaced by ".ZIP" (IRSTAX gives IRSTAX.ZIP).
QString ServiceArchivePath(const QString& filePath);
// The mail of a service for an archive (empty for the support mail).
MailMessage ComposeServiceMail(MailService service, const QString& archivePath);
// The mailto: link of a mail, every part percent-encoded.
QUrl MailtoUrl(const MailMessage& message);

// Opens mails in the user's mail program: through xdg-email with the attachment when that
// program is installed, otherwise through the mailto: link. Nothing is sent by the program.
class MailLauncher
{
public:
    // Starts an existing executable with an argument list; tests replace it.
    static std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
    // Where xdg-email is; empty when it is not installed. Tests replace it.
    static std::function<QString()> findMailProgram;

    static void open(const MailMessage& message);
};

// The Module menu's service commands and the Help menu's support mail: choose the file, pack it
// with the database password, open the mail.
void SendServiceMail(MailService service);
