// formimages LAYOUT_FOLDER DATABASE_FILE [--fonts FONT_FILE] [PREVIEW_FOLDER]
// Draws every layout file of the folder and writes the form-image database and, beside it, the
// PCL overlay files of the laser printer kind; with --fonts, also the soft-font stream that
// the overlays write with; with a preview folder, also plays each image into a PNG there, so a
// layout can be checked by eye.

#include "FormImageBuilder.h"
#include "PclOverlay.h"

#include "platform/emf/EmfPlayer.h"
#include "platform/emf/EmfReader.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

constexpr int kPreviewDpi = 150;

bool writePreview(const FormImage& image, const QDir& folder)
{
    const EmfReadResult read = EmfReader::read(image.emf);
    if (!read.ok())
        return false;
    const EmfRectL& frame = read.document.header.frame;
    const QSize size(qRound((frame.right + 1) / 2540.0 * kPreviewDpi),
                     qRound((frame.bottom + 1) / 2540.0 * kPreviewDpi));
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    EmfPlayer(read.document).play(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return page.save(folder.filePath(image.formId + QStringLiteral(".png")));
}

} // namespace

int main(int argc, char** argv)
{
    // Text widths are measured in the real fonts, which needs a GUI application but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    QString fontFile;
    if (const qsizetype at = args.indexOf(QStringLiteral("--fonts")); at > 0) {
        if (at + 1 < args.size())
            fontFile = args.at(at + 1);
        args.remove(at, std::min<qsizetype>(2, args.size() - at));
    }
    if (args.size() != 3 && args.size() != 4) {
        std::fprintf(stderr, "usage: formimages LAYOUT_FOLDER DATABASE_FILE [--fonts FONT_FILE] "
                             "[PREVIEW_FOLDER]\n");
        return 2;
    }
    const auto writeFile = [](const QString& path, const QByteArray& bytes) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw std::runtime_error("cannot write " + path.toStdString());
    };
    try {
        const std::vector<FormImage> images = drawFormImages(args.at(1));
        writeFormImageDatabase(args.at(2), images);
        std::printf("formimages: %d form images written to %s\n", int(images.size()),
                    qPrintable(args.at(2)));
        const QDir forms = QFileInfo(args.at(2)).absoluteDir();
        const std::map<QString, QByteArray> overlays = drawOverlays(args.at(1));
        for (const auto& [name, bytes] : overlays)
            writeFile(forms.filePath(name), bytes);
        std::printf("formimages: %d overlays written\n", int(overlays.size()));
        if (!fontFile.isEmpty())
            writeFile(fontFile, softFontStream());
        if (args.size() == 4) {
            const QDir previews(args.at(3));
            if (!QDir().mkpath(previews.absolutePath()))
                throw std::runtime_error("cannot make the preview folder");
            for (const FormImage& image : images) {
                if (!writePreview(image, previews))
                    throw std::runtime_error("cannot write the preview of " +
                                             image.formId.toStdString());
            }
        }
    } catch (const FormLayoutError& error) {
        std::fprintf(stderr, "formimages: %s\n", qPrintable(error.message()));
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "formimages: %s\n", error.what());
        return 1;
    }
    return 0;
}
