// formimages LAYOUT_FOLDER DATABASE_FILE [PREVIEW_FOLDER]
// Draws every layout file of the folder and writes the form-image database; with a preview
// folder, also plays each image into a PNG there, so a layout can be checked by eye.

#include "FormImageBuilder.h"

#include "platform/emf/EmfPlayer.h"
#include "platform/emf/EmfReader.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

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
    const QStringList args = app.arguments();
    if (args.size() != 3 && args.size() != 4) {
        std::fprintf(stderr, "usage: formimages LAYOUT_FOLDER DATABASE_FILE [PREVIEW_FOLDER]\n");
        return 2;
    }
    try {
        const std::vector<FormImage> images = drawFormImages(args.at(1));
        writeFormImageDatabase(args.at(2), images);
        std::printf("formimages: %d form images written to %s\n", int(images.size()),
                    qPrintable(args.at(2)));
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
