/*
 * Parses the line-based form layout language into a FormLayout of drawn items and overlay
 * placement. readFormLayout and parseFormLayout each use a fresh LayoutParser. The parser splits
 * the text into lines, joining those that end in a backslash, reads each line's words with
 * LineReader, and dispatches on the first word in directive. Font, alignment, pen and text-column
 * settings stay in the parser and apply to every later item, including items in included files, so
 * the order of lines matters and the page size must come before anything drawn. place checks each
 * item against the page before storing it, and finish checks that the whole layout and its overlay
 * are complete and consistent.
 */
#include "FormLayout.h"

#include "platform/emf/EmfFacePainter.h"
#include "platform/emf/EmfTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

// The top file is depth 0, and includeFile fails above depth 8, so a chain of includes, or a file
// that includes itself, stops with an error instead of recursing without end.
constexpr int kMaxIncludeDepth = 8;
constexpr double kPointsPerInch = 72;
// Items may touch the page edge; rounding of decimal inches must not push them off it.
constexpr double kEdgeSlack = 0.0005;

const QRegularExpression& tokenPattern()
{
    // A token is "~" followed by one or more capitals, digits or dots and nothing else: "~BOX1.A"
    // matches, while "~box" and "~" do not.
    static const QRegularExpression pattern(QStringLiteral("^~[A-Z0-9.]+$"));
    return pattern;
}

// The printing windows narrow every text to the ANSI code page, so a caption may hold only
// what survives that unchanged.
bool printable(const QString& text)
{
    // Allowed are printable ASCII 0x20 to 0x7E and Latin-1 0xA0 to 0xFF; control characters, 0x7F
    // to 0x9F and anything above 0xFF reject the text.
    for (QChar ch : text) {
        const ushort c = ch.unicode();
        if (!((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)))
            return false;
    }
    return true;
}

// One line of a layout file split into words; quoted words may hold blanks.
class LineReader
{
public:
    explicit LineReader(const QString& line) : m_line(line) {}

    bool atEnd()
    {
        skipBlanks();
        return m_pos >= m_line.size();
    }

    // A word that opens with a quote runs to the next quote, and both quotes are dropped. An
    // unclosed quote yields no word, so callers report the value as missing. A pair "" yields an
    // empty string.
    std::optional<QString> word()
    {
        skipBlanks();
        if (m_pos >= m_line.size())
            return std::nullopt;
        if (m_line.at(m_pos) == QLatin1Char('"')) {
            const qsizetype close = m_line.indexOf(QLatin1Char('"'), m_pos + 1);
            if (close < 0)
                return std::nullopt;
            QString quoted = m_line.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
            return quoted;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_line.size() && !m_line.at(m_pos).isSpace())
            ++m_pos;
        return m_line.mid(start, m_pos - start);
    }

    // Takes everything that is left, trimmed, for free text such as captions, tokens and file
    // names; quotes in it stay as written.
    QString rest()
    {
        skipBlanks();
        QString text = m_line.mid(m_pos);
        m_pos = m_line.size();
        return text.trimmed();
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_line.size() && m_line.at(m_pos).isSpace())
            ++m_pos;
    }

    QString m_line;
    qsizetype m_pos = 0;
};

struct Word
{
    QString text;
    bool bold = false;
};

class LayoutParser
{
public:
    // If the top file cannot be opened, the error says it came from "(command line)".
    FormLayout parseFile(const QString& path)
    {
        includeFile(path, QStringLiteral("(command line)"), 0);
        return finish(path);
    }

    FormLayout parseText(const QString& text, const QString& sourceName, const QString& baseDir)
    {
        parseLines(text, sourceName, baseDir, 0);
        return finish(sourceName);
    }

private:
    // The text column set by a column line. Paragraphs fill it one line at a time, moving
    // nextBaseline down in inches.
    struct Flow
    {
        double x = 0;
        double width = 0;
        double nextBaseline = 0;
        double leadingPoints = 0; // 0: from the font in force
    };

