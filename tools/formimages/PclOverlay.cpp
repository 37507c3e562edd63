#include "PclOverlay.h"

#include "platform/PclOverlayFile.h"
#include "platform/emf/EmfFacePainter.h"
#include "platform/emf/EmfFonts.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringDecoder>
#include <cmath>
#include <optional>
#include <span>
#include <stdexcept>

namespace {

constexpr int Dpi = 300;

QString ansiChar(int code)
{
    const char byte = char(code);
    QStringDecoder decoder("windows-1252");
    return decoder.decode(QByteArray(1, byte));
}

// The glyph of an image: the black pixels' bounding box, its offsets from the reference point
// at (originX, baseline).
SoftGlyph glyphOf(const QImage& image, int originX, int baseline, int advance)
{
    SoftGlyph g;
    g.advance = advance;
    int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) { // a blank: one white dot
        g.width = g.height = 1;
        g.rows = QByteArray(1, '\0');
        return g;
    }
    g.left = x0 - originX;
    g.top = baseline - y0;
    g.width = x1 - x0 + 1;
    g.height = y1 - y0 + 1;
    const int rowBytes = (g.width + 7) / 8;
    g.rows = QByteArray(rowBytes * g.height, '\0');
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (qGray(image.pixel(x0 + x, y0 + y)) < 128)
                g.rows[y * rowBytes + x / 8] =
                    char(quint8(g.rows[y * rowBytes + x / 8]) | (0x80 >> (x % 8)));
    return g;
}

