/*
 * Turns parsed form layouts into enhanced-metafile images and stores them in a database table.
 * drawFormImages reads every layout file of a folder, refuses form ids that differ only in case,
 * and passes each layout to drawFormImage. drawFormImage feeds the layout's items, except those
 * flagged overlayOnly, to an ImagePainter wrapped around an EmfWriter. The painter caches GDI
 * objects under text keys and tracks what is selected, so repeated items of one style add no extra
 * create or select records. writeFormImageDatabase builds the Forms table in a temporary folder
 * beside the target and then swaps the finished file in through QSaveFile.
 */
#include "FormImageBuilder.h"

#include "db/Database.h"
#include "db/Table.h"
#include "platform/emf/EmfWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

// Logical units per inch: 2540 hundredths of a millimetre, so layout inches multiply straight into
// device coordinates.
constexpr double kUnitsPerInch = 2540; // .01 mm, the unit of the header's frame
// About 35.28 units per point (2540 / 72); used for pen widths and font heights, which the layout
// gives in points.
constexpr double kUnitsPerPoint = kUnitsPerInch / 72;

qint32 units(double inches)
{
    // Rounds to the nearest unit: 8.5 inches gives 21590, and 0.001 inch gives 2.54, which rounds
    // to 3.
    return qint32(std::lround(inches * kUnitsPerInch));
}

QPoint units(const QPointF& inches)
{
    return QPoint(units(inches.x()), units(inches.y()));
}

// Creates each pen, brush and font once and selects it only when it changes.
class ImagePainter
{
public:
    // The header frame is inclusive, so its right and bottom edges are the page size minus one
    // unit; an 8.5 by 11 inch page gives 0,0 to 21589,27939.
    explicit ImagePainter(const QSizeF& page)
        : m_writer(EmfRectL{0, 0, units(page.width()) - 1, units(page.height()) - 1})
    {
        // GDI starts with an opaque background, which would blank the rules behind each text.
        m_writer.setBkMode(EmfBkMode::Transparent);
        // This is the only place the text colour is set, so every text in the image is black.
        m_writer.setTextColor(Qt::black);
    }

    void draw(const LayoutItem& item)
    {
        switch (item.kind) {
        case LayoutItem::Kind::Line:
            usePen(item.penPoints, item.stroke);
            m_writer.moveTo(units(item.line.p1()));
            m_writer.lineTo(units(item.line.p2()));
            break;
        case LayoutItem::Kind::Box:
            usePen(item.penPoints, item.stroke);
            // A box is outlined only; the null brush keeps it from covering what was drawn before
            // it.
            useBrush(-1);
            m_writer.rectangle(rectOf(item.rect));
            break;
        case LayoutItem::Kind::Shade:
            // A shade has no outline, so only its grey fill is drawn.
            useNullPen();
            useBrush(item.greyPercent);
            m_writer.rectangle(rectOf(item.rect));
            break;
        case LayoutItem::Kind::Text:
            useFont(item.font);
            // Alignment is set before textOut because it decides whether the point is the left
            // end, centre or right end of the text on its baseline.
            useAlign(item.align);
            m_writer.textOut(units(item.at), item.text);
            break;
        }
    }

    QByteArray finish() { return m_writer.finish(); }

private:
    // Each edge is converted on its own rather than as position plus size, so two rectangles that
    // share an edge in inches also share it in units.
    static EmfRectL rectOf(const QRectF& inches)
    {
        return EmfRectL{units(inches.left()), units(inches.top()), units(inches.right()),
                        units(inches.bottom())};
    }

    // m_selected maps an object kind ("pen", "brush", "font") to the key of the object selected
    // now; a select record is written only when that key changes.
    void select(const QString& kind, const QString& key, quint32 handle)
    {
        if (m_selected.value(kind) != key) {
            m_writer.selectObject(handle);
            m_selected.insert(kind, key);
        }
    }