    // Messages read "source:line: message", where line is the first physical line of the logical
    // line being read.
    [[noreturn]] void fail(const QString& message) const
    {
        throw FormLayoutError(QStringLiteral("%1:%2: %3").arg(m_source).arg(m_line).arg(message));
    }

    // Included text is parsed with the same parser state, so a font, pen, alignment or column set
    // in an included file stays in force after it.
    void includeFile(const QString& path, const QString& from, int depth)
    {
        if (depth > kMaxIncludeDepth)
            fail(QStringLiteral("includes nest deeper than %1 files").arg(kMaxIncludeDepth));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw FormLayoutError(QStringLiteral("%1: cannot read layout file %2")
                                      .arg(from, QDir::toNativeSeparators(path)));
        const QString text = QString::fromUtf8(file.readAll());
        parseLines(text, QFileInfo(path).fileName(), QFileInfo(path).absolutePath(), depth);
    }

    void parseLines(const QString& text, const QString& sourceName, const QString& baseDir,
                    int depth)
    {
        // The outer source and line are saved and restored so that errors after an include still
        // name the including file.
        const QString outerSource = m_source;
        const int outerLine = m_line;
        m_source = sourceName;
        const QStringList lines = text.split(QLatin1Char('\n'));
        QString pending;
        int firstLine = 0;
        for (int i = 0; i < lines.size(); ++i) {
            QString line = lines.at(i);
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (pending.isEmpty())
                firstLine = i + 1;
            if (line.endsWith(QLatin1Char('\\'))) {
                line.chop(1);
                pending += line.trimmed() + QLatin1Char(' ');
                continue;
            }
            m_line = firstLine;
            directive(pending + line.trimmed(), baseDir, depth);
            pending.clear();
        }
        if (!pending.isEmpty()) {
            m_line = firstLine;
            fail(QStringLiteral("the file ends inside a continued line"));
        }
        m_source = outerSource;
        m_line = outerLine;
    }

