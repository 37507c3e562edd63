/*
 * Packs a file chosen for one of the outsourcing services into a password-protected archive and
 * opens a prepared mail about it in the user's mail program; the support mail skips the file.
 * ServiceMailSpecOf gives each service its dialog folder, filter, title and subject,
 * SendServiceMail asks for the file and writes the archive under the name ServiceArchivePath
 * derives, and MailLauncher::open shows ComposeServiceMail's message. Open tries xdg-email first
 * and falls back to the mailto: link from MailtoUrl, which is why each message carries two bodies.
 */
#include "ServiceMail.h"

#include "common/TopMostDialogs.h"
#include "common/WebLink.h"
#include "core/AppContext.h"
#include "core/FormTypeTable.h"
#include "core/Preferences.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"
#include "platform/Registry.h"
#include "platform/ZipFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

namespace {

// The services' own addresses and lines; the maker's support comes from the settings.
struct ServiceContact
{
    const char* mail;
    const char* telephone;
};
const ServiceContact kEfile{"efile@quillary.com", "1-800-555-0142"};
const ServiceContact kTinMatching{"tinmatching@quillary.com", "1-800-555-0143"};
const ServiceContact kPrintAndMail{"printandmail@quillary.com", "1-800-555-0144"};
const char* const kFaqPage = "FAQ.php";

// The last four characters of the year name, which lead each filing service's subject.
QString year()
{
    return AppContext::yearName().right(4);
}

// The stored folder wins only when it is non-empty and names an existing directory, so a missing
// entry and a deleted folder both give the fallback.
QString folderSetting(const char* value, const QString& fallback)
{
    // The folders that the transmittal tools remember, else the service's own folder.
    const QString folder = Registry(QStringLiteral("QUILLARY"))
                               .readString(QStringLiteral("Efile\\") + AppContext::yearName(),
                                           QLatin1String(value), QString());
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : fallback;
}

// One filter entry per form, in the order listed, shaped "Name (CODE_ files) (CODE_*.txt)"; the
// ";;" join is the file dialog's separator between choices, so each form is its own selectable
// filter.
QString printAndMailFilter()
{
    const int order[] = {ft1098, ft1098C, ft1098E,   ft1098T,  ftA,   ftB,   ftC,
                         ftCAP,  ftDIV,   ftG,       ftH,      ftINT, ftLTC, ftMISC,
                         ftOID,  ftPATR,  ftQ,       ftR,      ftS,   ftSA,  ft3921,
                         ft3922, ft5498,  ft5498ESA, ft5498SA, ftW2G, ftW2};
    QStringList entries;
    for (int form : order) {
        // Only the table code after its first character appears in the file pattern.
        const QString code = FormTypeTableCode(form).mid(1);
        entries << FormTypeName(form) + QStringLiteral(" (") + code + QStringLiteral("_ files) (") +
                       code + QStringLiteral("_*.txt)");
    }
    return entries.join(QStringLiteral(";;"));
}

QString contactLines(const ServiceContact& contact)
{
    return QLatin1String(contact.telephone) + QLatin1Char('\n') + QLatin1String(contact.mail);
}

} // namespace