SoftFont drawFont(int id, const char* name, const QString& face, double points, bool bold,
                  bool proportional, int symbolSet, bool eightBit)
{
    SoftFont font;
    font.id = id;
    font.name = QString::fromLatin1(name);
    font.points = points;
    font.bold = bold;
    font.proportional = proportional;
    font.symbolSet = symbolSet;
    QFont qfont(face);
    qfont.setPixelSize(int(std::lround(points * Dpi / 72.0)));
    qfont.setBold(bold);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetrics metrics(qfont);
    font.baseline = metrics.ascent();
    font.cellHeight = metrics.ascent() + metrics.descent();
    const int fixedAdvance = Dpi / 10;
    std::vector<int> codes;
    for (int c = 32; c < 128; ++c)
        codes.push_back(c);
    if (eightBit)
        for (int c = 160; c < 256; ++c)
            codes.push_back(c);
    for (int code : codes) {
        const QString text = ansiChar(code);
        const int advance = proportional ? metrics.horizontalAdvance(text) : fixedAdvance;
        const int pad = font.cellHeight;
        QImage image(advance + 2 * pad, font.cellHeight + 2 * pad, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        const int baseline = pad + font.baseline;
        if (!proportional && (code == ',' || code == '+')) {
            // The check boxes: a square on the baseline, ticked with an X; wide enough to hold
            // the X of the text font that the print routines write into it.
            const int side = int(std::lround(points * Dpi / 72.0 * 0.88));
            const int x = pad + (advance - side) / 2;
            const QRect box(x, baseline - side, side, side);
            painter.fillRect(QRect(box.left(), box.top(), side, 2), Qt::black);
            painter.fillRect(QRect(box.left(), box.bottom() - 1, side, 2), Qt::black);
            painter.fillRect(QRect(box.left(), box.top(), 2, side), Qt::black);
            painter.fillRect(QRect(box.right() - 1, box.top(), 2, side), Qt::black);
            if (code == '+') {
                painter.setPen(QPen(Qt::black, 3));
                painter.drawLine(box.topLeft() + QPoint(4, 4), box.bottomRight() - QPoint(4, 4));
                painter.drawLine(box.bottomLeft() + QPoint(4, -4), box.topRight() + QPoint(-4, 4));
            }
        } else if (!proportional && QByteArray("ADFT").contains(char(code))) {
            // The barcode's bars: full, ascender, descender and tracker, 0.02 inch wide, on a
            // track 0.05 inch high whose middle is 0.05 inch above the baseline.
            const int bar = 6, track = 15, reach = 14;
            const int middle = baseline - 15;
            int top = middle - track / 2, bottom = middle + track / 2;
            if (code == 'A' || code == 'F')
                top -= reach;
            if (code == 'D' || code == 'F')
                bottom += reach;
            painter.fillRect(QRect(pad + (advance - bar) / 2, top, bar, bottom - top + 1),
                             Qt::black);
        } else {
            painter.setFont(qfont);
            painter.drawText(QPoint(pad, baseline), text);
        }
        painter.end();
        font.glyphs[code] = glyphOf(image, pad, baseline, advance);
        font.cellWidth = std::max(font.cellWidth, font.glyphs[code].width);
    }
    return font;
}

void put16(QByteArray& out, int value)
{
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

QByteArray descriptor(const SoftFont& font)
{
    QByteArray d;
    put16(d, 64);                                 // descriptor size
    d.append(char(0));                            // format: PCL bitmap
    d.append(char(font.symbolSet == 12 ? 1 : 0)); // font type: 7 or 8 bit
    d.append(char(0));                            // style MSB
    d.append(char(0));
    put16(d, font.baseline);
    put16(d, std::max(1, font.cellWidth));
    put16(d, std::max(1, font.cellHeight));
    d.append(char(0));                         // portrait
    d.append(char(font.proportional ? 1 : 0)); // spacing
    put16(d, font.symbolSet);
    const int space = font.glyphs.at(' ').advance;
    put16(d, space * 4);                                             // pitch, quarter dots
    put16(d, int(std::lround(font.points * Dpi / 72.0 * 4)));        // height, quarter dots
    put16(d, int(std::lround(font.points * Dpi / 72.0 * 4 * 0.52))); // x-height
    d.append(char(0));                                               // width type
    d.append(char(0));                                               // style LSB: upright
    d.append(char(font.bold ? 3 : 0));                               // stroke weight
    const int typeface = font.proportional ? 16602 : 4099;
    d.append(char(typeface & 0xFF));
    d.append(char(typeface >> 8));
    d.append(char(0));                     // serif style
    d.append(char(2));                     // quality: letter
    d.append(char(0));                     // placement
    d.append(char(-5));                    // underline position
    d.append(char(3));                     // underline thickness
    put16(d, font.cellHeight * 4);         // text height
    put16(d, space * 4);                   // text width
    put16(d, font.glyphs.begin()->first);  // first code
    put16(d, font.glyphs.rbegin()->first); // last code
    d.append(char(0));                     // pitch extended
    d.append(char(0));                     // height extended
    put16(d, int(std::lround(font.points * Dpi / 72.0 * 0.72 * 4)));
    d.append(QByteArray(4, '\0')); // font number
    d.append(font.name.leftJustified(16, QLatin1Char(' ')).toLatin1());
    d.append(QByteArray("Quillary 2010 form overlays: glyphs drawn from Liberation")
                 .leftJustified(59, ' '));
    return d;
}

QByteArray glyphCommand(int code, const SoftGlyph& g)
{
    QByteArray c;
    put16(c, 0x0400); // format 4, no continuation
    c.append(char(14));
    c.append(char(1)); // uncompressed bitmap
    c.append(char(0));
    c.append(char(0));
    put16(c, g.left & 0xFFFF);
    put16(c, g.top & 0xFFFF);
    put16(c, g.width);
    put16(c, g.height);
    put16(c, g.advance * 4);
    c.append(g.rows);
    return "\033*c" + QByteArray::number(code) + "E\033(s" + QByteArray::number(c.size()) + "W" + c;
}

// --- overlays ---

// The largest soft font not above the layout's size, so that a caption keeps within the room
// the image gives it.
int softFontFor(const LayoutFont& font)
{
    if (font.bold)
        return font.points >= 14 ? 0 : font.points >= 12 ? 1 : font.points >= 10 ? 2 : 3;
    return font.points >= 8 ? 4 : 5;
}

class OverlayWriter
{
public:
    QByteArray pcl;

    void moveTo(int x, int y)
    {
        pcl += "\033*p" + QByteArray::number(x) + "x" + QByteArray::number(y) + "Y";
    }

    void fill(int x, int y, int w, int h, int grey = 100)
    {
        if (w <= 0 || h <= 0)
            return;
        moveTo(x, y);
        // One combined command: a parameter letter in lower case says that another follows,
        // so the last one (the fill) is the only upper case letter. The area fill takes its size
        // from the last command: both are given again each time.
        pcl += "\033*c" + QByteArray::number(w) + "a" + QByteArray::number(h) + "b";
        if (grey >= 100)
            pcl += "0P";
        else
            pcl += QByteArray::number(std::max(1, grey)) + "g2P";
    }

    void selectFont(int id)
    {
        if (id == m_font)
            return;
        pcl += "\033(" + QByteArray::number(id) + "X";
        m_font = id;
    }

private:
    int m_font = -1;
};

int dots(double inches)
{
    return int(std::lround(inches * Dpi));
}

// Where a form's image positions land on the overlay page, in dots: by its grid anchors (rows
// of 1/6 inch, columns of 1/10 inch from the slot's corner) or by its linear placement.
class SlotMap
{
public:
    SlotMap(const OverlayPlacement& o, double left, double top) : m_o(o), m_left(left), m_top(top)
    {
    }

    // x of an item whose reference point stands at image y.
    int x(double atY, double x) const
    {
        if (m_o.linear)
            return dots(m_left + x);
        const std::vector<OverlayAnchor>* columns = &m_o.columns;
        for (const OverlayBand& band : m_o.columnBands)
            if (atY >= band.from && atY < band.to)
                columns = &band.rows;
        return dots(m_left + throughAnchors(*columns, x) / 10);
    }

    // y of an item whose reference point stands at image x.
    int y(double atX, double y) const
    {
        if (m_o.linear)
            return dots(m_top + y * m_o.scale);
        const std::vector<OverlayAnchor>* rows = &m_o.rows;
        for (const OverlayBand& band : m_o.bands)
            if (atX >= band.from && atX < band.to)
                rows = &band.rows;
        return dots(m_top + throughAnchors(*rows, y) / m_o.linesPerInch);
    }

private:
    static double throughAnchors(const std::vector<OverlayAnchor>& anchors, double image)
    {
        std::size_t i = 1;
        while (i + 1 < anchors.size() && image > anchors[i].image)
            ++i;
        const OverlayAnchor& a = anchors[i - 1];
        const OverlayAnchor& b = anchors[i];
        return a.laser + (image - a.image) * (b.laser - a.laser) / (b.image - a.image);
    }

    const OverlayPlacement& m_o;
    double m_left, m_top;
};

// The printer's logical page of letter paper is 8 inches wide; it drops what passes its right
// edge.
constexpr int PageRightDots = 8 * Dpi;

// The end of the text drawn last on a baseline, so that the next run of the same line keeps
// the gap the image leaves.
struct TextRun
{
    int at = -1, end = 0; // baseline and end, dots
    double imageEnd = -1; // inches
};

// A caption as the overlay writes it: the soft font, the reference point and the bytes.
struct PlacedText
{
    int font = 0;
    int x = 0, y = 0;
    QByteArray text;
    int width = 0;
};

// The caption's bytes in the soft fonts, which carry ASCII only.
QByteArray softBytes(const QString& caption)
{
    QStringEncoder encoder("windows-1252");
    QByteArray text = encoder.encode(caption);
    for (char& c : text)
        if (quint8(c) < 32 || quint8(c) > 126)
            c = '?';
    return text;
}

// Where a text item goes on the page; nothing for a value, which the print routine writes.
std::optional<PlacedText> placeText(const LayoutItem& item, const SlotMap& map, TextRun& run)
{
    const bool check = item.font.face == QLatin1String(TaxFontPainter::faceName);
    if (item.text.startsWith(QLatin1Char('~')) && !check)
        return std::nullopt;
    PlacedText placed;
    placed.font = check ? 6 : softFontFor(item.font);
    const SoftFont& font = softFonts().at(std::size_t(placed.font));
    placed.text = check ? QByteArray(",") : softBytes(item.text);
    placed.x = map.x(item.at.y(), item.at.x());
    placed.y = map.y(item.at.x(), item.at.y());
    placed.width = softTextWidth(font, placed.text);
    if (item.align == LayoutAlign::Center)
        placed.x -= placed.width / 2;
    else if (item.align == LayoutAlign::Right)
        placed.x -= placed.width;
    // The runs of a caption ("*1* Rents") and the words of a paragraph keep the gap that the
    // image leaves after the text before them, whatever the soft fonts' widths and the columns'
    // stretch would make of it.
    const double gap = item.at.x() - run.imageEnd;
    if (!check && item.align == LayoutAlign::Left && run.at == placed.y && gap > -0.005 &&
        gap < 0.1)
        placed.x = std::max(placed.x, run.end + dots(std::max(0.0, gap)));
    if (!check)
        run = {placed.y, placed.x + placed.width,
               item.at.x() + layoutTextWidth(item.font, item.text)};
    return placed;
}

void drawText(OverlayWriter& out, const PlacedText& placed)
{
    out.selectFont(placed.font);
    out.moveTo(placed.x, placed.y);
    out.pcl += placed.text;
}

// A paragraph wrapped anew in the soft fonts, within its column and the page: its lines on the
// image's baselines; when it needs more lines than the image, they share the room the image's
// lines take (a line's spacing above the first and below the last), centred in it.
std::vector<PlacedText> rewrapParagraph(std::span<const LayoutItem> runs, const SlotMap& map)
{
    struct Word
    {
        QByteArray text;
        int font;
    };
    std::vector<Word> words;
    std::vector<double> baselines;
    for (const LayoutItem& run : runs) {
        for (const QByteArray& word : softBytes(run.text).split(' '))
            if (!word.isEmpty())
                words.push_back({word, softFontFor(run.font)});
        if (baselines.empty() || run.at.y() > baselines.back())
            baselines.push_back(run.at.y());
    }
    const LayoutItem& first = runs.front();
    const auto width = [](int font, const QByteArray& text) {
        return softTextWidth(softFonts().at(std::size_t(font)), text);
    };
    const int left = map.x(baselines.front(), first.flowLeft);
    const int right = std::min(map.x(baselines.front(), first.flowRight), PageRightDots);
    std::vector<std::vector<PlacedText>> lines;
    int inkAbove = 0, inkBelow = 0;
    for (std::size_t next = 0; next < words.size();) {
        // As many words as fit; a word wider than the room stands alone.
        std::size_t end = next;
        for (int x = left; end < words.size(); ++end) {
            const int space = end > next ? width(words[end].font, " ") : 0;
            const int needed = space + width(words[end].font, words[end].text);
            if (end > next && x + needed > right)
                break;
            x += needed;
        }
        std::vector<PlacedText>& line = lines.emplace_back();
        int x = left;
        for (std::size_t word = next; word < end;) {
            PlacedText run{.font = words[word].font, .x = x, .y = 0, .text = words[word].text};
            if (word > next)
                run.x += width(run.font, " ");
            for (++word; word < end && words[word].font == run.font; ++word)
                run.text += ' ' + words[word].text;
            run.width = width(run.font, run.text);
            x = run.x + run.width;
            for (const char c : run.text) {
                const SoftGlyph& g = softFonts().at(std::size_t(run.font)).glyphs.at(quint8(c));
                inkAbove = std::max(inkAbove, g.top);
                inkBelow = std::max(inkBelow, g.height - g.top);
            }
            line.push_back(run);
        }
        next = end;
    }
    std::vector<int> ys;
    for (const double imageY : baselines)
        ys.push_back(map.y(first.flowLeft, imageY));
    if (lines.size() > ys.size()) {
        const double pitch =
            ys.size() > 1 ? double(ys.back() - ys.front()) / double(ys.size() - 1)
                          : map.y(first.flowLeft, baselines.front() + first.leading) - ys.front();
        const double top = ys.front() - pitch, room = ys.back() + pitch - top;
        const double ink = inkAbove + inkBelow;
        const double step = std::min(pitch, (room - ink) / double(lines.size() - 1));
        const double block = step * double(lines.size() - 1) + ink;
        const double firstBaseline = top + (room - block) / 2 + inkAbove;
        ys.clear();
        for (std::size_t line = 0; line < lines.size(); ++line)
            ys.push_back(int(std::lround(firstBaseline + step * double(line))));
    }
    std::vector<PlacedText> placed;
    for (std::size_t line = 0; line < lines.size(); ++line)
        for (PlacedText run : lines[line]) {
            run.y = ys[line];
            placed.push_back(run);
        }
    return placed;
}

// A paragraph as the image sets it, unless a line of it would pass the page's right margin:
// then it is wrapped anew.
void drawParagraph(OverlayWriter& out, std::span<const LayoutItem> runs, const SlotMap& map,
                   TextRun& run)
{
    std::vector<PlacedText> placed;
    bool fits = true;
    for (const LayoutItem& item : runs)
        if (const std::optional<PlacedText> text = placeText(item, map, run)) {
            fits = fits && text->x + text->width <= PageRightDots;
            placed.push_back(*text);
        }
    if (!fits) {
        placed = rewrapParagraph(runs, map);
        run = {};
    }
    for (const PlacedText& text : placed)
        drawText(out, text);
}

void drawItems(OverlayWriter& out, const FormLayout& layout, const SlotMap& map)
{
    TextRun run;
    const std::vector<LayoutItem>& items = layout.items;
    const auto pen = [](double points) { return std::max(1, int(std::lround(points * Dpi / 72))); };
    for (std::size_t index = 0; index < items.size(); ++index) {
        const LayoutItem& item = items[index];
        switch (item.kind) {
        case LayoutItem::Kind::Line: {
            const int w = pen(item.penPoints);
            // A line takes the rows of its left (or top) end.
            const double atX = std::min(item.line.x1(), item.line.x2());
            const double atY = std::min(item.line.y1(), item.line.y2());
            const int x1 = map.x(atY, item.line.x1()), y1 = map.y(atX, item.line.y1());
            const int x2 = map.x(atY, item.line.x2()), y2 = map.y(atX, item.line.y2());
            const int on = item.stroke == LayoutStroke::Dotted   ? 3
                           : item.stroke == LayoutStroke::Dashed ? 12
                                                                 : 0;
            const int off = item.stroke == LayoutStroke::Dashed ? 6 : 3;
            if (y1 == y2 || x1 == x2) {
                const bool horizontal = y1 == y2;
                const int from = horizontal ? std::min(x1, x2) : std::min(y1, y2);
                const int to = horizontal ? std::max(x1, x2) : std::max(y1, y2);
                const int step = on > 0 ? on + off : to - from + 1;
                for (int p = from; p <= to; p += step) {
                    const int length = on > 0 ? std::min(on, to - p + 1) : to - from + w;
                    if (horizontal)
                        out.fill(p, y1 - w / 2, length, w);
                    else
                        out.fill(x1 - w / 2, p, w, length);
                }
            } else {
                const int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
                for (int i = 0; i <= n; i += std::max(1, w))
                    out.fill(x1 + (x2 - x1) * i / n - w / 2, y1 + (y2 - y1) * i / n - w / 2, w, w);
            }
            break;
        }
        case LayoutItem::Kind::Box: {
            const int w = pen(item.penPoints);
            const auto X = [&map, &item](double x) { return map.x(item.rect.top(), x); };
            QRect r(QPoint(X(item.rect.left()), map.y(item.rect.left(), item.rect.top())),
                    QPoint(X(item.rect.right()), map.y(item.rect.left(), item.rect.bottom())));
            // A box as small as a mark (the void box) keeps its size and shape, at its place.
            constexpr double markInches = 0.15;
            if (item.rect.width() <= markInches && item.rect.height() <= markInches) {
                const QPointF c = item.rect.center();
                const QSize size(dots(item.rect.width()), dots(item.rect.height()));
                r = QRect(
                    QPoint(X(c.x()) - size.width() / 2, map.y(c.x(), c.y()) - size.height() / 2),
                    size);
            }
            out.fill(r.left(), r.top(), r.width(), w);
            out.fill(r.left(), r.bottom() - w + 1, r.width(), w);
            out.fill(r.left(), r.top(), w, r.height());
            out.fill(r.right() - w + 1, r.top(), w, r.height());
            break;
        }
        case LayoutItem::Kind::Shade: {
            const auto X = [&map, &item](double x) { return map.x(item.rect.top(), x); };
            const QRect r(
                QPoint(X(item.rect.left()), map.y(item.rect.left(), item.rect.top())),
                QPoint(X(item.rect.right()), map.y(item.rect.left(), item.rect.bottom())));
            out.fill(r.left(), r.top(), r.width(), r.height(), item.greyPercent);
            break;
        }
        case LayoutItem::Kind::Text: {
            if (item.paragraph >= 0) {
                std::size_t last = index + 1;
                while (last < items.size() && items[last].kind == LayoutItem::Kind::Text &&
                       items[last].paragraph == item.paragraph)
                    ++last;
                drawParagraph(out, std::span(items).subspan(index, last - index), map, run);
                index = last - 1;
                break;
            }
            std::optional<PlacedText> placed = placeText(item, map, run);
            if (!placed)
                break;
            // A caption keeps to the page: the printer drops what passes its right margin.
            placed->x = std::min(placed->x, PageRightDots - placed->width);
            drawText(out, *placed);
            break;
        }
        }
    }
}

} // namespace

const std::vector<SoftFont>& softFonts()
{
    static const std::vector<SoftFont> fonts = [] {
        const QString sans = substituteFontFamily(QStringLiteral("Arial"));
        const QString mono = substituteFontFamily(QStringLiteral("Courier New"));
        return std::vector<SoftFont>{
            drawFont(0, "ZORVSANB14", sans, 14, true, true, 21, false),
            drawFont(1, "ZORVSANB12", sans, 12, true, true, 21, false),
            drawFont(2, "ZORVSANB10", sans, 10, true, true, 21, false),
            drawFont(3, "ZORVSANB08", sans, 8, true, true, 21, false),
            drawFont(4, "ZORVSANS08", sans, 8, false, true, 21, false),
            drawFont(5, "ZORVSANS06", sans, 6, false, true, 21, false),
            drawFont(6, "ZORVLINE12", mono, 12, false, false, 12, true),
        };
    }();
    return fonts;
}

QByteArray softFontStream()
{
    QByteArray stream = "\033E";
    for (const SoftFont& font : softFonts()) {
        stream += "\033*c" + QByteArray::number(font.id) + "D";
        const QByteArray d = descriptor(font);
        stream += "\033)s" + QByteArray::number(d.size()) + "W" + d;
        for (const auto& [code, glyph] : font.glyphs)
            stream += glyphCommand(code, glyph);
        stream += "\033*c5F";
    }
    stream += "\033E";
    return stream;
}

int softTextWidth(const SoftFont& font, const QByteArray& text)
{
    int width = 0;
    for (const char c : text) {
        const auto g = font.glyphs.find(quint8(c));
        width += g != font.glyphs.end() ? g->second.advance : 0;
    }
    return width;
}

QByteArray drawOverlay(const FormLayout& layout, const std::map<QString, FormLayout>& forms)
{
    const OverlayPlacement& o = layout.overlay;
    OverlayWriter out;
    // A new page at the lines per inch that the laser layouts count their rows in, as the
    // laser printer's own page set-up sends it.
    out.pcl = PclOverlayFile::pageSetup(o.linesPerInch == 8);
    if (!o.with.isEmpty()) {
        const auto first = forms.find(o.with);
        if (first == forms.end() || first->second.overlay.fileName.isEmpty())
            throw std::runtime_error("the overlay of " + layout.formId.toStdString() +
                                     " draws a form without an overlay of its own");
        const OverlayPlacement& p = first->second.overlay;
        drawItems(out, first->second, SlotMap(p, p.left, p.top));
        drawItems(out, layout, SlotMap(o, o.left, o.top));
    } else {
        for (int slot = 0; slot < o.slotCount; ++slot) {
            const double slotTop = 11.0 / o.slotCount * slot;
            for (int across = 0; across < o.across; ++across)
                drawItems(
                    out, layout,
                    SlotMap(o, o.left + o.acrossInches * across, (o.linear ? o.top : 0) + slotTop));
        }
    }
    return out.pcl;
}

std::map<QString, QByteArray> drawOverlays(const QString& layoutFolder)
{
    std::map<QString, FormLayout> forms;
    const QDir dir(layoutFolder);
    const QStringList files = dir.entryList({QStringLiteral("*.form"), QStringLiteral("*.overlay")},
                                            QDir::Files, QDir::Name);
    for (const QString& name : files) {
        FormLayout layout = readFormLayout(dir.filePath(name));
        forms.emplace(layout.formId, std::move(layout));
    }
    std::map<QString, QByteArray> overlays;
    for (const auto& [id, layout] : forms) {
        if (layout.overlay.fileName.isEmpty())
            continue;
        if (overlays.count(layout.overlay.fileName))
            throw std::runtime_error("two forms draw " + layout.overlay.fileName.toStdString());
        overlays[layout.overlay.fileName] = PclOverlayFile::encode(drawOverlay(layout, forms));
    }
    return overlays;
}
