/*
 * Checks service mail, which packs a chosen file into a password-protected zip beside it and then
 * hands the archive to a mail program or, when none is found, to a mailto link. SetUp replaces
 * MailLauncher::startProgram and the desktop opener with recorders of what would have been started
 * or opened. TearDown restores them together with findMailProgram, which single tests override.
 * Archives are checked with an external 7z, so SetUp fails when it is not on the PATH. File choice
 * goes through ScopedDialogHook on TTopMostOpenDialog.
 */
#include "shell/ServiceMail.h"
#include "common/DialogRunner.h"
#include "common/WebLink.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/Preferences.h"
#include "platform/Registry.h"
#include "platform/ZipFile.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

namespace {

// Runs 7z (Debian p7zip-full), a reader of AES zip archives apart from our writer.
struct SevenZip
{
    int exitCode = -1;
    QByteArray output;
};
// exitCode stays -1 when 7z is not found or does not finish within 30 seconds, so a caller
// expecting 0 fails rather than hanging. Only standard output is kept.
SevenZip run7z(const QStringList& arguments)
{
    SevenZip result;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("7z"));
    if (program.isEmpty())
        return result;
    QProcess process;
    process.start(program, arguments);
    // Closing the input gives 7z end of input instead of leaving it waiting on a prompt.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000))
        return result;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    return result;
}

class ServiceMailTest : public QyTest
{
protected:
    void SetUp() override
    {
        LoadPreferences(ctx());
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("7z")).isEmpty())
            << "7z of p7zip-full is needed";
        // The previous launcher functions are saved before being replaced, so TearDown can put
        // them back.
        previousStart = MailLauncher::startProgram;
        previousFind = MailLauncher::findMailProgram;
        // Records each program started, keeps only the last call's arguments, and reports success
        // without running anything.
        MailLauncher::startProgram = [this](const QString& program, const QStringList& args) {
            started << program;
            arguments = args;
            return true;
        };
        setDesktopOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        MailLauncher::startProgram = previousStart;
        setDesktopOpener(nullptr);
        MailLauncher::findMailProgram = previousFind;
    }

    // The folder is created when missing, and the QFile destructor closes the file before the path
    // is used.
    QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QStringList started;
    QStringList arguments;
    QList<QUrl> opened;
    decltype(MailLauncher::startProgram) previousStart;
    decltype(MailLauncher::findMailProgram) previousFind;
};

TEST_F(ServiceMailTest, ZipOpensWithThePasswordAndHoldsTheFile)
{
    QByteArray records;
    // 50 records of 748 letters plus CRLF, 750 bytes each, 37,500 bytes in all.
    for (int i = 0; i < 50; ++i)
        records += QByteArray(748, char('A' + i % 26)) + "\r\n";
    const QString file = writeFile(env.path("IRS"), "IRSTAX", records);
    // The archive is the chosen file's name with ".ZIP" added, in the same folder: IRS/IRSTAX
    // gives IRS/IRSTAX.ZIP.
    const QString archive = ServiceArchivePath(file);
    EXPECT_EQ(env.path("IRS/IRSTAX.ZIP"), archive);
    // A file already stands at the archive path, and the new archive must still open and hold only
    // the chosen file.
    writeFile(env.path("IRS"), "IRSTAX.ZIP", "an older archive");
    WriteEncryptedZip(archive, file, QStringLiteral("KX7354KX7354"));

    // -slt lists each entry's technical fields, such as its path and method, one per line.
    const SevenZip listing = run7z({"l", "-slt", "-pKX7354KX7354", archive});
    ASSERT_EQ(0, listing.exitCode) << listing.output.toStdString();
    EXPECT_TRUE(listing.output.contains("Path = IRSTAX\n")) << "the file alone, no folder";
    EXPECT_TRUE(listing.output.contains("AES-256")) << listing.output.toStdString();
    // -so extracts to standard output, so the output must equal the file's bytes.
    const SevenZip extracted = run7z({"x", "-so", "-pKX7354KX7354", archive, "IRSTAX"});
    ASSERT_EQ(0, extracted.exitCode);
    EXPECT_EQ(records, extracted.output);
    EXPECT_NE(0, run7z({"t", "-pWRONG", archive}).exitCode) << "the password protects it";
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(records, original.readAll()) << "the chosen file stays as it was";
}

