/*
 * Chooses and lays out the sheets that a copy's form images print on. SheetFor picks a sheet by
 * the copy's image count and whether it is the 4-UP copy. PlaceSheet turns that sheet's spots,
 * given in inches, into device-dot rectangles for one return's slot, and SheetNextSlot gives the
 * slot the following return takes. UsualSheets builds the default sheets from a print layout, and
 * FourUpOrigins gives the offsets of the four forms on a 4-UP grid.
 */
#include "ImageSheet.h"

#include "FormDescriptor.h"

#include <algorithm>

const TImageSheet* SheetFor(const std::vector<TImageSheet>& sheets, int images, bool fourUp)
{
    // A sheet marked Only serves just the 4-UP copy, one marked Never serves just the other
    // copies, and one marked Any serves both.
    const auto serves = [fourUp](const TImageSheet& sheet) {
        return sheet.fourUp == TImageSheet::FourUp::Any ||
               (sheet.fourUp == TImageSheet::FourUp::Only) == fourUp;
    };
    // An exact count anywhere in the list wins over an orMore sheet. Among orMore sheets, the
    // first one listed with fewer images is taken: with sheets of 1 and 2-or-more, a copy of 3
    // images gets the 2-image sheet.
    for (const TImageSheet& sheet : sheets)
        if (sheet.images == images && serves(sheet))
            return &sheet;
    for (const TImageSheet& sheet : sheets)
        if (sheet.orMore && sheet.images < images && serves(sheet))
            return &sheet;
    return nullptr;
}

std::vector<TPlacedImage> PlaceSheet(const TImageSheet& sheet, int images, int slot,
                                     int slotsPerPage, const TSheetDevice& device)
{
    // The slot pitch in inches is an 11-inch page split evenly, so 2 slots a page give 5.5. The
    // max keeps a count of 0 from dividing by zero.
    const double pitch = 11.0 / std::max(1, slotsPerPage);
    const int clipRight = device.clip.x() + device.clip.width();
    const int clipBottom = device.clip.y() + device.clip.height();
    std::vector<TPlacedImage> placed;
    QRect previous;
    for (std::size_t i = 0; i < sheet.spots.size() && int(i) < images; ++i) {
        const TImageSpot& at = sheet.spots[i];
        if (at.onlyInSlot >= 0 && at.onlyInSlot != slot)
            continue;
        double x = at.left;
        if (at.side == TImageSpot::Side::Left)
            x = at.left - device.leftShift;
        else if (at.side == TImageSpot::Side::Right)
            x = at.left + device.rightShift;
        // For the second spot of UsualSheets in slot 0 with 2 slots a page, the top is 5.5 * (0 +
        // 1) plus the spot's own top.
        const double y = at.inSlot ? pitch * (slot + at.slotsDown) + at.top : at.top;
        const int width = int(device.dotsPerInchX * at.width);
        const int height = int(device.dotsPerInchY * at.height);
        int left = int(device.dotsPerInchX * x) - device.offsetX;
        int top = int(device.dotsPerInchY * y) - device.offsetY;
        int right = left + width;
        TPlacedImage image{.image = int(i), .flagged = at.flagged};
        // The cut line takes the spot's own left and width, before a below spot borrows the
        // previous image's edges.
        if (at.cutLine > 0) {
            const int lineY = int(device.dotsPerInchY * at.cutLine) - device.offsetY;
            image.cutLine = QLine(left, lineY, left + width, lineY);
        }
        // previous stays null until an image is placed, so a below spot placed first keeps its own
        // position. Skipped spots never become previous.
        if (at.below && !previous.isNull()) {
            top = previous.bottom() + 1;
            left = previous.left();
            right = previous.right() + 1;
        }
        int bottom = top + height;
        if (at.keepRight)
            right = std::min(right, clipRight);
        if (at.keepBottom)
            bottom = std::min(bottom, clipBottom);
        // The left and top edges are held at 0, which is the printable area's origin once the
        // device offsets are subtracted.
        if (at.keepLeft)
            left = std::max(left, 0);
        if (at.keepTop)
            top = std::max(top, 0);
        image.target = QRect(left, top, right - left, bottom - top);
        previous = image.target;
        placed.push_back(image);
    }
    return placed;
}

int SheetNextSlot(const TImageSheet& sheet, int slot, int slotsPerPage)
{
    return sheet.next == TImageSheet::Next::Page ? slotsPerPage : slot + 1;
}

std::vector<TFourUpOrigin> FourUpOrigins(const TFourUpGrid& grid)
{
    std::vector<TFourUpOrigin> origins;
    // form / 2 gives the rows 0, 0, 1, 1 and form % 2 gives the columns 0, 1, 0, 1. With the
    // default grid, the bottom right form is shifted 44 rows and 41.9 tenths.
    for (int form = 0; form < 4; ++form)
        origins.push_back(
            {.row = grid.rowPitch * float(form / 2), .column = grid.columnPitch * float(form % 2)});
    return origins;
}

std::vector<TImageSheet> UsualSheets(const TPrintLayout& layout)
{
    const auto spot = [](const TImagePlace& at) {
        return TImageSpot{.left = at.left, .top = at.top, .width = at.width, .height = at.height};
    };
    TImageSheet seal{.images = layout.pressureSealImages,
                     .next = TImageSheet::Next::Page,
                     .legalPaper = layout.legalPaperForPressureSeal};
    // Spots come from at most the first three pressure-seal places, while the sheet keeps the
    // layout's full image count.
    for (int i = 0; i < std::min(3, layout.pressureSealImages); ++i)
        seal.spots.push_back(spot(layout.pressureSeal[i]));
    TImageSpot first = spot(layout.firstImage);
    first.inSlot = true;
    TImageSpot second = spot(layout.secondImage);
    second.inSlot = true;
    second.slotsDown = 1;
    second.cutLine = layout.tearLine;
    // The seal sheet comes first, so when its image count is 1 or 2, SheetFor chooses it over the
    // slot sheet of that count.
    return {seal, TImageSheet{.images = 1, .spots = {first}},
            TImageSheet{.images = 2,
                        .orMore = true,
                        .spots = {first, second},
                        .next = TImageSheet::Next::Page}};
}
