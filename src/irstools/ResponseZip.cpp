/*
 * Takes the one expected text entry out of a bulk TIN response archive with libzip and writes it
 * beside the archive. ResponseTextFileOf gives the target file, and its bare name is also the
 * entry that is sought. The archive is opened read-only, the entry is found by a case-insensitive
 * match on its whole name and its stated size is checked against a cap. The entry is then streamed
 * in 64 KiB blocks into a QSaveFile, which is committed only after every block is written. Each
 * failure fills result.error and returns early, and the unique_ptr closers release the entry and
 * the archive on every path.
 */
#include "ResponseZip.h"

#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <zip.h>

namespace {

// A response of 100,000 lines is a few megabytes; anything far larger is not one.
constexpr zip_uint64_t MaxResponseBytes = 256ull * 1024 * 1024;

// Deleter for the archive; zip_discard closes it without writing any changes, which fits an
// archive opened read-only.
struct ArchiveCloser
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
// Deleter for the open entry; because entry is declared after archive, it is destroyed first,
// before the archive it reads from.
struct EntryCloser
{
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

} // namespace

// completeBaseName drops only the last suffix, so "/in/A.TXT.1.ZIP" gives "A.TXT.1" and then
// "/in/A.TXT.1.TXT"; a name without a dot keeps its whole name and gains ".TXT".
QString ResponseTextFileOf(const QString& zipFile)
{
    const QFileInfo info(zipFile);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".TXT"));
}

TResponseZipResult ExtractBulkTinResponse(const QString& zipFile, const QString& password,
                                          const std::function<bool(const QString&)>& confirmReplace)
{
    TResponseZipResult result;
    result.textFile = ResponseTextFileOf(zipFile);
    // The bare file name is what each entry name must equal, so an entry such as "x/A.TXT.1.TXT"
    // never matches.
    const QString wanted = QFileInfo(result.textFile).fileName();
    const QString shown = QDir::toNativeSeparators(zipFile);

    int error = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY, &error));
    if (!archive) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, error);
        result.error = QStringLiteral("Unable to open the archive ") + shown +
                       QStringLiteral(": ") + QString::fromLocal8Bit(zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
        return result;
    }
    // The default password is used for every encrypted entry read later; toLatin1 turns characters
    // outside Latin-1 into '?'.
    if (!password.isEmpty())
        zip_set_default_password(archive.get(), password.toLatin1().constData());

    // Only an entry whose whole name is the expected file name: no folder, no other file.
    zip_int64_t index = -1;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // ZIP_FL_ENC_GUESS has libzip guess the stored encoding and return UTF-8, hence fromUtf8;
        // a null name is skipped.
        const char* name = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        // The first case-insensitive match wins, and any later entry of the same name is ignored.
        if (name && QString::fromUtf8(name).compare(wanted, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        result.error = QStringLiteral("The archive ") + shown +
                       QStringLiteral(" does not hold the response file ") + wanted +
                       QLatin1Char('.');
        return result;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    // This checks the size the archive states, when it states one; the read loop below checks
    // again against the bytes actually read.
    if (zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat) != 0 ||
        ((stat.valid & ZIP_STAT_SIZE) && stat.size > MaxResponseBytes)) {
        result.error = QStringLiteral("The response file ") + wanted +
                       QStringLiteral(" in the archive ") + shown +
                       QStringLiteral(" cannot be read.");
        return result;
    }

    // A link is never written through, even one that leads nowhere yet.
    const QFileInfo existing(result.textFile);
    // isSymLink is true even for a dangling link, for which exists() would report false.
    if (existing.isSymLink()) {
        result.error = QStringLiteral("Unable to create ") +
                       QDir::toNativeSeparators(result.textFile) +
                       QStringLiteral(": a link of that name is in the way.");
        return result;
    }
    // With no callback an existing file is never replaced; declining returns with extracted false
    // and error empty, which tells the caller it was not a failure.
    if (existing.exists() && !(confirmReplace && confirmReplace(result.textFile)))
        return result;

    std::unique_ptr<zip_file_t, EntryCloser> entry(
        zip_fopen_index(archive.get(), zip_uint64_t(index), 0));
    if (!entry) {
        result.error = QStringLiteral("Unable to extract ") + wanted + QStringLiteral(" from ") +
                       shown + QStringLiteral(": ") +
                       QString::fromLocal8Bit(zip_strerror(archive.get()));
        return result;
    }
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed
    // extraction leaves any old file of that name as it was.
    QSaveFile out(result.textFile);
    if (!out.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("Unable to create ") +
                       QDir::toNativeSeparators(result.textFile) + QStringLiteral(": ") +
                       out.errorString();
        return result;
    }
    // The response holds full TINs: no access for other users.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                       QFileDevice::WriteGroup);
    char buffer[65536];
    zip_uint64_t total = 0;
    for (;;) {
        // A negative count is a read error and zero is the end of the entry.
        const zip_int64_t read = zip_fread(entry.get(), buffer, sizeof buffer);
        if (read < 0) {
            out.cancelWriting();
            result.error = QStringLiteral("Unable to extract ") + wanted +
                           QStringLiteral(" from ") + shown + QStringLiteral(": ") +
                           QString::fromLocal8Bit(zip_file_strerror(entry.get()));
            return result;
        }
        if (read == 0)
            break;
        total += zip_uint64_t(read);
        // Counting real bytes catches an entry larger than its stated size: for a 300 MiB entry,
        // the block that crosses 256 MiB is refused before it is written.
        if (total > MaxResponseBytes) {
            out.cancelWriting();
            result.error = QStringLiteral("Unable to extract ") + wanted +
                           QStringLiteral(" from ") + shown + QLatin1Char('.');
            return result;
        }
        // The error text is taken before cancelWriting so that it describes the failed write.
        if (out.write(buffer, read) != read) {
            result.error = QStringLiteral("Unable to write ") +
                           QDir::toNativeSeparators(result.textFile) + QStringLiteral(": ") +
                           out.errorString();
            out.cancelWriting();
            return result;
        }
    }
    QString reason;
    // Only a successful commit sets extracted; reason carries the text of a failure.
    if (!CommitWholeFile(out, &reason)) {
        result.error = QStringLiteral("Unable to write ") +
                       QDir::toNativeSeparators(result.textFile) + QStringLiteral(": ") + reason;
        return result;
    }
    result.extracted = true;
    return result;
}