// The four filing services start in the folder remembered under their own value, print and mail
// always in its application folder. Support has no file to pick, so it breaks out of the switch
// and gets only a subject.
ServiceMailSpec ServiceMailSpecOf(MailService service)
{
    const AppFolders& folders = ctx().folders;
    switch (service) {
    case MailService::IrsEfile:
        return {folderSetting("IRSTAXDIR", folders.IrsFolder),
                QStringLiteral("IRSTAX (Pub. 1220 compliant) (IRSTAX)"),
                QStringLiteral("Locate the IRSTAX file to be processed..."),
                year() + QStringLiteral(" IRS EFILE Service")};
    case MailService::SsaW2Efile:
        return {folderSetting("W2REPORTDIR", folders.SsaW2Folder),
                QStringLiteral("W2REPORT (EFW2 compliant) (W2REPORT)"),
                QStringLiteral("Locate the W2REPORT file to be processed..."),
                year() + QStringLiteral(" SSA (W2) EFILE Service")};
    case MailService::SsaW2cEfile:
        return {folderSetting("W2CREPORTDIR", folders.SsaW2cFolder),
                QStringLiteral("W2REPORT (EFW2C compliant) (W2REPORT)"),
                QStringLiteral("Locate the W2REPORT file to be processed..."),
                year() + QStringLiteral(" SSA (W2C) EFILE Service")};
    case MailService::TinMatching:
        return {folderSetting("BULKTINDIR", folders.BulkTinFolder),
                QStringLiteral("BULKTIN (Pub. 2108A compliant) (BULKTIN.TXT)"),
                QStringLiteral("Locate the BULKTIN file to be processed..."),
                year() + QStringLiteral(" TIN MATCHING Service")};
    case MailService::PrintAndMail:
        return {folders.PMailFolder, printAndMailFilter(),
                QStringLiteral("Locate the PRINT AND MAIL file to be processed..."),
                year() + QStringLiteral(" PMAIL Service")};
    case MailService::Support:
        break;
    }
    return {QString(), QString(), QString(),
            AppContext::yearName() + QStringLiteral(" Technical Support")};
}

// completeBaseName drops only the last suffix and the archive stays in the file's folder:
// "/out/BULKTIN.TXT" gives "/out/BULKTIN.ZIP", "/out/a.b.txt" gives "/out/a.b.ZIP".
QString ServiceArchivePath(const QString& filePath)
{
    const QFileInfo info(filePath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".ZIP"));
}

// body goes to xdg-email, which attaches the archive itself; fallbackBody goes into the mailto:
// link, which cannot, so it names the archive path in native separators and asks the user to
// attach it.
MailMessage ComposeServiceMail(MailService service, const QString& archivePath)
{
    MailMessage mail;
    mail.subject = ServiceMailSpecOf(service).subject;
    mail.attachment = archivePath;
    const QString archive = QDir::toNativeSeparators(archivePath);
    const Preferences& p = ctx().prefs;
    switch (service) {
    case MailService::IrsEfile:
    case MailService::SsaW2Efile:
    case MailService::SsaW2cEfile:
    // These four share one text; only TIN matching uses its own contact, kind and service name.
    case MailService::TinMatching: {
        const bool tin = service == MailService::TinMatching;
        const ServiceContact& contact = tin ? kTinMatching : kEfile;
        mail.to = QLatin1String(contact.mail);
        const QString kind = tin ? QStringLiteral("TIN MATCHING") : QStringLiteral("EFILE");
        const QString name =
            tin ? QStringLiteral("TIN Matching Service") : QStringLiteral("EFILE Service");
        mail.body = QStringLiteral("Enter your ") + kind +
                    QStringLiteral(" order number below,\n\nORDER NUMBER (Required): \n\n"
                                   "You should receive a return receipt for this email shortly."
                                   "\n\nQuillary's ") +
                    name + QLatin1Char('\n') + contactLines(contact);
        mail.fallbackBody =
            QStringLiteral("IMPORTANT: Attach the following password protected file to this "
                           "email\n\n") +
            archive + QStringLiteral("\n\nEnter your ") + kind +
            QStringLiteral(" ORDER NUMBER: \n\nClick 'Send'\n\nYou should receive a return "
                           "receipt for this email shortly.\n\nQuillary ") +
            name + QLatin1Char('\n') + contactLines(contact);
        break;
    }
    case MailService::PrintAndMail:
        mail.to = QLatin1String(kPrintAndMail.mail);
        mail.body =
            QStringLiteral("Enter your PRINT AND MAIL order number below,\n\nORDER NUMBER "
                           "(Required): \n\nEnter a fax number where CONTROL TOTALS can be faxed:"
                           "\n\nFAX NUMBER (Required): \n\nYou should receive a return receipt for "
                           "this email shortly.\n\nQuillary's Print and Mail Service\n") +
            contactLines(kPrintAndMail);
        mail.fallbackBody =
            QStringLiteral("Attach the following password protected file to this email\n\n") +
            archive +
            QStringLiteral("\n\nEnter your PRINT AND MAIL ORDER NUMBER below\n\nORDER NUMBER: "
                           "\n\nEnter a FAX NUMBER where CONTROL TOTALS can be faxed\n\nFAX "
                           "NUMBER: \n\nClick 'Send'\n\nYou should receive a return receipt for "
                           "this email shortly.\n\nQuillary Print and Mail Service\n") +
            contactLines(kPrintAndMail);
        break;
    // The support mail never carries an attachment, whatever archivePath was passed.
    case MailService::Support: {
        mail.to = p.SupportEMail;
        mail.attachment.clear();
        // Resolution replaces the site address's last path segment with the FAQ page unless the
        // address ends with "/", where the page is appended.
        const QString faq = QUrl(p.MakerWebSite).resolved(QUrl(QLatin1String(kFaqPage))).toString();
        const QString contact = QStringLiteral("Quillary Technical Support\n") +
                                p.SupportTelephone + QLatin1Char('\n') + p.SupportEMail;
        mail.body = QStringLiteral("\n\nDescribe above the problem you are experiencing.\n"
                                   "Be sure to include your name and telephone number in this "
                                   "correspondence.\n\nHave you tried our FAQ website?\n\n") +
                    faq + QStringLiteral("\n\n") + contact;
        mail.fallbackBody =
            QStringLiteral("Describe the problem you are experiencing in the space below.\n\n\n"
                           "\n\n\nBe sure to include your name and telephone number in this "
                           "correspondence.\n\nHave you tried our FAQ website?\n\n") +
            faq + QStringLiteral("\n\n") + contact;
        break;
    }
    }
    return mail;
}

