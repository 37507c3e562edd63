// The sheets of the copies printed from form images: where each image of a return plays on the
// page, by the number of images of the copy, at a printer's resolution and printable area.
#include "forms/ImageSheet.h"
#include "forms/FormDescriptor.h"

#include <vector>

namespace {

// A printer of 300 dots an inch whose printable area starts at the paper's edge.
constexpr int Dpi = 300;
const QRect Letter(0, 0, 2550, 3300);
const QRect Legal(0, 0, 2550, 4200);

TSheetDevice device(QRect clip, int offsetX = 0, int offsetY = 0)
{
    return {.dotsPerInchX = Dpi,
            .dotsPerInchY = Dpi,
            .offsetX = offsetX,
            .offsetY = offsetY,
            .clip = clip};
}

std::vector<QRect> targets(const std::vector<TPlacedImage>& placed)
{
    std::vector<QRect> rects;
    for (const TPlacedImage& image : placed)
        rects.push_back(image.target);
    return rects;
}

TImageSpot at(double left, double top, double width, double height)
{
    return {.left = left, .top = top, .width = width, .height = height};
}

// The W-2G pressure-seal sheet: three narrow images across the top, two below them, and the
// mailer stub on the legal sheet's bottom, whose address is printed at its full width.
TImageSheet w2gPressureSeal()
{
    TImageSpot mailer = at(0.5, 11.375, 7.3, 2.5);
    mailer.flagged = true;
    return {.images = 6,
            .spots = {at(0.375, 0.375, 2.5, 5), at(2.9685, 0.375, 2.5, 5),
                      at(5.5625, 0.375, 2.5, 5), at(0.375, 5.5, 2.5, 5), at(2.9375, 5.5, 5, 5),
                      mailer},
            .next = TImageSheet::Next::Page,
            .legalPaper = true};
}

TEST(ImageSheet, SixImagesOnLegalPaperAndTheMailerWithItsFlag)
{
    // The B-C-2 combination: three images in the slots of a page.
    std::vector<TImageSpot> thirds;
    for (int below = 0; below < 3; ++below) {
        thirds.push_back(at(0.5, 0.25, 7.3, 3.2));
        thirds.back().inSlot = true;
        thirds.back().slotsDown = below;
    }
    const std::vector<TImageSheet> sheets = {
        {.images = 3, .spots = thirds, .next = TImageSheet::Next::Page}, w2gPressureSeal()};
    const TImageSheet* seal = SheetFor(sheets, 6, false);
    ASSERT_EQ(seal, &sheets[1]);
    EXPECT_TRUE(seal->legalPaper);
    EXPECT_FALSE(sheets[0].legalPaper) << "the B-C-2 combination stays on letter";
    EXPECT_EQ(SheetFor(sheets, 3, false), &sheets[0]);

    struct Case
    {
        const char* name;
        TSheetDevice printer;
        std::vector<QRect> rects;
    };
    const Case cases[] = {
        {"printable from the paper's edge",
         device(Legal),
         {{112, 112, 750, 1500},
          {890, 112, 750, 1500},
          {1668, 112, 750, 1500},
          {112, 1650, 750, 1500},
          {881, 1650, 1500, 1500},
          {150, 3412, 2190, 750}}},
        // Positions move by the offsets of the printable area; the mailer's bottom is held
        // within it and the image shrinks.
        {"a printable area a quarter and a fifth of an inch in",
         device(QRect(0, 0, 2400, 4080), 75, 60),
         {{37, 52, 750, 1500},
          {815, 52, 750, 1500},
          {1593, 52, 750, 1500},
          {37, 1590, 750, 1500},
          {806, 1590, 1500, 1500},
          {75, 3352, 2190, 728}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TPlacedImage> placed = PlaceSheet(*seal, 6, 0, 3, c.printer);
        EXPECT_EQ(targets(placed), c.rects);
        ASSERT_EQ(placed.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(placed[std::size_t(i)].image, i);
            EXPECT_EQ(placed[std::size_t(i)].flagged, i == 5) << i;
            EXPECT_TRUE(placed[std::size_t(i)].cutLine.isNull());
        }
    }
    EXPECT_EQ(SheetNextSlot(*seal, 0, 3), 3) << "the page is full";
    const std::vector<TPlacedImage> onLetter = PlaceSheet(*seal, 6, 0, 3, device(Letter));
    EXPECT_LT(onLetter.back().target.height(), 0) << "the mailer stub lies below a letter sheet";
}

// The W-2's arrangements by the number of its images, from its descriptor.
TEST(ImageSheet, TheW2PlacesItsImagesByTheirNumber)
{
    const TPrintLayout& print = FormDescriptorOf(ftW2)->print;
    EXPECT_EQ(print.imageSlotsPerPage(), 2);
    struct Case
    {
        const char* name;
        int images;
        bool fourUp;
        int slot;
        TSheetDevice printer;
        std::vector<QRect> rects;
        int next;
    };
    TSheetDevice seal = device(Legal);
    seal.leftShift = 2 / 32.0;
    seal.rightShift = 1 / 32.0;
    const Case cases[] = {
        {"two W-2s a page, the upper",
         2,
         false,
         0,
         device(Letter),
         {{150, 150, 2250, 1251}, {150, 1401, 2250, 120}},
         1},
        {"two W-2s a page, the lower 5.5 inches down",
         2,
         false,
         1,
         device(Letter),
         {{150, 1800, 2250, 1251}, {150, 3051, 2250, 120}},
         2},
        {"a W-2 and its instructions",
         3,
         false,
         0,
         device(Letter),
         {{150, 150, 2250, 1251}, {150, 1401, 2250, 120}, {150, 1725, 2250, 1500}},
         2},
        {"Copy A, the upper form from its first two images",
         4,
         false,
         0,
         device(Letter),
         {{150, 150, 2250, 1251}, {150, 1401, 2250, 399}},
         1},
        {"Copy A, the lower form from its last two",
         4,
         false,
         1,
         device(Letter),
         {{150, 1800, 2250, 1251}, {150, 3051, 2250, 174}},
         2},
        // Each quadrant holds the edges of the paper's corners it lies in: the printable area
        // is smaller than the images' places, and a pulled-in edge shrinks its image.
        {"the 4-UP sheet on a printer with wide margins",
         4,
         true,
         0,
         device(QRect(0, 0, 2350, 3100), 100, 100),
         {{0, 0, 1145, 1475},
          {1205, 0, 1145, 1475},
          {0, 1625, 1145, 1475},
          {1205, 1625, 1145, 1475}},
         2},
        {"the pressure seal, the halves moved apart by the settings' corrections",
         5,
         false,
         0,
         seal,
         {{159, 150, 1068, 1359},
          {1293, 150, 1068, 1359},
          {159, 1593, 1068, 1359},
          {1293, 1593, 1068, 1359},
          {150, 3225, 2190, 900}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TImageSheet* sheet = SheetFor(print.sheets, c.images, c.fourUp);
        ASSERT_NE(sheet, nullptr);
        const std::vector<TPlacedImage> placed = PlaceSheet(*sheet, c.images, c.slot, 2, c.printer);
        EXPECT_EQ(targets(placed), c.rects);
        EXPECT_EQ(SheetNextSlot(*sheet, c.slot, 2), c.next);
    }
    // The lower Copy A form plays the copy's third and fourth images; a copy that ends on the
    // upper form fills the page with a blank one.
    const TImageSheet* copyA = SheetFor(print.sheets, 4, false);
    ASSERT_NE(copyA, nullptr);
    const std::vector<TPlacedImage> lower = PlaceSheet(*copyA, 4, 1, 2, device(Letter));
    ASSERT_EQ(lower.size(), 2u);
    EXPECT_EQ(lower[0].image, 2);
    EXPECT_EQ(lower[1].image, 3);
    EXPECT_TRUE(copyA->blankToPageEnd);
    EXPECT_NE(SheetFor(print.sheets, 4, true), copyA);
    EXPECT_EQ(SheetFor(print.sheets, 1, false), nullptr) << "no copy of the W-2 has one image";
    // The pressure seal's mailer stub reaches 13.75 inches down: it alone needs legal paper.
    for (const TImageSheet& sheet : print.sheets)
        EXPECT_EQ(sheet.legalPaper, sheet.images == 5) << sheet.images;
    // The W-3 on plain paper: its three images one under the other.
    EXPECT_EQ(targets(PlaceSheet(print.transmittalSheet, 3, 0, 2, device(Letter))),
              (std::vector<QRect>{
                  {150, 150, 2250, 1401}, {150, 1551, 2250, 240}, {150, 1791, 2250, 1359}}));
}

// 1099-R: two forms a page for a copy of one image, a copy and its instructions across the tear
// line on a page of their own, the return four times on the 4-UP sheet, and the pressure seal of
// four forms and the mailer stub on legal paper.
TEST(ImageSheet, The1099RPlacesItsImagesByTheirNumber)
{
    const TPrintLayout& print = FormDescriptorOf(ftR)->print;
    EXPECT_EQ(print.imageSlotsPerPage(), 2);
    struct Case
    {
        const char* name;
        int images;
        int slot;
        TSheetDevice printer;
        std::vector<QRect> rects;
        int next;
    };
    TSheetDevice seal = device(Legal);
    seal.leftShift = 2 / 32.0;
    seal.rightShift = 1 / 32.0;
    const Case cases[] = {
        {"one image, the upper form", 1, 0, device(Letter), {{150, 112, 2190, 1410}}, 1},
        {"one image, the lower form 5.5 inches down",
         1,
         1,
         device(Letter),
         {{150, 1762, 2190, 1410}},
         2},
        {"a copy and its instructions",
         2,
         0,
         device(Letter),
         {{150, 112, 2190, 1410}, {150, 1687, 2190, 1500}},
         2},
        {"the 4-UP sheet",
         4,
         0,
         device(Letter),
         {{75, 93, 1170, 1462},
          {1293, 93, 1170, 1462},
          {75, 1743, 1170, 1462},
          {1293, 1743, 1170, 1462}},
         2},
        {"the pressure seal, the halves moved apart by the settings' corrections",
         5,
         0,
         seal,
         {{159, 150, 1068, 1359},
          {1293, 150, 1068, 1359},
          {159, 1593, 1068, 1359},
          {1293, 1593, 1068, 1359},
          {150, 3225, 2190, 900}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TImageSheet* sheet = SheetFor(print.sheets, c.images, c.images == 4);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(targets(PlaceSheet(*sheet, c.images, c.slot, 2, c.printer)), c.rects);
        EXPECT_EQ(SheetNextSlot(*sheet, c.slot, 2), c.next);
        EXPECT_EQ(sheet->legalPaper, c.images == 5);
    }
    // The instructions are cut from the copy along the tear line, 5.5 inches down.
    const std::vector<TPlacedImage> withInstructions =
        PlaceSheet(*SheetFor(print.sheets, 2, false), 2, 0, 2, device(Letter));
    ASSERT_EQ(withInstructions.size(), 2u);
    EXPECT_EQ(withInstructions[1].cutLine, QLine(150, 1650, 2340, 1650));
}

// A type that states the places of its first and second image and of its pressure seal gets
// the usual sheets: one image a slot, a copy and its instructions across the tear line, and
// the pressure-seal copy.
TEST(ImageSheet, TheUsualSheetsComeFromAnInformationReturnsPlaces)
{
    const TPrintLayout& print = FormDescriptorOf(ftINT)->print;
    ASSERT_EQ(print.imageSlotsPerPage(), 3);
    const TImageSheet* one = SheetFor(print.sheets, 1, false);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(targets(PlaceSheet(*one, 1, 2, 3, device(Letter))),
              std::vector<QRect>{QRect(150, 2305, 2190, 960)})
        << "the third slot, 11/3 x 2 + 0.35 inches down";
    EXPECT_EQ(SheetNextSlot(*one, 2, 3), 3);

    const TImageSheet* two = SheetFor(print.sheets, 2, false);
    ASSERT_NE(two, nullptr);
    const std::vector<TPlacedImage> withInstructions = PlaceSheet(*two, 2, 0, 3, device(Letter));
    EXPECT_EQ(targets(withInstructions),
              (std::vector<QRect>{{150, 105, 2190, 960}, {150, 1205, 2190, 990}}));
    EXPECT_TRUE(withInstructions[0].cutLine.isNull());
    EXPECT_EQ(withInstructions[1].cutLine, QLine(150, 1100, 2340, 1100))
        << "dotted across the second image at 11/3 inches";
    EXPECT_EQ(SheetNextSlot(*two, 0, 3), 3) << "one return a page";
    EXPECT_EQ(SheetFor(print.sheets, 4, false), two) << "two of more images play";
    EXPECT_EQ(PlaceSheet(*two, 4, 0, 3, device(Letter)).size(), 2u);

    const TImageSheet* seal = SheetFor(print.sheets, 3, false);
    ASSERT_NE(seal, nullptr);
    EXPECT_EQ(
        targets(PlaceSheet(*seal, 3, 0, 3, device(Letter))),
        (std::vector<QRect>{{187, 75, 2190, 990}, {187, 1140, 2190, 960}, {150, 2212, 2190, 960}}));
    EXPECT_FALSE(seal->legalPaper);
    EXPECT_TRUE(SheetFor(FormDescriptorOf(ftMISC)->print.sheets, 3, false)->legalPaper)
        << "1099-MISC's mailer stub needs a legal sheet";
}

// The laser 4-UP sheet: the upper left form's items again 5.5 inches (44 lines at 8 an inch)
// down and 4.19 inches across.
TEST(ImageSheet, TheLaserFourUpGridRepeatsTheFormInItsQuadrants)
{
    const std::vector<TFourUpOrigin> origins = FourUpOrigins(TFourUpGrid{});
    ASSERT_EQ(origins.size(), 4u);
    const float rows[4] = {0, 0, 44, 44};
    const float columns[4] = {0, 41.9f, 0, 41.9f};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(origins[i].row, rows[i]) << i;
        EXPECT_EQ(origins[i].column, columns[i]) << i;
    }
}

} // namespace
