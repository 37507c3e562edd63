/*
 * Packs one file as a deflated, AES-256 encrypted zip entry. The source is read whole into memory,
 * libzip builds the archive under a unique name beside the target, and the result is synced to
 * disk and then renamed over the target. Each failure after the temporary file is made removes it,
 * then throws std::runtime_error.
 */
#include "ZipFile.h"

#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <stdexcept>
#include <zip.h>

namespace {

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

QString zipError(zip_t* archive)
{
    return QString::fromLocal8Bit(zip_strerror(archive));
}

} // namespace

void WriteEncryptedZip(const QString& archivePath, const QString& filePath, const QString& password)
{
    QFile source(filePath);
    if (!source.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read ") + QDir::toNativeSeparators(filePath) +
             QStringLiteral(": ") + source.errorString());
    // zip_source_buffer below points into this array without taking it over, so data must stay
    // alive until zip_close has written the archive.
    const QByteArray data = source.readAll();
    source.close();

    // A name that no other file has, in the archive's folder, so the rename is atomic.
    QTemporaryFile temporary(archivePath + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        fail(QStringLiteral("Cannot create ") + QDir::toNativeSeparators(archivePath) +
             QStringLiteral(": ") + temporary.errorString());
    const QString temporaryPath = temporary.fileName();
    // Only the unique name is kept; closing lets zip_open reopen the file by path and truncate it.
    temporary.close();

    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(temporaryPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&reason));
        zip_error_fini(&reason);
        fail(QStringLiteral("Cannot create ") + QDir::toNativeSeparators(archivePath) +
             QStringLiteral(": ") + text);
    }
    bool written = false;
    QString failure;
    zip_source_t* buffer =
        zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
    const QByteArray name = QFileInfo(filePath).fileName().toUtf8();
    const QByteArray secret = password.toUtf8();
    const zip_int64_t index =
        buffer ? zip_file_add(archive, name.constData(), buffer, ZIP_FL_ENC_UTF_8) : -1;
    // A source that could not be added still belongs to the caller and is freed here; once added,
    // the archive owns it.
    if (index < 0) {
        failure = zipError(archive);
        if (buffer)
            zip_source_free(buffer);
    } else if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) < 0 ||
               zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256,
                                       secret.constData()) < 0) {
        failure = zipError(archive);
    } else if (zip_close(archive) == 0) {
        // Compression, encryption and writing happen inside zip_close, so a full disk shows up
        // here.
        written = true;
    } else {
        failure = zipError(archive);
    }
    if (!written) {
        // zip_discard closes the archive without writing it, in every failure branch.
        zip_discard(archive);
        QFile::remove(temporaryPath);
        fail(QStringLiteral("Cannot write ") + QDir::toNativeSeparators(archivePath) +
             QStringLiteral(": ") + failure);
    }
    // The archive reaches the disk whole before it takes the place of the earlier one.
    QFile archived(temporaryPath);
    // The archive is reopened read-only only to get a descriptor to sync; a file system that
    // learns only at sync that it has no room fails here.
    if (!archived.open(QIODevice::ReadOnly) || !FlushWholeFile(archived, &failure)) {
        QFile::remove(temporaryPath);
        fail(QStringLiteral("Cannot write ") + QDir::toNativeSeparators(archivePath) +
             QStringLiteral(": ") + (failure.isEmpty() ? archived.errorString() : failure));
    }
    archived.close();
    // replace is true, so an earlier archive is overwritten in one rename.
    if (!PutInPlace(temporaryPath, archivePath, true)) {
        QFile::remove(temporaryPath);
        fail(QStringLiteral("Cannot replace ") + QDir::toNativeSeparators(archivePath));
    }
}