    void usePen(double points, LayoutStroke stroke)
    {
        // Width in units: a 0.5 pt pen gives 0.5 * 35.28 = 17.6, rounded to 18. The key holds the
        // rounded width and the stroke, so widths that round alike share one pen.
        const quint32 width = quint32(std::lround(points * kUnitsPerPoint));
        const QString key = QStringLiteral("%1/%2").arg(width).arg(int(stroke));
        if (!m_handles.contains(key)) {
            // Square caps carry a solid rule half its width past each end point; flat caps stop
            // dotted and dashed rules exactly at theirs.
            quint32 style = EmfPenStyle::Geometric | EmfPenStyle::JoinMiter;
            switch (stroke) {
            case LayoutStroke::Solid:
                style |= EmfPenStyle::Solid | EmfPenStyle::EndCapSquare;
                break;
            case LayoutStroke::Dotted:
                style |= EmfPenStyle::Dot | EmfPenStyle::EndCapFlat;
                break;
            case LayoutStroke::Dashed:
                style |= EmfPenStyle::Dash | EmfPenStyle::EndCapFlat;
                break;
            }
            m_handles.insert(key, m_writer.createExtPen(style, width, Qt::black));
        }
        select(QStringLiteral("pen"), key, m_handles.value(key));
    }

    void useNullPen()
    {
        // The null pen is keyed "null", which no created pen key equals, because those always
        // contain a slash.
        if (m_selected.value(QStringLiteral("pen")) != QLatin1String("null")) {
            m_writer.selectStockObject(EmfStock::NullPen);
            m_selected.insert(QStringLiteral("pen"), QStringLiteral("null"));
        }
    }

    // greyPercent < 0: no fill.
    void useBrush(int greyPercent)
    {
        if (greyPercent < 0) {
            if (m_selected.value(QStringLiteral("brush")) != QLatin1String("null")) {
                m_writer.selectStockObject(EmfStock::NullBrush);
                m_selected.insert(QStringLiteral("brush"), QStringLiteral("null"));
            }
            return;
        }
        // The "grey" prefix keeps brush keys apart from pen and font keys in the shared m_handles
        // map, since those keys always contain slashes.
        const QString key = QStringLiteral("grey%1").arg(greyPercent);
        if (!m_handles.contains(key)) {
            // Percent of black, rounded: 0 gives 255 (white), 100 gives 0 (black), and 25 gives
            // 255 - (6375 + 50) / 100 = 255 - 64 = 191.
            const int level = 255 - (255 * greyPercent + 50) / 100;
            m_handles.insert(
                key, m_writer.createBrush(EmfBrushStyle::Solid, QColor(level, level, level)));
        }
        select(QStringLiteral("brush"), key, m_handles.value(key));
    }

    void useFont(const LayoutFont& font)
    {
        // Every attribute that shapes the created font goes into the key, so each distinct face,
        // size and style is created once per image.
        const QString key = QStringLiteral("%1/%2/%3/%4")
                                .arg(font.face)
                                .arg(font.points)
                                .arg(font.bold)
                                .arg(font.italic);
        if (!m_handles.contains(key)) {
            EmfLogFont logFont;
            logFont.faceName = font.face;
            // A negative height asks GDI for the character (em) height rather than the cell
            // height; 10 pt becomes -353 units.
            logFont.height = -qint32(std::lround(font.points * kUnitsPerPoint));
            // 700 and 400 are the GDI bold and normal weights.
            logFont.weight = font.bold ? 700 : 400;
            logFont.italic = font.italic;
            m_handles.insert(key, m_writer.createFont(logFont));
        }
        select(QStringLiteral("font"), key, m_handles.value(key));
    }

    void useAlign(LayoutAlign align)
    {
        // Every text is anchored on its baseline. Left alignment adds no flag; only centre and
        // right add one.
        quint32 value = EmfAlign::Baseline;
        if (align == LayoutAlign::Center)
            value |= EmfAlign::Center;
        else if (align == LayoutAlign::Right)
            value |= EmfAlign::Right;
        // m_align starts empty, so the first text always writes its alignment record.
        if (!m_align || *m_align != value) {
            m_writer.setTextAlign(value);
            m_align = value;
        }
    }

