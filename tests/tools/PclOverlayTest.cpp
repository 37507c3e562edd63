#include "PclOverlay.h"
#include "FormLayout.h"

#include "datastore/tables/ClientStateIdTable.h"
#include "datastore/tables/ClientTable.h"
#include "datastore/tables/TableCatalog.h"
#include "forms/FormDescriptor.h"
#include "forms/w2/W2RawLayout.h"
#include "platform/PclOverlayFile.h"
#include "platform/emf/EmfFacePainter.h"

#include <QDir>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <vector>

namespace {

const QString kLayouts = QStringLiteral(QY_FORM_LAYOUTS);

// The laser page: 300 dots an inch, 6 text rows an inch at the 8/48 inch line spacing of the
// page set-up, 12 characters an inch in the text font.
constexpr int kDpi = 300;
constexpr int kRowDots = 50;
constexpr int kCharDots = 25;
constexpr int kSmallCharDots = 18; // the small font's 16.67 characters an inch
constexpr int kPageWidth = 2550, kPageHeight = 3300;
// A text row's baseline stands three quarters of the line spacing below the row's top; the
// text font's characters reach this far above and below it.
constexpr int kAscent = 33, kDescent = 9;
// The X that marks a check box: its ink within the character cell.
constexpr int kXLeft = 2, kXRight = 23, kXHeight = 30;
// The wall of the overlay's check box glyph.
constexpr int kBoxWall = 2;

// What an overlay draws, as a small PCL reader sees it: the black rules, the check boxes of the
// line-draw soft font and the ink of every caption character.
struct OverlayPage
{
    std::vector<bool> ink = std::vector<bool>(std::size_t(kPageWidth) * kPageHeight, false);
    std::vector<QRect> checkBoxes;
    std::vector<QRect> captions;
    // How far the page set-up's registration moves everything across, in dots; the columns
    // that the rules reach; the cursor positions left of the page.
    int registration = 0;
    int inkLeft = kPageWidth, inkRight = -1;
    std::vector<int> movesLeftOfThePage;

