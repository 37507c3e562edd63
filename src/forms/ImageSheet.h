#pragma once

#include <QLine>
#include <QRect>
#include <vector>

// Where one form image of a sheet goes, in inches from the top left corner of the paper, and
// which of its edges are held within the printable area: a pulled-in edge shrinks the image,
// which plays stretched to its rectangle.
struct TImageSpot
{
    double left = 0, top = 0, width = 0, height = 0;
    // The top counts from a slot of the page rather than from the paper's top: from the return's
    // slot, or `slotsDown` slots below it (the slot pitch is 11 inches / the slots a page).
    bool inSlot = false;
    int slotsDown = 0;
    // Takes the bottom edge of the image before as its top and that image's left and right
    // edges; only its height is its own.
    bool below = false;
    bool keepLeft = false, keepTop = false, keepRight = true, keepBottom = true;
    // A pressure-seal image of the left half moves left by the left correction of the settings,
    // one of the right half right by the right correction.
    enum class Side { None, Left, Right };
    Side side = Side::None;
    // Plays only for a return in this slot; -1 in every slot.
    int onlyInSlot = -1;
    // A dotted cut line across the image's width, this many inches below the paper's top, drawn
    // before the image plays; 0 for none.
    double cutLine = 0;
    // The image plays with the sheet's flag on, which the type's tokens read (the full-width
    // address of a pressure-seal mailer).
    bool flagged = false;
};

// A sheet of a copy printed from form images: the spots of its images, chosen by the number of
// images of the copy (and whether it is the dialog's 4-UP copy), the slot the next return takes
// and the paper it needs.
struct TImageSheet
{
    int images = 0;
    // Also serves a copy of more images; the images beyond its spots are not played.
    bool orMore = false;
    enum class FourUp { Any, Only, Never };
    FourUp fourUp = FourUp::Any;
    std::vector<TImageSpot> spots; // in the order of the copy's images
    // The next return takes the next slot, or starts a new page.
    enum class Next { Slot, Page };
    Next next = Next::Slot;
    // Printed on legal paper, unless the settings leave the paper alone.
    bool legalPaper = false;
    // A copy whose last page is not full plays the spots of the slots left with every token
    // empty, so that each page carries all its forms.
    bool blankToPageEnd = false;
    // The recipient's block of its images leaves the apartment out (its narrow quadrants).
    bool recipientWithoutApartment = false;
};

// The printer a sheet is placed on: its resolution, the offsets of its printable area from the
// paper's edges and the canvas's clip rectangle, in dots; the pressure-seal corrections in
// inches.
struct TSheetDevice
{
    int dotsPerInchX = 0, dotsPerInchY = 0;
    int offsetX = 0, offsetY = 0;
    QRect clip;
    double leftShift = 0, rightShift = 0;
};

// One image of a sheet where it plays: the index of its image in the copy, its rectangle in
// device dots, its flag and the cut line drawn before it (null for none).
struct TPlacedImage
{
    int image = 0;
    QRect target;
    bool flagged = false;
    QLine cutLine;
};

// The sheet of a copy of that many images; nullptr when none serves it.
const TImageSheet* SheetFor(const std::vector<TImageSheet>& sheets, int images, bool fourUp);
// The images of a return in a slot, in playing order: a spot whose image the copy lacks or that
// serves another slot is left out. Every conversion to dots truncates toward zero.
std::vector<TPlacedImage> PlaceSheet(const TImageSheet& sheet, int images, int slot,
                                     int slotsPerPage, const TSheetDevice& device);
// The slot after a return in that slot: the next one, or the slots a page (a new page).
int SheetNextSlot(const TImageSheet& sheet, int slot, int slotsPerPage);

// The 2 x 2 grid of a laser 4-UP sheet: one return four times, rows counted at 8 lines an inch
// in the small font. The items give the places of the upper left form.
struct TFourUpGrid
{
    float rowPitch = 44;       // 5.5 inches at 8 lines an inch
    float columnPitch = 41.9f; // tenths of an inch
};
// The row and column added to an item for each form: top left, top right, bottom left, bottom
// right.
struct TFourUpOrigin
{
    float row = 0;
    float column = 0;
};
std::vector<TFourUpOrigin> FourUpOrigins(const TFourUpGrid& grid);