    double number(LineReader& reader, const char* what)
    {
        const std::optional<QString> word = reader.word();
        if (!word)
            fail(QStringLiteral("%1 is missing").arg(QLatin1String(what)));
        bool ok = false;
        const double value = word->toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("%1: \"%2\" is not a number").arg(QLatin1String(what), *word));
        return value;
    }

    double nonNegative(LineReader& reader, const char* what)
    {
        const double value = number(reader, what);
        if (value < 0)
            fail(QStringLiteral("%1 must not be negative").arg(QLatin1String(what)));
        return value;
    }

    void noMore(LineReader& reader)
    {
        if (!reader.atEnd())
            fail(QStringLiteral("unexpected \"%1\" at the end of the line").arg(reader.rest()));
    }

    // "IMAGE=LASER" pairs, both rising, so that the overlay keeps the order of the grid.
    void anchorDirective(LineReader& reader, std::vector<OverlayAnchor>& anchors)
    {
        // A second overlay-rows line is refused. Band anchor lists always start fresh, and a
        // second overlay-columns line appends to the columns, which must keep rising.
        if (&anchors == &m_layout.overlay.rows && !anchors.empty())
            fail(QStringLiteral("the overlay's rows or columns are given twice"));
        while (const auto word = reader.word()) {
            const QStringList parts = word->split(QLatin1Char('='));
            bool okImage = false, okLaser = false;
            // Each word must be exactly two numbers joined by "=": "1.5=12" passes, while "1.5" or
            // "1=2=3" leaves the flags false and fails.
            const double image = parts.size() == 2 ? parts.at(0).toDouble(&okImage) : 0;
            const double laser = parts.size() == 2 ? parts.at(1).toDouble(&okLaser) : 0;
            if (!okImage || !okLaser || image < 0 || laser < 0)
                fail(QStringLiteral("\"%1\" is not IMAGE=LASER").arg(*word));
            // Both sides must rise strictly: after 1=6, the word 2=7 is accepted, but 2=6 or 0.5=8
            // is not.
            if (!anchors.empty() &&
                (image <= anchors.back().image || laser <= anchors.back().laser))
                fail(QStringLiteral("the overlay's anchors must rise: \"%1\"").arg(*word));
            anchors.push_back({image, laser});
        }
        if (anchors.size() < 2)
            fail(QStringLiteral("the overlay needs two anchors at least"));
    }

    void needPage()
    {
        // pageInches stays empty until the page line sets a positive width and height.
        if (m_layout.pageInches.isEmpty())
            fail(QStringLiteral("the page size has to come before anything is drawn"));
    }

    QString caption(LineReader& reader)
    {
        const QString text = reader.rest();
        if (text.isEmpty())
            fail(QStringLiteral("the text is missing"));
        if (!printable(text))
            fail(QStringLiteral("\"%1\" holds a character outside the printers' character set")
                     .arg(text));
        return text;
    }

    QString token(LineReader& reader)
    {
        const QString name = reader.rest();
        if (!tokenPattern().match(name).hasMatch())
            fail(
                QStringLiteral("\"%1\" is no token: \"~\" and capitals, digits or dots").arg(name));
        return name;
    }

    void addText(const QPointF& at, const QString& text, const LayoutFont& font, LayoutAlign align)
    {
        LayoutItem item;
        item.kind = LayoutItem::Kind::Text;
        item.at = at;
        item.text = text;
        item.font = font;
        item.align = align;
        place(item);
    }

    // A caption whose "*" marks switch bold on and off ("**" is an asterisk): each run becomes
    // a text of its own, placed so that the whole caption keeps the alignment asked for.
    void addCaption(const QPointF& at, const QString& text)
    {
        std::vector<Word> runs;
        bool bold = false;
        QString current;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text.at(i);
            if (ch != QLatin1Char('*')) {
                current += ch;
                continue;
            }
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('*')) {
                current += ch;
                ++i;
                continue;
            }
            if (!current.isEmpty())
                runs.push_back({current, bold || m_font.bold});
            current.clear();
            bold = !bold;
        }
        if (bold)
            fail(QStringLiteral("a bold run is not closed with \"*\""));
        if (!current.isEmpty())
            runs.push_back({current, m_font.bold});
        // A caption that is a single run is placed with the requested alignment and is not
        // measured here.
        if (runs.size() == 1) {
            addText(at, runs.front().text, m_font, m_align);
            return;
        }
        const auto fontOf = [this](const Word& run) {
            LayoutFont font = m_font;
            font.bold = run.bold;
            return font;
        };
        double total = 0;
        for (const Word& run : runs)
            total += layoutTextWidth(fontOf(run), run.text);
        double x = at.x();
        if (m_align == LayoutAlign::Right)
            x -= total;
        else if (m_align == LayoutAlign::Center)
            x -= total / 2;
        // Each run is drawn without its blanks, but x still moves by its untrimmed width, so
        // blanks at run edges become gaps; the width of leading blanks shifts the run to the
        // right.
        for (const Word& run : runs) {
            const LayoutFont font = fontOf(run);
            const QString trimmed = run.text.trimmed();
            if (!trimmed.isEmpty()) {
                const qsizetype lead = run.text.indexOf(trimmed.front());
                addText(QPointF(x + layoutTextWidth(font, run.text.left(lead)), at.y()), trimmed,
                        font, LayoutAlign::Left);
            }
            x += layoutTextWidth(font, run.text);
        }
    }

    void addLine(const QLineF& line)
    {
        LayoutItem item;
        item.kind = LayoutItem::Kind::Line;
        item.line = line;
        item.penPoints = m_penPoints;
        item.stroke = m_stroke;
        place(item);
    }

    // Items are checked against the page grown by kEdgeSlack on each side. For a line, only its
    // two end points are tested.
    void place(LayoutItem item)
    {
        needPage();
        const QRectF page(QPointF(-kEdgeSlack, -kEdgeSlack),
                          m_layout.pageInches + QSizeF(2 * kEdgeSlack, 2 * kEdgeSlack));
        bool inside = true;
        switch (item.kind) {
        case LayoutItem::Kind::Line:
            inside = page.contains(item.line.p1()) && page.contains(item.line.p2());
            break;
        case LayoutItem::Kind::Box:
        case LayoutItem::Kind::Shade:
            inside = page.contains(item.rect);
            break;
        // A text is tested as a box of its measured width rising from the baseline by three
        // quarters of its size; a tax-font text is taken as one em wide. Example: 12 pt, centred
        // at x 4.25, 1 inch wide, tests x from 3.75 to 4.75 and 0.125 inch above the baseline.
        case LayoutItem::Kind::Text: {
            const double width = item.font.face == QLatin1String(TaxFontPainter::faceName)
                                     ? item.font.points / kPointsPerInch
                                     : layoutTextWidth(item.font, item.text);
            double left = item.at.x();
            if (item.align == LayoutAlign::Right)
                left -= width;
            else if (item.align == LayoutAlign::Center)
                left -= width / 2;
            const double ascent = item.font.points / kPointsPerInch * 0.75;
            inside = page.contains(QRectF(left, item.at.y() - ascent, width, ascent));
            break;
        }
        }
        if (!inside)
            fail(QStringLiteral("this reaches beyond the page"));
        m_layout.items.push_back(item);
    }

    // A font line replaces the whole font, so styles it does not name are dropped: "font Arial 9"
    // after "font Arial 9 bold" is regular again. A quoted face may contain blanks.
    void fontDirective(LineReader& reader)
    {
        LayoutFont font;
        const std::optional<QString> face = reader.word();
        if (!face || face->isEmpty())
            fail(QStringLiteral("the font's face is missing"));
        font.face = *face;
        font.points = number(reader, "the font size");
        if (font.points <= 0)
            fail(QStringLiteral("the font size must be above 0"));
        while (const std::optional<QString> flag = reader.word()) {
            if (*flag == QLatin1String("bold"))
                font.bold = true;
            else if (*flag == QLatin1String("italic"))
                font.italic = true;
            else
                fail(QStringLiteral("unknown font style \"%1\"").arg(*flag));
        }
        m_font = font;
    }

    // A pen line that gives only a width also resets the stroke to solid.
    void penDirective(LineReader& reader)
    {
        m_penPoints = nonNegative(reader, "the pen width");
        m_stroke = LayoutStroke::Solid;
        if (const std::optional<QString> style = reader.word()) {
            if (*style == QLatin1String("dotted"))
                m_stroke = LayoutStroke::Dotted;
            else if (*style == QLatin1String("dashed"))
                m_stroke = LayoutStroke::Dashed;
            else if (*style != QLatin1String("solid"))
                fail(QStringLiteral("unknown pen style \"%1\"").arg(*style));
        }
        noMore(reader);
    }

    void alignDirective(LineReader& reader)
    {
        const QString how = reader.word().value_or(QString());
        if (how == QLatin1String("left"))
            m_align = LayoutAlign::Left;
        else if (how == QLatin1String("center"))
            m_align = LayoutAlign::Center;
        else if (how == QLatin1String("right"))
            m_align = LayoutAlign::Right;
        else
            fail(QStringLiteral("align takes left, center or right"));
        noMore(reader);
    }

    // Box and shade both record the current pen. A shade's grey percentage is truncated to an
    // integer, so 12.7 becomes 12.
    void rectDirective(LineReader& reader, LayoutItem::Kind kind)
    {
        LayoutItem item;
        item.kind = kind;
        const double x = number(reader, "x");
        const double y = number(reader, "y");
        const double w = nonNegative(reader, "the width");
        const double h = nonNegative(reader, "the height");
        item.rect = QRectF(x, y, w, h);
        item.penPoints = m_penPoints;
        item.stroke = m_stroke;
        if (kind == LayoutItem::Kind::Shade) {
            const double grey = nonNegative(reader, "the grey percentage");
            if (grey > 100)
                fail(QStringLiteral("the grey percentage runs from 0 to 100"));
            item.greyPercent = int(grey);
        }
        noMore(reader);
        place(item);
    }

    // The first baseline is y itself. An optional leading in points replaces the default of 1.2
    // times the font size in force when each paragraph is laid out.
    void columnDirective(LineReader& reader)
    {
        Flow flow;
        flow.x = number(reader, "x");
        flow.nextBaseline = number(reader, "y");
        flow.width = nonNegative(reader, "the width");
        if (!reader.atEnd())
            flow.leadingPoints = nonNegative(reader, "the leading");
        noMore(reader);
        m_flow = flow;
    }

    // Words of a paragraph; "*" switches bold on and off, so "*Box 1.* Shows ..." leads in bold.
    static std::vector<Word> paragraphWords(const QString& text)
    {
        std::vector<Word> words;
        bool bold = false;
        QString current;
        bool currentBold = false;
        const auto flush = [&] {
            if (!current.isEmpty())
                words.push_back({current, currentBold});
            current.clear();
        };
        for (QChar ch : text) {
            if (ch == QLatin1Char('*')) {
                bold = !bold;
            } else if (ch.isSpace()) {
                flush();
            } else {
                if (current.isEmpty())
                    currentBold = bold;
                current += ch;
            }
        }
        flush();
        return words;
    }

    // Words fill lines greedily: a word joins the line while the widths so far, one normal-font
    // space between words and the word itself fit the column. Example: a column 3 inches wide,
    // words of 1.2, 1.0 and 1.0 inches and a space of 0.05: 2.25 fits, 3.3 does not, so the third
    // word opens the next line.
    void paraDirective(LineReader& reader)
    {
        if (!m_flow)
            fail(QStringLiteral("a paragraph needs a column first"));
        const QString text = caption(reader);
        const std::vector<Word> words = paragraphWords(text);
        LayoutFont boldFont = m_font;
        boldFont.bold = true;
        // Leading in inches: 10 pt with no column leading gives 12 pt, that is 1/6 inch.
        const double leading =
            (m_flow->leadingPoints > 0 ? m_flow->leadingPoints : m_font.points * 1.2) /
            kPointsPerInch;
        const double space = layoutTextWidth(m_font, QStringLiteral(" "));
        std::size_t next = 0;
        while (next < words.size()) {
            // As many words as fit; a word longer than the column stands alone.
            std::size_t end = next;
            double width = 0;
            while (end < words.size()) {
                const Word& word = words[end];
                const double wordWidth = layoutTextWidth(word.bold ? boldFont : m_font, word.text);
                const double needed = width + (end > next ? space : 0) + wordWidth;
                if (end > next && needed > m_flow->width)
                    break;
                width = needed;
                ++end;
            }
            double x = m_flow->x;
            std::size_t run = next;
            // Words of the same weight next to each other on a line share one text. Each run
            // starts one space after the end of the previous run.
            while (run < end) {
                QString runText = words[run].text;
                const bool bold = words[run].bold;
                std::size_t after = run + 1;
                while (after < end && words[after].bold == bold)
                    runText += QLatin1Char(' ') + words[after++].text;
                const LayoutFont& font = bold ? boldFont : m_font;
                addText(QPointF(x, m_flow->nextBaseline), runText, font, LayoutAlign::Left);
                // addText appends through place, so back() is the item just made; it records the
                // paragraph number, the column's edges and the leading.
                LayoutItem& added = m_layout.items.back();
                added.paragraph = m_paragraphs;
                added.flowLeft = m_flow->x;
                added.flowRight = m_flow->x + m_flow->width;
                added.leading = leading;
                x += layoutTextWidth(font, runText) + space;
                run = after;
            }
            // The column persists, so the next para or gap goes on below this one.
            m_flow->nextBaseline += leading;
            next = end;
        }
        ++m_paragraphs;
    }

    void directive(const QString& line, const QString& baseDir, int depth)
    {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            return;
        LineReader reader(line);
        const QString name = reader.word().value_or(QString());
        if (name == QLatin1String("form")) {
            if (!m_layout.formId.isEmpty())
                fail(QStringLiteral("the form id is given twice"));
            const QString id = reader.word().value_or(QString());
            // A form id has 1 to 10 characters, matching the FormID field of the database, and may
            // not contain a quote.
            if (id.isEmpty() || id.size() > 10 || !printable(id) || id.contains(QLatin1Char('"')))
                fail(QStringLiteral("a form id has 1 to 10 characters"));
            m_layout.formId = id;
            noMore(reader);
        } else if (name == QLatin1String("page")) {
            if (!m_layout.pageInches.isEmpty())
                fail(QStringLiteral("the page size is given twice"));
            const double w = number(reader, "the page width");
            const double h = number(reader, "the page height");
            if (w <= 0 || h <= 0)
                fail(QStringLiteral("the page must have a width and a height"));
            m_layout.pageInches = QSizeF(w, h);
            noMore(reader);
        } else if (name == QLatin1String("include")) {
            const QString file = reader.rest();
            if (file.isEmpty())
                fail(QStringLiteral("include names no file"));
            // The path is resolved against the folder of the file being read, or against baseDir
            // for parsed text. The "from" text names this line if the file cannot be read.
            includeFile(QDir(baseDir).absoluteFilePath(file),
                        QStringLiteral("%1:%2").arg(m_source).arg(m_line), depth + 1);
        } else if (name == QLatin1String("font")) {
            fontDirective(reader);
        } else if (name == QLatin1String("align")) {
            alignDirective(reader);
        } else if (name == QLatin1String("pen")) {
            penDirective(reader);
        } else if (name == QLatin1String("line")) {
            const double x1 = number(reader, "x1"), y1 = number(reader, "y1");
            const double x2 = number(reader, "x2"), y2 = number(reader, "y2");
            noMore(reader);
            addLine(QLineF(x1, y1, x2, y2));
        } else if (name == QLatin1String("hline")) {
            const double y = number(reader, "y");
            const double x1 = number(reader, "x1"), x2 = number(reader, "x2");
            noMore(reader);
            addLine(QLineF(x1, y, x2, y));
        } else if (name == QLatin1String("vline")) {
            const double x = number(reader, "x");
            const double y1 = number(reader, "y1"), y2 = number(reader, "y2");
            noMore(reader);
            addLine(QLineF(x, y1, x, y2));
        } else if (name == QLatin1String("box")) {
            rectDirective(reader, LayoutItem::Kind::Box);
        } else if (name == QLatin1String("shade")) {
            rectDirective(reader, LayoutItem::Kind::Shade);
        } else if (name == QLatin1String("text") || name == QLatin1String("token") ||
                   name == QLatin1String("check")) {
            const double x = number(reader, "x");
            const double y = number(reader, "y");
            if (name == QLatin1String("text")) {
                const QString text = caption(reader);
                if (text.startsWith(QLatin1Char('~')))
                    fail(QStringLiteral("a caption starting with \"~\" would print as a token"));
                addCaption(QPointF(x, y), text);
            } else if (name == QLatin1String("token")) {
                addText(QPointF(x, y), token(reader), m_font, m_align);
            } else {
                // The tax font draws "+" and "," as a ticked and an empty box on the baseline.
                LayoutFont boxFont;
                // Check boxes always use the tax font at the current size, left-aligned, with
                // neither bold nor italic.
                boxFont.face = QLatin1String(TaxFontPainter::faceName);
                boxFont.points = m_font.points;
                addText(QPointF(x, y), token(reader), boxFont, LayoutAlign::Left);
            }
        } else if (name == QLatin1String("overlay")) {
            OverlayPlacement& o = m_layout.overlay;
            o.fileName = reader.word().value_or(QString());
            if (!o.fileName.endsWith(QLatin1String(".OVR")) ||
                o.fileName.contains(QLatin1Char('/')))
                fail(QStringLiteral("an overlay file is named NAME.OVR"));
            o.slotCount = int(number(reader, "the slots"));
            if (o.slotCount < 1 || o.slotCount > 3)
                fail(QStringLiteral("an overlay has 1 to 3 slots"));
            // With only the file name and slots given, the overlay is placed by the form's rows
            // and columns. With more words it is placed by LEFT TOP SCALE, optionally followed by
            // "with FORMID".
            if (reader.atEnd()) {
                // Placed by the grid rows and columns of the form instead.
                o.linear = false;
                return;
            }
            o.linear = true;
            o.left = nonNegative(reader, "the left edge");
            o.top = nonNegative(reader, "the top edge");
            o.scale = number(reader, "the scale");
            if (o.scale <= 0)
                fail(QStringLiteral("an overlay has a positive scale"));
            if (const auto with = reader.word()) {
                if (*with != QLatin1String("with"))
                    fail(QStringLiteral("\"with FORMID\" expected"));
                o.with = reader.word().value_or(QString());
                if (o.with.isEmpty())
                    fail(QStringLiteral("a form id is missing after \"with\""));
            }
            noMore(reader);
        } else if (name == QLatin1String("overlay-rows")) {
            anchorDirective(reader, m_layout.overlay.rows);
        } else if (name == QLatin1String("overlay-band-rows")) {
            OverlayBand band;
            band.from = nonNegative(reader, "the band's left edge");
            band.to = nonNegative(reader, "the band's right edge");
            if (band.to <= band.from)
                fail(QStringLiteral("a band ends right of where it starts"));
            for (const OverlayBand& other : m_layout.overlay.bands)
                if (band.from < other.to && other.from < band.to)
                    fail(QStringLiteral("the overlay's bands overlap"));
            anchorDirective(reader, band.rows);
            m_layout.overlay.bands.push_back(std::move(band));
        } else if (name == QLatin1String("overlay-foot")) {
            const QString file = reader.word().value_or(QString());
            if (file.isEmpty() || file.contains(QLatin1Char('/')))
                fail(QStringLiteral("overlay-foot names a layout file of this folder"));
            const double dy = nonNegative(reader, "the shift down");
            noMore(reader);
            // The foot is parsed by a parser of its own, so it needs its own form id and page and
            // starts from the default font and pen. Its items skip place and are shifted down by
            // dy. Paragraph numbers are offset past this form's: with 3 paragraphs so far, foot
            // paragraphs 0 and 1 become 3 and 4.
            FormLayout foot = readFormLayout(QDir(baseDir).absoluteFilePath(file));
            const int firstParagraph = m_paragraphs;
            for (LayoutItem item : foot.items) {
                if (item.paragraph >= 0) {
                    item.paragraph += firstParagraph;
                    m_paragraphs = std::max(m_paragraphs, item.paragraph + 1);
                }
                item.line.translate(0, dy);
                item.rect.translate(0, dy);
                item.at.ry() += dy;
                item.overlayOnly = true;
                m_layout.items.push_back(std::move(item));
            }
        } else if (name == QLatin1String("overlay-across")) {
            OverlayPlacement& o = m_layout.overlay;
            o.across = int(number(reader, "the forms across"));
            if (o.across < 1 || o.across > 2)
                fail(QStringLiteral("an overlay has 1 or 2 forms across"));
            o.acrossInches = nonNegative(reader, "the step across");
            noMore(reader);
        } else if (name == QLatin1String("overlay-lines-per-inch")) {
            const int lines = int(number(reader, "the lines per inch"));
            if (lines != 6 && lines != 8)
                fail(QStringLiteral("an overlay has 6 or 8 lines per inch"));
            m_layout.overlay.linesPerInch = lines;
            noMore(reader);
        } else if (name == QLatin1String("overlay-band-columns")) {
            OverlayBand band;
            band.from = nonNegative(reader, "the band's top edge");
            band.to = nonNegative(reader, "the band's bottom edge");
            if (band.to <= band.from)
                fail(QStringLiteral("a band ends above where it starts"));
            for (const OverlayBand& other : m_layout.overlay.columnBands)
                if (band.from < other.to && other.from < band.to)
                    fail(QStringLiteral("the overlay's bands overlap"));
            // A column band's anchors are kept in the band's rows list.
            anchorDirective(reader, band.rows);
            m_layout.overlay.columnBands.push_back(std::move(band));
        } else if (name == QLatin1String("overlay-columns")) {
            anchorDirective(reader, m_layout.overlay.columns);
        } else if (name == QLatin1String("column")) {
            columnDirective(reader);
        } else if (name == QLatin1String("para")) {
            paraDirective(reader);
        } else if (name == QLatin1String("gap")) {
            if (!m_flow)
                fail(QStringLiteral("a gap needs a column first"));
            // The gap is in inches and may be negative, which moves the next baseline up.
            m_flow->nextBaseline += number(reader, "the gap");
            noMore(reader);
        } else {
            fail(QStringLiteral("unknown directive \"%1\"").arg(name));
        }
    }

    // Checks that need the whole file: an id and a page are present; bands come with their main
    // rows or columns; an anchored overlay has both rows and columns; and a named overlay uses
    // exactly one placement method. An overlay with no file name skips that last check.
    FormLayout finish(const QString& path)
    {
        m_source = QFileInfo(path).fileName();
        m_line = 0;
        if (m_layout.formId.isEmpty())
            throw FormLayoutError(QStringLiteral("%1: the form id is missing").arg(m_source));
        if (m_layout.pageInches.isEmpty())
            throw FormLayoutError(QStringLiteral("%1: the page size is missing").arg(m_source));
        const OverlayPlacement& o = m_layout.overlay;
        const bool anchored = !o.rows.empty() || !o.columns.empty();
        if ((!o.bands.empty() && o.rows.empty()) || (!o.columnBands.empty() && o.columns.empty()))
            throw FormLayoutError(
                QStringLiteral("%1: the overlay's bands need its rows and columns").arg(m_source));
        if (anchored && (o.rows.empty() || o.columns.empty()))
            throw FormLayoutError(
                QStringLiteral("%1: the overlay needs both its rows and its columns")
                    .arg(m_source));
        if (!o.fileName.isEmpty() && o.linear == anchored)
            throw FormLayoutError(QStringLiteral("%1: the overlay is placed either by LEFT TOP "
                                                 "SCALE or by its rows and columns")
                                      .arg(m_source));
        // The layout is moved out, so each parser yields one layout.
        return std::move(m_layout);
    }

    FormLayout m_layout;
    QString m_source;
    int m_line = 0;
    LayoutFont m_font;
    LayoutAlign m_align = LayoutAlign::Left;
    // A solid pen half a point wide until a pen line changes it.
    double m_penPoints = 0.5;
    LayoutStroke m_stroke = LayoutStroke::Solid;
    std::optional<Flow> m_flow;
    // Counts the paragraphs laid out, including those from overlay feet, so each paragraph gets a
    // distinct number.
    int m_paragraphs = 0;
};

} // namespace

// Each call uses a fresh parser, so no font, pen or column carries over from one file to the next.
FormLayout readFormLayout(const QString& path)
{
    return LayoutParser().parseFile(path);
}

FormLayout parseFormLayout(const QString& text, const QString& sourceName, const QString& baseDir)
{
    return LayoutParser().parseText(text, sourceName, baseDir);
}

// The width measured at an em of 1000 is divided by 1000 and scaled by points over 72: 500 units
// at 12 pt gives 0.5 * 12 / 72 = 1/12 inch. The size is left out of the font given to the painter,
// and one static painter serves every call.
double layoutTextWidth(const LayoutFont& font, const QString& text)
{
    static const SystemFacePainter face;
    EmfLogFont logFont;
    logFont.faceName = font.face;
    logFont.weight = font.bold ? 700 : 400;
    logFont.italic = font.italic;
    // Measured at a size where hinting no longer matters, then scaled.
    constexpr double em = 1000;
    return face.measure(logFont, text, em).width / em * font.points / kPointsPerInch;
}