// Subject and fallback body are percent-encoded by hand and set in strict mode so Qt keeps that
// encoding: a subject "A&B" becomes "subject=A%26B" and each line break in the body "%0A". The
// body and attachment fields are not used.
QUrl MailtoUrl(const MailMessage& message)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(message.to);
    // Every part is percent-encoded, so a name with "&" or "?" cannot change the link.
    const auto encode = [](const QString& text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    url.setQuery(QStringLiteral("subject=") + encode(message.subject) + QStringLiteral("&body=") +
                     encode(message.fallbackBody),
                 QUrl::StrictMode);
    return url;
}

// By default the program runs detached, and the result says whether it started.
std::function<bool(const QString&, const QStringList&)> MailLauncher::startProgram =
    [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
// By default the executable search path is searched; an empty result means xdg-email was not
// found.
std::function<QString()> MailLauncher::findMailProgram = [] {
    return QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
};

// The recipient goes last, after the options. The mailto: link is used when the program is
// missing, not executable, or fails to start.
void MailLauncher::open(const MailMessage& message)
{
    const QString program = findMailProgram();
    const QFileInfo info(program);
    // Only an existing executable is started, with an argument list and no shell.
    if (!program.isEmpty() && info.isFile() && info.isExecutable()) {
        QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                              message.subject, QStringLiteral("--body"), message.body};
        if (!message.attachment.isEmpty())
            arguments << QStringLiteral("--attach") << message.attachment;
        arguments << message.to;
        if (startProgram(program, arguments))
            return;
    }
    OpenAddress(MailtoUrl(message));
}

// The support mail opens at once, with no file choice and no archive.
void SendServiceMail(MailService service)
{
    if (service == MailService::Support) {
        MailLauncher::open(ComposeServiceMail(service, QString()));
        return;
    }
    const ServiceMailSpec spec = ServiceMailSpecOf(service);
    TTopMostOpenDialog dialog;
    dialog.setWindowTitle(spec.title);
    dialog.setDirectory(spec.folder);
    dialog.setNameFilter(spec.filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Cancelling, or a dialog reporting no file, ends the command with no archive and no mail.
    if (!dialog.execute() || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().constFirst();
    const QString archive = ServiceArchivePath(file);
    {
        ScopedCursor hourglass;
        try {
            // The archive is packed with the database password from the preferences; the busy
            // cursor ends with this block, before the mail program starts.
            WriteEncryptedZip(archive, file, ctx().prefs.DatabasePassword);
        } catch (const std::runtime_error& error) {
            ShowError(QString::fromStdString(error.what()));
        }
    }
    MailLauncher::open(ComposeServiceMail(service, archive));
}