    EmfWriter m_writer;
    // Created object handles by style key. Entries are never removed, so a handle is reused for
    // the rest of the image.
    QHash<QString, quint32> m_handles;
    QHash<QString, QString> m_selected;
    std::optional<quint32> m_align;
};

} // namespace

// Items flagged overlayOnly, which an overlay-foot line brings in, are left out of the image.
QByteArray drawFormImage(const FormLayout& layout)
{
    ImagePainter painter(layout.pageInches);
    for (const LayoutItem& item : layout.items)
        if (!item.overlayOnly)
            painter.draw(item);
    return painter.finish();
}

// Files are read in name order, and the images come back in that order. Ids are compared
// upper-cased, so "w2" in one file and "W2" in another is a clash whose message names both files.
std::vector<FormImage> drawFormImages(const QString& layoutFolder)
{
    const QDir folder(layoutFolder);
    if (!folder.exists())
        throw FormLayoutError(QStringLiteral("%1: no such folder").arg(layoutFolder));
    const QStringList files = folder.entryList({QStringLiteral("*.form")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        throw FormLayoutError(QStringLiteral("%1: no layout files").arg(layoutFolder));
    std::vector<FormImage> images;
    QHash<QString, QString> fileOfId;
    for (const QString& file : files) {
        const FormLayout layout = readFormLayout(folder.absoluteFilePath(file));
        const QString key = layout.formId.toUpper();
        if (fileOfId.contains(key))
            throw FormLayoutError(QStringLiteral("%1: form id %2 is taken by %3")
                                      .arg(file, layout.formId, fileOfId.value(key)));
        fileOfId.insert(key, file);
        images.push_back({layout.formId, drawFormImage(layout)});
    }
    return images;
}

void writeFormImageDatabase(const QString& databaseFile, const std::vector<FormImage>& images)
{
    const QFileInfo target(databaseFile);
    if (!QDir().mkpath(target.absolutePath()))
        throw std::runtime_error(
            QStringLiteral("cannot make the folder %1").arg(target.absolutePath()).toStdString());
    // A database opened for writing keeps lock files beside it, so it is built in a folder of
    // its own and only the finished file is copied into place.
    QTemporaryDir work(target.absolutePath() + QStringLiteral("/.formimages-XXXXXX"));
    if (!work.isValid())
        throw std::runtime_error("cannot make a work folder beside the database");
    // The database is built under the target's own file name inside the work folder.
    const QString built = work.filePath(target.fileName());
    {
        // These objects live in an inner scope so that they are destroyed after close() and before
        // the built file is read back.
        Database database;
        DatabaseOptions options;
        options.createIfMissing = true;
        database.open(built, options);
        TableDef def;
        def.name = QStringLiteral("Forms");
        // FormID is text of length 10, matching the limit of 10 characters the layout parser puts
        // on form ids.
        def.fields = {{QStringLiteral("FormID"), FieldType::Text, 10},
                      {QStringLiteral("EMF"), FieldType::Blob, 0}};
        def.indexes = {
            {QStringLiteral("IX_FORMID"), {{QStringLiteral("FormID"), false}}, true, true, false}};
        database.createTable(def);
        Table forms(database, QStringLiteral("Forms"));
        forms.open();
        // All rows go in one transaction, which is committed before the table and the database are
        // closed.
        database.startTransaction();
        for (const FormImage& image : images) {
            forms.append();
            forms.fieldByName(QStringLiteral("FormID")).setAsString(image.formId);
            forms.fieldByName(QStringLiteral("EMF")).setAsBytes(image.emf);
            forms.post();
        }
        database.commit();
        forms.close();
        database.close();
    }
    QFile builtFile(built);
    if (!builtFile.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the database just built");
    // QSaveFile replaces the target only on commit, so a failure here leaves the old database in
    // place. The work folder is removed when work goes out of scope.
    QSaveFile out(databaseFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(builtFile.readAll()) < 0 || !out.commit())
        throw std::runtime_error(QStringLiteral("cannot write %1").arg(databaseFile).toStdString());
}