    bool rule(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < kPageWidth && y < kPageHeight &&
               ink[std::size_t(y) * kPageWidth + x];
    }
    bool ruleIn(const QRect& r) const
    {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (rule(x, y))
                    return true;
        return false;
    }
};

OverlayPage readOverlay(const QByteArray& pcl)
{
    OverlayPage page;
    int x = 0, y = 0, width = 0, height = 0, font = -1;
    for (qsizetype i = 0; i < pcl.size();) {
        const char c = pcl.at(i);
        if (c != '\033') {
            EXPECT_GE(font, 0) << "text before a font is chosen";
            const SoftFont& soft = softFonts().at(std::size_t(std::max(font, 0)));
            const auto glyph = soft.glyphs.find(quint8(c));
            EXPECT_NE(glyph, soft.glyphs.end()) << "no glyph " << int(quint8(c));
            if (glyph != soft.glyphs.end()) {
                const SoftGlyph& g = glyph->second;
                const QRect box(page.registration + x + g.left, y - g.top, g.width, g.height);
                if (font == 6 && c == ',')
                    page.checkBoxes.push_back(box);
                else if (c != ' ')
                    page.captions.push_back(box);
                x += g.advance;
            }
            ++i;
            continue;
        }
        // Esc, a parameterised character, a group character, then values each ended by a
        // parameter letter: lower case goes on, upper case ends the command.
        const char parameter = pcl.at(i + 1);
        if (parameter == 'E') {
            i += 2;
            continue;
        }
        qsizetype at = i + 2;
        char group = 0;
        if (pcl.at(at) >= 'a' && pcl.at(at) <= 'z')
            group = pcl.at(at++);
        for (bool more = true; more;) {
            const qsizetype start = at;
            while (QByteArray("0123456789.+-").contains(pcl.at(at)))
                ++at;
            const double value = pcl.mid(start, at - start).toDouble();
            const char letter = pcl.at(at++);
            more = letter >= 'a' && letter <= 'z';
            // A lower case letter promises another parameter of the same command.
            EXPECT_FALSE(more && pcl.at(at) == '\033')
                << "a command ends in a lower case letter at " << at;
            const char key = char(std::tolower(letter));
            if (parameter == '*' && group == 'p') {
                (key == 'x' ? x : y) = int(value);
                if (key == 'x' && value < 0)
                    page.movesLeftOfThePage.push_back(int(value));
            } else if (parameter == '&' && group == 'l' && key == 'u')
                page.registration = int(std::lround(value * kDpi / 720)); // decipoints
            else if (parameter == '*' && group == 'c' && key == 'a')
                width = int(value);
            else if (parameter == '*' && group == 'c' && key == 'b')
                height = int(value);
            else if (parameter == '*' && group == 'c' && key == 'p' && value == 0) {
                const int left = page.registration + x;
                page.inkLeft = std::min(page.inkLeft, left);
                page.inkRight = std::max(page.inkRight, left + width - 1);
                for (int row = y; row < y + height; ++row)
                    for (int col = left; col < left + width; ++col)
                        if (col >= 0 && row >= 0 && col < kPageWidth && row < kPageHeight)
                            page.ink[std::size_t(row) * kPageWidth + col] = true;
            } else if (parameter == '(' && group == 0 && key == 'x')
                font = int(value);
        }
        i = at;
    }
    return page;
}

std::map<QString, FormLayout> layoutsByOverlay()
{
    std::map<QString, FormLayout> byId, byOverlay;
    const QDir dir(kLayouts);
    for (const QString& name :
         dir.entryList({QStringLiteral("*.form"), QStringLiteral("*.overlay")}, QDir::Files)) {
        FormLayout layout = readFormLayout(dir.filePath(name));
        byId[layout.formId] = layout;
        if (!layout.overlay.fileName.isEmpty())
            byOverlay[layout.overlay.fileName] = std::move(layout);
    }
    // An instructions page carries the check boxes of the copy it is printed with.
    for (auto& [file, layout] : byOverlay)
        if (!layout.overlay.with.isEmpty())
            layout = byId.at(layout.overlay.with);
    return byOverlay;
}

bool layoutHasCheck(const FormLayout& layout, const QString& token)
{
    return std::any_of(layout.items.begin(), layout.items.end(), [&token](const LayoutItem& i) {
        return i.kind == LayoutItem::Kind::Text && i.text == token &&
               i.font.face == QLatin1String(TaxFontPainter::faceName);
    });
}

// The widest text an item can write, in dots of characters this wide.
int itemWidth(const TRawItem& item, const TFormDescriptor& d, const TableDef& table,
              int charDots = kCharDots)
{
    using K = TRawItem::Kind;
    const auto fieldSize = [&](const QString& name) {
        if (const FieldDef* f = table.field(name))
            return f->size;
        for (const TCalculatedField& calc : d.calculatedFields)
            if (calc.name == name)
                return calc.size;
        // The window computes a payer state number from the client's state ids.
        for (const TPayerStateHint& state : d.payerStates)
            if (state.calcField == name)
                return Csid_f::DefineTable().field(QStringLiteral("StateID"))->size;
        ADD_FAILURE() << "no size for " << name.toStdString();
        return 0;
    };
    // A count of a value kind writes its picture's places, or a number of up to three digits.
    if (item.value && item.value->kind == TPrintValue::Kind::Count)
        return std::max(3, int(item.value->picture.size())) * charDots;
    // A line of a list is one of its fields; one that the rules file makes runs to the width
    // of the laser's address lines.
    if (item.value && item.value->kind == TPrintValue::Kind::ListLine) {
        int chars = item.value->fields.isEmpty()
                        ? (d.raw.laserFilerWidth > 0 ? d.raw.laserFilerWidth : 40)
                        : 0;
        for (const QString& field : item.value->fields)
            chars = std::max(chars, fieldSize(field));
        return chars * charDots;
    }
    const auto pictureChars = [&] {
        const QStringList sections =
            (item.picture.isEmpty() ? d.raw.laserPicture : item.picture).split(QLatin1Char(';'));
        int chars = 0;
        for (const QString& s : sections)
            chars = std::max(chars, int(s.size()));
        return chars;
    };
    // An amount of a value kind writes its picture, with its suffix; a text its prefix first.
    if (item.value && item.value->kind == TPrintValue::Kind::ForcedAmount)
        return pictureChars() * charDots;
    if (item.value && item.value->kind == TPrintValue::Kind::AmountSuffix)
        return (pictureChars() + int(item.value->affix.size())) * charDots;
    if (item.value && item.value->kind == TPrintValue::Kind::TextPrefix)
        return (int(item.value->affix.size()) + fieldSize(item.value->field)) * charDots;
    switch (item.kind) {
    case K::Amount:
        return pictureChars() * charDots;
    case K::Text:
        return (item.index > 0 ? item.index : fieldSize(item.field)) * charDots;
    case K::TextSmallWhenLong:
        return std::max(11 * charDots, fieldSize(item.field) * kSmallCharDots);
    case K::Date: // as its picture, "MMddyyyy" without one
        return int(item.picture.isEmpty() ? 8 : item.picture.size()) * charDots;
    case K::FilerLine:
        return (d.raw.laserFilerWidth > 0 ? d.raw.laserFilerWidth : 40) * charDots;
    case K::FilerPhone:
    case K::RecipientLine:
        return 40 * charDots; // the laser blocks' lines and the telephone line run to 40
    case K::FilerTin:
    case K::RecipientTin:
    case K::InsuredTin:
        return 11 * charDots;
    case K::InsuredLine: {
        int chars = fieldSize(QStringLiteral("InsCity")) + 2 +
                    fieldSize(QStringLiteral("InsState")) + 1 + fieldSize(QStringLiteral("InsZip"));
        for (const char* name : {"InsName1", "InsName2", "InsStreet", "InsStreet3"})
            chars = std::max(chars, fieldSize(QString::fromLatin1(name)));
        return chars * charDots;
    }
    case K::ClientText:
        return Client_f::DefineTable().field(item.field)->size * charDots;
    case K::StateSlash: // a state, "/" and the whole id when it is not cut
        return (item.index > 0 ? item.index
                               : 3 + Csid_f::DefineTable().field(QStringLiteral("StateID"))->size) *
               charDots;
    case K::TextRight:
        return item.index * charDots;
    default:
        ADD_FAILURE() << "an item the overlay pages do not print";
        return 0;
    }
}

// Whether the laser loop writes the item on a page with an overlay: block A, not the federal
// Copy A fields, and never the void mark (void returns are not printed).
bool printsOnOverlay(const TRawItem& item)
{
    using K = TRawItem::Kind;
    using W = TRawItem::When;
    if (item.when == W::WithoutOverlay || item.field == QLatin1String("Void"))
        return false;
    return item.kind != K::FedText && item.kind != K::FedStreet && item.kind != K::FedCity &&
           item.kind != K::InsuredCity;
}

QString describe(const TRawItem& item, double row)
{
    return QStringLiteral("%1 %2 at row %3, column %4")
        .arg(int(item.kind))
        .arg(item.field.isEmpty() ? QString::number(item.index) : item.field)
        .arg(row)
        .arg(item.column);
}

struct FitCase
{
    const char* name;
    int formType;
    std::vector<const char*> copies; // overlays of the copies, a form in each slot
    const char* instructions;        // the overlay of one form a page; nullptr for none
    const char* fourUp = nullptr;    // the overlay of the 4-UP sheet; nullptr for none
};

const FitCase kFitCases[] = {
    {"MISC", ftMISC, {"MISB.OVR", "MISC.OVR", "MIS1.OVR", "MIS2.OVR"}, "MISBI.OVR"},
    {"G", ftG, {"GB.OVR", "GC.OVR"}, "GBI.OVR"},
    {"H", ftH, {"HB.OVR", "HC.OVR"}, "HBI.OVR"},
    {"INT", ftINT, {"INTB.OVR", "INTC.OVR"}, "INTBI.OVR"},
    {"LTC", ftLTC, {"LTCB.OVR", "LTCC.OVR", "LTCD.OVR"}, "LTCBI.OVR"},
    {"DIV", ftDIV, {"DIVB.OVR", "DIVC.OVR"}, "DIVBI.OVR"},
    {"OID", ftOID, {"OIDB.OVR", "OIDC.OVR"}, "OIDBI.OVR"},
    {"B", ftB, {"BB.OVR", "BC.OVR"}, "BBI.OVR"},
    {"A", ftA, {"AB.OVR", "AC.OVR"}, "ABI.OVR"},
    {"C", ftC, {"CB.OVR", "CC.OVR"}, "CBI.OVR"},
    {"S", ftS, {"SB.OVR", "SC.OVR"}, "SBI.OVR"},
    {"Q", ftQ, {"QB.OVR", "QC.OVR"}, "QBI.OVR"},
    {"PATR", ftPATR, {"PATB.OVR", "PATC.OVR"}, "PATBI.OVR"},
    {"T98", ft1098, {"1098B.OVR", "1098C.OVR"}, "1098BI.OVR"},
    {"T98E", ft1098E, {"1098EB.OVR", "1098EC.OVR"}, "1098EBI.OVR"},
    {"F5498", ft5498, {"5498B.OVR", "5498C.OVR"}, "5498BI.OVR"},
    {"F5498ESA", ft5498ESA, {"5498EB.OVR", "5498EC.OVR"}, "5498EBI.OVR"},
    {"F5498SA", ft5498SA, {"5498SB.OVR", "5498SC.OVR"}, "5498SBI.OVR"},
    {"SA", ftSA, {"SAB.OVR", "SAC.OVR"}, "SABI.OVR"},
    {"3921", ft3921, {"3921B.OVR", "3921C.OVR", "3921D.OVR"}, "3921BI.OVR"},
    {"3922", ft3922, {"3922B.OVR", "3922C.OVR"}, "3922BI.OVR"},
    {"CAP", ftCAP, {"CAPB.OVR", "CAPC.OVR"}, "CAPBI.OVR"},
    {"T98C", ft1098C, {"1098CB.OVR", "1098CC.OVR", "1098CD.OVR"}, "1098CCI.OVR"},
    {"T98T", ft1098T, {"1098TB.OVR", "1098TC.OVR"}, "1098TBI.OVR"},
    {"W2G",
     ftW2G,
     {"W2GA.OVR", "W2GB.OVR", "W2GC.OVR", "W2GD.OVR", "W2G1.OVR", "W2G2.OVR"},
     "W2GCI.OVR"},
    {"R", ftR, {"RB.OVR", "RC.OVR", "RD.OVR", "R1.OVR", "R2.OVR"}, nullptr, "R4UP.OVR"},
};

const std::map<QString, QByteArray>& storedOverlays()
{
    static const std::map<QString, QByteArray> overlays = drawOverlays(kLayouts);
    return overlays;
}

const std::map<QString, FormLayout>& overlayLayouts()
{
    static const std::map<QString, FormLayout> layouts = layoutsByOverlay();
    return layouts;
}

// A value's text stands inside its box: clear of the rules and captions, and closed above and
// below (within its form's slot) by rules that run across the whole text.
void expectTextInBox(const OverlayPage& page, const QRect& text, int slotTop, int slotBottom)
{
    EXPECT_FALSE(page.ruleIn(text.adjusted(-2, -2, 2, 2))) << "on a rule";
    for (const QRect& caption : page.captions)
        EXPECT_FALSE(caption.intersects(text))
            << "over a caption at " << caption.x() << "," << caption.y() << " " << caption.width()
            << "x" << caption.height();
    for (int x = text.left(); x <= text.right(); x += 5) {
        int up = text.top() - 3, down = text.bottom() + 3;
        while (up > slotTop && !page.rule(x, up))
            --up;
        while (down < slotBottom - 1 && !page.rule(x, down))
            ++down;
        ASSERT_TRUE(page.rule(x, up) && page.rule(x, down)) << "no rule above and below at " << x;
    }
}

// The line spacing and the font of a laser page, in dots.
struct LaserFont
{
    double rowDots;
    int charDots, ascent, descent;
    int xLeft, xRight, xHeight; // the ink of an X within its character cell
};
// 6 lines an inch and the text font; 8 lines an inch and the small font (16.67 characters an
// inch, 8.5 points) of the 4-UP sheet.
const LaserFont kTextFont{kRowDots, kCharDots, kAscent, kDescent, kXLeft, kXRight, kXHeight};
const LaserFont kSmallFont{37.5, kSmallCharDots, 24, 7, 1, 16, 25};

// The text of a value written at a laser row and column.
QRect textAt(double row, double column, int width, const LaserFont& font = kTextFont)
{
    const int baseline = int(std::lround((row + 0.75) * font.rowDots));
    const int left = int(std::lround(column * kDpi / 10.0));
    return QRect(QPoint(left, baseline - font.ascent),
                 QPoint(left + width - 1, baseline + font.descent));
}

// The ink of an X written at a laser row and column.
QRect markAt(double row, double column, const LaserFont& font = kTextFont)
{
    const int baseline = int(std::lround((row + 0.75) * font.rowDots));
    const int left = int(std::lround(column * kDpi / 10.0));
    return QRect(QPoint(left + font.xLeft, baseline - font.xHeight),
                 QPoint(left + font.xRight, baseline));
}

// The printer's logical page of letter paper: 8 inches across, from its left edge at the
// paper's quarter-inch margin to the margin on the right. What passes either edge is lost.
constexpr int kLogicalPageWidth = 2400;

// A value written on a page stands inside the printer's margins, wherever the page's set-up
// puts the page.
void expectInsideMargins(const OverlayPage& page, const QRect& text)
{
    EXPECT_GE(page.registration + text.left(), 0) << "left of the margin";
    EXPECT_LT(page.registration + text.right(), kLogicalPageWidth) << "right of the margin";
}

class OverlayFitTest : public ::testing::TestWithParam<FitCase>
{
};

// Every value the laser routine writes on an overlay page stands inside a box of the overlay,
// clear of its rules and captions, and every check mark inside its check box.
TEST_P(OverlayFitTest, EveryLaserItemStandsInsideItsBox)
{
    const FitCase& c = GetParam();
    const TFormDescriptor* d = FormDescriptorOf(c.formType);
    ASSERT_NE(nullptr, d);
    const TableDef table = ReturnTableDefinitionOf(d->tableCode)(QStringLiteral("1001"));
    std::vector<std::pair<const char*, bool>> overlays;
    for (const char* copy : c.copies)
        overlays.emplace_back(copy, false);
    if (c.instructions)
        overlays.emplace_back(c.instructions, true);
    for (const auto& [file, instructions] : overlays) {
        SCOPED_TRACE(file);
        const auto stored = storedOverlays().find(QString::fromLatin1(file));
        ASSERT_NE(stored, storedOverlays().end());
        const OverlayPage page = readOverlay(PclOverlayFile::decode(stored->second));
        const FormLayout& layout = overlayLayouts().at(QString::fromLatin1(file));
        const int linesPerForm = instructions ? 66 : d->raw.laserLinesPerForm;
        const int formsPerPage = instructions ? 1 : d->raw.laserFormsPerPage;
        for (int slot = 0; slot < formsPerPage; ++slot) {
            const int slotTop = slot * linesPerForm * kRowDots;
            const int slotBottom = instructions ? kPageHeight : slotTop + linesPerForm * kRowDots;
            for (const TRawItem& item : d->raw.laser) {
                if (!printsOnOverlay(item))
                    continue;
                const double row = slot * linesPerForm + item.row + item.overlayRow;
                SCOPED_TRACE(describe(item, row).toStdString());
                // A mark of a value kind (the No box of a Yes/No pair) stands in its own box.
                const bool inverse =
                    item.value && item.value->kind == TPrintValue::Kind::InverseMark;
                const bool mark = item.kind == TRawItem::Kind::CheckX ||
                                  (item.value && item.value->kind == TPrintValue::Kind::Mark) ||
                                  inverse;
                if (mark) {
                    QString token = QStringLiteral("~C");
                    for (const TFormToken& t : d->tokens) {
                        const bool inverseToken =
                            t.value && t.value->kind == TPrintValue::Kind::InverseMark;
                        if (t.field == item.field && inverseToken == inverse &&
                            (inverse || t.kind == TFormToken::Kind::Check))
                            token = t.token;
                    }
                    if (layoutHasCheck(layout, token)) {
                        const QRect mark =
                            markAt(row, item.column).translated(page.registration, 0);
                        const bool held = std::any_of(
                            page.checkBoxes.begin(), page.checkBoxes.end(), [&](const QRect& b) {
                                const QRect inside = b.adjusted(kBoxWall + 1, kBoxWall + 1,
                                                                -kBoxWall - 1, -kBoxWall - 1);
                                return inside.contains(mark);
                            });
                        if (!held) {
                            // The nearest box tells how far the grid stands off.
                            QRect nearest;
                            for (const QRect& b : page.checkBoxes)
                                if (nearest.isNull() ||
                                    (b.center() - mark.center()).manhattanLength() <
                                        (nearest.center() - mark.center()).manhattanLength())
                                    nearest = b;
                            ADD_FAILURE()
                                << "the X at " << mark.x() << "," << mark.y() << " misses the box "
                                << token.toStdString() << "; the nearest box is at " << nearest.x()
                                << "," << nearest.y() << " " << nearest.width() << "x"
                                << nearest.height();
                        }
                        continue;
                    }
                }
                const int width = mark ? kCharDots : itemWidth(item, *d, table);
                const QRect text = textAt(row, item.column, width);
                expectTextInBox(page, text.translated(page.registration, 0), slotTop, slotBottom);
                expectInsideMargins(page, text);
            }
        }
    }
}

// The plain-paper 4-UP sheet: every value of each of its four forms, at eight rows an inch in
// the small font, stands inside its box of the sheet's overlay and each X inside its check box.
TEST(FourUpOverlayFitTest, EveryLaserItemStandsInsideItsBox)
{
    for (const FitCase& c : kFitCases) {
        if (!c.fourUp)
            continue;
        SCOPED_TRACE(c.fourUp);
        const TFormDescriptor* d = FormDescriptorOf(c.formType);
        ASSERT_NE(nullptr, d);
        ASSERT_FALSE(d->raw.laserFourUp.empty());
        const TableDef table = ReturnTableDefinitionOf(d->tableCode)(QStringLiteral("1001"));
        const auto stored = storedOverlays().find(QString::fromLatin1(c.fourUp));
        ASSERT_NE(stored, storedOverlays().end());
        const OverlayPage page = readOverlay(PclOverlayFile::decode(stored->second));
        const FormLayout& layout = overlayLayouts().at(QString::fromLatin1(c.fourUp));
        const int slotDots = int(std::lround(d->raw.laserFourUpGrid.rowPitch * kSmallFont.rowDots));
        for (const TFourUpOrigin& form : FourUpOrigins(d->raw.laserFourUpGrid)) {
            const int slotTop = int(std::lround(form.row * kSmallFont.rowDots));
            for (const TRawItem& item : d->raw.laserFourUp) {
                const double row = form.row + item.row;
                const double column = form.column + item.column;
                SCOPED_TRACE(describe(item, row).toStdString() + " across " +
                             std::to_string(form.column));
                if (item.kind == TRawItem::Kind::CheckX) {
                    QString token = QStringLiteral("~C");
                    for (const TFormToken& t : d->tokens)
                        if (t.field == item.field && t.kind == TFormToken::Kind::Check)
                            token = t.token;
                    ASSERT_TRUE(layoutHasCheck(layout, token)) << token.toStdString();
                    const QRect mark =
                        markAt(row, column, kSmallFont).translated(page.registration, 0);
                    const bool held = std::any_of(
                        page.checkBoxes.begin(), page.checkBoxes.end(), [&](const QRect& b) {
                            const QRect inside = b.adjusted(kBoxWall + 1, kBoxWall + 1,
                                                            -kBoxWall - 1, -kBoxWall - 1);
                            return inside.contains(mark);
                        });
                    EXPECT_TRUE(held) << "the X misses the box " << token.toStdString();
                    expectInsideMargins(page, markAt(row, column, kSmallFont));
                    continue;
                }
                const QRect text = textAt(
                    row, column, itemWidth(item, *d, table, kSmallFont.charDots), kSmallFont);
                expectTextInBox(page, text.translated(page.registration, 0), slotTop,
                                slotTop + slotDots);
                expectInsideMargins(page, text);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, OverlayFitTest, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The widest text a W-2 laser item writes, in characters.
int w2ItemChars(const TW2RawItem& item, const TFormDescriptor& d, const TableDef& table)
{
    using V = TW2RawItem::Value;
    const auto fieldSize = [&](const char* name) {
        if (const FieldDef* f = table.field(QString::fromLatin1(name)))
            return f->size;
        for (const TCalculatedField& calc : d.calculatedFields)
            if (calc.name == QLatin1String(name))
                return calc.size;
        if (QByteArray(name).startsWith("PayerState"))
            return Csid_f::DefineTable().field(QStringLiteral("StateID"))->size;
        ADD_FAILURE() << "no size for " << name;
        return 0;
    };
    switch (item.value) {
    case V::Amount:
    case V::Box12Amount:
    case V::NonqualPlans: {
        int chars = 0;
        for (const QString& section : QString::fromLatin1(item.mask).split(QLatin1Char(';')))
            chars = std::max(chars, int(section.size()));
        return chars;
    }
    case V::Ssn:
    case V::EmployerTin:
        return 11;
    case V::EmployerLine:
    case V::EmployerBlock:
        return 40; // the employer block's lines run to 40
    case V::FirstAndInitial:
        return item.cut + 2;
    case V::CityLine37:
        return std::max(37, fieldSize("ForeignStatePostalCC"));
    case V::Corrected:
        return std::max(13, int(qstrlen(item.text)));
    case V::Text:
        return item.cut > 0 ? item.cut : fieldSize(item.field);
    default:
        ADD_FAILURE() << "an item the W-2 overlay pages do not print";
        return 0;
    }
}

// The rows an item of a W-2 layout can take: one lower when the W-2 has a second street line;
// the employer block of the 4-UP sheet a row higher with five lines, and four lines below.
std::vector<double> w2Rows(const TW2RawItem& item, double slotRow)
{
    const double row = slotRow + item.row;
    if (item.streetShift)
        return {row, row + 1};
    if (item.value == TW2RawItem::Value::EmployerBlock)
        return {row - 1, row, row + 1, row + 2, row + 3};
    return {row};
}

struct W2FitCase
{
    const char* name;
    std::vector<const char*> overlays;
    std::span<const TW2RawItem> (*items)();
    const LaserFont& font;
    int linesPerForm;
    double acrossTenths; // the forms side by side; 0: one form a slot
};

// Every value of a W-2 copy on plain paper stands inside its box of the copy's overlay, in
// every slot of the page, and each box 13 mark inside its check box.
TEST(W2OverlayFitTest, EveryLaserItemStandsInsideItsBox)
{
    const TFormDescriptor* d = FormDescriptorOf(ftW2);
    ASSERT_NE(nullptr, d);
    const TableDef table = ReturnTableDefinitionOf(d->tableCode)(QStringLiteral("1001"));
    const W2FitCase cases[] = {
        {"two a page",
         {"W2B.OVR", "W2C.OVR", "W2D.OVR", "W21.OVR", "W22.OVR"},
         &W2LaserLayout,
         kTextFont,
         33,
         0},
        {"4-UP", {"W24UP.OVR"}, &W2Laser4UpLayout, kSmallFont, 44, 41.9},
    };
    for (const W2FitCase& c : cases) {
        for (const char* file : c.overlays) {
            SCOPED_TRACE(file);
            const auto stored = storedOverlays().find(QString::fromLatin1(file));
            ASSERT_NE(stored, storedOverlays().end());
            const OverlayPage page = readOverlay(PclOverlayFile::decode(stored->second));
            const int slotDots = int(std::lround(c.linesPerForm * c.font.rowDots));
            for (int slot = 0; slot < 2 * (c.acrossTenths > 0 ? 2 : 1); ++slot) {
                const int down = c.acrossTenths > 0 ? slot / 2 : slot;
                const double across = c.acrossTenths > 0 ? c.acrossTenths * (slot % 2) : 0;
                for (const TW2RawItem& item : c.items()) {
                    for (const double row : w2Rows(item, down * c.linesPerForm)) {
                        const double column = across + item.column;
                        SCOPED_TRACE(QStringLiteral("%1 %2 at row %3, column %4")
                                         .arg(int(item.value))
                                         .arg(QString::fromLatin1(item.field))
                                         .arg(row)
                                         .arg(column)
                                         .toStdString());
                        if (item.value == TW2RawItem::Value::Mark) {
                            // Clear of the box's walls, which stand close around it.
                            expectInsideMargins(page, markAt(row, column, c.font));
                            const QRect mark =
                                markAt(row, column, c.font).translated(page.registration, 0);
                            constexpr int reach = 12;
                            EXPECT_FALSE(page.ruleIn(mark)) << "on a rule";
                            EXPECT_TRUE(
                                page.ruleIn(QRect(mark.left() - reach, mark.top(), reach, 1)) &&
                                page.ruleIn(QRect(mark.right() + 1, mark.top(), reach, 1)) &&
                                page.ruleIn(QRect(mark.left(), mark.top() - reach, 1, reach)) &&
                                page.ruleIn(QRect(mark.left(), mark.bottom() + 1, 1, reach)))
                                << "the X misses its box";
                            continue;
                        }
                        const int width = w2ItemChars(item, *d, table) * c.font.charDots;
                        const QRect text = textAt(row, column, width, c.font);
                        expectTextInBox(page, text.translated(page.registration, 0),
                                        down * slotDots, (down + 1) * slotDots);
                        expectInsideMargins(page, text);
                    }
                }
            }
        }
    }
}

// Every overlay draws inside the printer's margins: its rules, its check boxes and every
// caption, which the generator wraps or keeps to the page where the soft fonts would carry it
// past the right margin; no position lies left of the page.
TEST(OverlayMarginTest, EveryOverlayLiesInsideThePrintersMargins)
{
    ASSERT_FALSE(storedOverlays().empty());
    for (const auto& [file, stored] : storedOverlays()) {
        SCOPED_TRACE(file.toStdString());
        const OverlayPage page = readOverlay(PclOverlayFile::decode(stored));
        EXPECT_TRUE(page.movesLeftOfThePage.empty()) << page.movesLeftOfThePage.front();
        EXPECT_GE(page.inkLeft, 0) << "a rule left of the margin";
        EXPECT_LT(page.inkRight, kLogicalPageWidth) << "a rule right of the margin";
        for (const std::vector<QRect>* texts : {&page.captions, &page.checkBoxes})
            for (const QRect& text : *texts)
                EXPECT_TRUE(text.left() >= 0 && text.right() < kLogicalPageWidth)
                    << "a caption from " << text.left() << " to " << text.right() << " at "
                    << text.bottom();
    }
}

} // namespace