TEST_F(ServiceMailTest, ServiceMailAttachesTheArchiveThroughXdgEmail)
{
    // An owner-executable script is enough to be found and named as the mail program, since
    // startProgram is replaced and never runs it.
    const QString mailProgram = writeFile(env.path("bin"), "xdg-email", "#!/bin/sh\n");
    QFile::setPermissions(mailProgram, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    MailLauncher::findMailProgram = [mailProgram] { return mailProgram; };
    // The registry's W2C report folder is where the open dialog is expected to start.
    Registry(QStringLiteral("QUILLARY"))
        .writeString(QStringLiteral("Efile\\QY2010"), QStringLiteral("W2CREPORTDIR"),
                     env.path("W2C"));
    const QString file = writeFile(env.path("W2C"), "W2REPORT", "RCA record\r\n");
    QString startFolder;
    ScopedDialogHook open("TTopMostOpenDialog", [&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        startFolder = files.directory().absolutePath();
        files.selectFile(file);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(runCommand([] { SendServiceMail(MailService::SsaW2cEfile); }));
    EXPECT_EQ(env.path("W2C"), startFolder);
    EXPECT_EQ(QStringList{mailProgram}, started);
    const QString archive = env.path("W2C/W2REPORT.ZIP");
    EXPECT_TRUE(QFile::exists(archive));
    // The recipient is the last argument, and the subject and attachment each follow their flag.
    ASSERT_GE(arguments.size(), 2);
    EXPECT_EQ(QStringLiteral("efile@quillary.com"), arguments.last());
    EXPECT_EQ(QStringLiteral("2010 SSA (W2C) EFILE Service"),
              arguments.value(arguments.indexOf("--subject") + 1));
    EXPECT_EQ(archive, arguments.value(arguments.indexOf("--attach") + 1));
    // When a mail program is found, no mailto link is opened.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ServiceMailTest, WithoutAMailProgramTheMailtoLinkNamesTheArchive)
{
    // No mail program, so SendServiceMail falls back to the desktop opener with a mailto link.
    MailLauncher::findMailProgram = [] { return QString(); };
    const QString file = writeFile(ctx().folders.BulkTinFolder, "BULKTIN.TXT", "1;123456789\r\n");
    ScopedDialogHook open("TTopMostOpenDialog", [&](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(file);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(runCommand([] { SendServiceMail(MailService::TinMatching); }));
    EXPECT_TRUE(started.isEmpty());
    ASSERT_EQ(1, opened.size());
    const QUrl& link = opened.first();
    EXPECT_EQ(QStringLiteral("mailto"), link.scheme());
    EXPECT_EQ(QStringLiteral("tinmatching@quillary.com"), link.path());
    const QUrlQuery query(link);
    EXPECT_EQ(QStringLiteral("2010 TIN MATCHING Service"),
              query.queryItemValue("subject", QUrl::FullyDecoded));
    const QString body = query.queryItemValue("body", QUrl::FullyDecoded);
    // The body tells the user to attach the archive and names it with native separators, because a
    // mailto link cannot carry an attachment.
    EXPECT_TRUE(body.startsWith("IMPORTANT: Attach the following password protected file to this "
                                "email\n\n" +
                                QDir::toNativeSeparators(ServiceArchivePath(file))))
        << body;
    // The encoded link carries the body's newlines as %0A and no raw spaces.
    EXPECT_TRUE(link.toString(QUrl::FullyEncoded).contains("%0A"));
    EXPECT_FALSE(link.toString(QUrl::FullyEncoded).contains(' '));
}

TEST_F(ServiceMailTest, CancelledChoiceWritesNoArchiveAndOpensNoMail)
{
    // The file choice is cancelled, so no archive is written and neither the mail program nor a
    // link is started.
    ScopedDialogHook open("TTopMostOpenDialog", [](QDialog&) { return int(QDialog::Rejected); });
    writeFile(ctx().folders.IrsFolder, "IRSTAX", "T record\r\n");
    EXPECT_TRUE(runCommand([] { SendServiceMail(MailService::IrsEfile); }));
    EXPECT_FALSE(QFile::exists(QDir(ctx().folders.IrsFolder).filePath("IRSTAX.ZIP")));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ServiceMailTest, SupportMailHasNoAttachment)
{
    // Support mail is sent with no mail program and no file choice, and the check is on the
    // subject and body of the mailto link.
    MailLauncher::findMailProgram = [] { return QString(); };
    EXPECT_TRUE(runCommand([] { SendServiceMail(MailService::Support); }));
    ASSERT_EQ(1, opened.size());
    const QUrlQuery query(opened.first());
    EXPECT_EQ(QStringLiteral("QY2010 Technical Support"),
              query.queryItemValue("subject", QUrl::FullyDecoded));
    EXPECT_TRUE(query.queryItemValue("body", QUrl::FullyDecoded)
                    .contains(QStringLiteral("Have you tried our FAQ website?")));
}

} // namespace
