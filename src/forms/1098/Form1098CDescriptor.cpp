#include "Form1098CRules.h"
#include "forms/ReturnTypes.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr bool Fixed = false;

// The amount pictures of the 1098-C: its images' and the raw printers' mask A, and the wider
// one of the preprinted copy on the GDI printer and of the laser's mask C.
constexpr const char* kAmounts = "00000000.00;(000000.00)";
constexpr const char* kWideAmounts = "000000000000.00;(0000000000.00)";

// A date of the donation: no date on a new return, its calendar listing the years from the tax
// year; the text import leaves a blank column without one and refuses a column that is no date
// with the box's words.
TDateFacts donationDate(const char* badText, const char* verifyText = "")
{
    TDateFacts facts;
    facts.yearListFrom = 0;
    facts.import.badText = QString::fromLatin1(badText);
    facts.verifyText = QString::fromLatin1(verifyText);
    return facts;
}

// The boxes of the common return record as Form 1098-C places them: the donee's block, the
// donor's block under it, and no account number (the vehicle's number stands in its place). The
// donor's ID box leaves room beside the TIN Type box for the correction's hand.
std::vector<TFormBox> commonBoxes()
{
    return CommonBoxes({
        {.box = "pnTINType", .tabOrder = 0, .bounds = {150, 120, 61, 39}},
        {.box = "pnRecipientId",
         .tabOrder = 1,
         .bounds = {240, 120, 138, 39},
         .caption = "DONOR'S ID Number"},
        {.box = "pnRecipientName",
         .tabOrder = 2,
         .bounds = {1, 158, 338, 56},
         .caption = "DONOR'S name"},
        {.box = "pnNameControl", .tabOrder = 3, .bounds = {338, 158, 40, 56}},
        {.box = "pnStreetAddress", .tabOrder = 4, .bounds = {1, 213, 338, 56}},
        {.box = "pnApartment", .tabOrder = 5, .bounds = {338, 213, 40, 56}},
        {.box = "pnCity", .tabOrder = 6, .bounds = {1, 268, 241, 39}},
        {.box = "pnState", .tabOrder = 7, .bounds = {241, 268, 44, 39}},
        {.box = "pnZipCode", .tabOrder = 8, .bounds = {284, 268, 55, 39}},
        {.box = "pnZipExt", .tabOrder = 9, .bounds = {338, 268, 40, 39}},
        {.box = "pnDP", .tabOrder = 10, .bounds = {1, 306, 70, 41}},
        {.box = "pnForeign", .tabOrder = 11, .bounds = {70, 306, 70, 41}},
        {.box = "pnPayerInformation",
         .tabOrder = 40,
         .bounds = {1, 24, 377, 97},
         .caption = "DONEE'S name, street address, city, state, ZIP code, and telephone number",
         .hint = "Click here to edit DONEE information|"},
        {.box = "pnPayerFederalId",
         .tabOrder = 41,
         .bounds = {1, 120, 150, 39},
         .caption = "DONEE'S Federal ID Number"},
        {.box = "pnOMBInformation",
         .tabOrder = 42,
         .bounds = {505, 24, 104, 56},
         .caption = "OMB No. 1545-1959"},
    });
}

// The items of the preprinted Copy A that are not 1098-C's own fields: one form a sheet, five
// donee lines, the donor's name, two street lines and the city line on Fed Copy A, no VOID box.
std::vector<TPrintItem> commonPrintItems()
{
    std::vector<TPrintItem> items = CopyABlockItems({.marksLine = 2.75f,
                                                     .voidMark = false,
                                                     .filerColumn = 6.5f,
                                                     .filerLine = 5,
                                                     .filerLines = 5,
                                                     .phoneLine = 10.5f,
                                                     .tinLine = 14,
                                                     .recipientTinColumn = 26,
                                                     .recipientColumn = 6.5f,
                                                     .recipientLine = 17,
                                                     .fedNameLine = 16.8f,
                                                     .fedStreetLine = 18.8f,
                                                     .fedCityLine = 21.8f,
                                                     .fedStreet2Line = 19.8f});
    std::erase_if(items,
                  [](const TPrintItem& item) { return item.field == QLatin1String("Name2"); });
    return items;
}

// How the form prints on the raw printers. The laser printer takes two forms of 33 lines a page
// over an overlay and one form a sheet on preprinted stock, whose rows count from the top of the
// sheet; the dot-matrix form is a whole sheet.
TRawPrintLayout rawLayout()
{
    using K = TRawItem::Kind;
    const auto f = [](K kind, float row, float column, const char* field,
                      const char* picture = nullptr,
                      int index = 0) { return RawField(kind, row, column, field, picture, index); };
    const auto l = [](K kind, float row, float column, int index = 0) {
        return RawLine(kind, row, column, index);
    };
    // An item at its row and column on preprinted stock, and at another over the overlay.
    const auto both = [](TRawItem preprinted, float row, float column) {
        TRawItem overlay = preprinted;
        overlay.row = row;
        overlay.column = column;
        return std::vector<TRawItem>{preprinted.withoutOverlay(), overlay.withOverlay()};
    };
    TRawPrintLayout r;
    r.laserLinesPerForm = 33;
    r.laserFormsPerPage = 2;
    r.laserPreprintedLinesPerForm = 66;
    r.laserPreprintedFormsPerPage = 1;
    r.laserPicture = QString::fromLatin1(kWideAmounts);
    const std::vector<std::vector<TRawItem>> pairs = {
        both(f(K::CheckX, 1.75f, 21.5f, "Void"), 1.8f, 21.5f),
        both(f(K::CheckX, 1.75f, 30, "CorrectedG"), 1.8f, 29.5f),
        both(l(K::FilerLine, 3.8f, 3, 1), 4.8f, 3),
        both(l(K::FilerLine, 4.8f, 3, 2), 5.8f, 3),
        both(l(K::FilerLine, 5.8f, 3, 3), 6.8f, 3),
        both(l(K::FilerLine, 6.8f, 3, 4), 7.8f, 3),
        both(l(K::FilerLine, 7.8f, 3, 5), 8.8f, 3),
        both(l(K::FilerPhone, 9.5f, 3), 10.8f, 3),
        both(l(K::FilerTin, 13, 7), 12.8f, 7),
        both(l(K::RecipientTin, 13, 22), 12.8f, 22),
        both(l(K::RecipientLine, 15.9f, 3, 1), 16, 3),
        both(l(K::RecipientLine, 16.9f, 3, 2), 17, 3),
        both(l(K::RecipientLine, 17.9f, 3, 3), 18, 3),
        both(l(K::RecipientLine, 18.9f, 3, 4), 19, 3),
        both(l(K::RecipientLine, 19.9f, 3, 5), 20, 3),
        both(l(K::RecipientLine, 20.9f, 3, 6), 21, 3),
        both(f(K::Date, 7, 40, "Box1", "MM/dd/yyyy"), 7.1f, 40),
        both(f(K::Text, 9.7f, 40, "Box2"), 10.1f, 40),
        both(f(K::Text, 13, 40, "Box3"), 12.8f, 40),
        both(f(K::CheckX, 14.95f, 39.5f, "Box4a"), 14.09f, 38.65f),
        both(f(K::Date, 18, 45, "Box4b", "MM/dd/yyyy"), 16.6f, 45),
        both(f(K::Amount, 20.75f, 40, "Box4c"), 18.8f, 41),
        both(f(K::CheckX, 21.9f, 5.25f, "Box5a"), 20.09f, 38.65f),
        both(f(K::CheckX, 24.95f, 5.25f, "Box5b"), 22.09f, 38.65f),
        both(f(K::Text, 30, 5, "Box5c"), 24.8f, 5),
        both(RawValue(33.9f, 58, MarkOf("Box6a")), 26.52f, 26.6f),
        both(RawValue(33.85f, 62.25f, InverseMarkOf("Box6a")), 26.52f, 32.8f),
        both(f(K::Amount, 36.75f, 5, "Box6b"), 26.8f, 41),
        both(f(K::CheckX, 38.4f, 62.25f, "Box6c"), 27.96f, 62.5f),
        both(f(K::Text, 40, 5, "Box6cDesc"), 28.8f, 5),
        both(f(K::CheckX, 43.95f, 62.25f, "Box7"), 29.97f, 62.5f),
    };
    for (const std::vector<TRawItem>& pair : pairs)
        r.laser.insert(r.laser.end(), pair.begin(), pair.end());
    // Fed Copy A on preprinted stock: the donor's own fields.
    r.laser.insert(r.laser.end(), {
                                      f(K::FedText, 15.75f, 3, "Name1"),
                                      l(K::FedStreet, 17.75f, 3),
                                      f(K::FedText, 18.75f, 3, "Street2"),
                                      l(K::FedCity, 20.75f, 3),
                                  });
    for (TRawItem& item : r.laser)
        if (item.kind == K::FedText || item.kind == K::FedStreet || item.kind == K::FedCity)
            item.withoutOverlay();
    r.laser1096TypeColumn = 15;

    r.dotLinesPerForm = 66;
    r.dotFormsPerPage = 1;
    r.dotPicture = QStringLiteral("0000000000.00;(00000000.00)");
    r.dot = {
        f(K::CheckX, 1, 33, "CorrectedG"),
        l(K::FilerLine, 3, 7, 1),
        l(K::FilerLine, 4, 7, 2),
        l(K::FilerLine, 5, 7, 3),
        l(K::FilerLine, 6, 7, 4),
        f(K::Date, 6, 42, "Box1", "MM/dd/yyyy"),
        l(K::FilerLine, 7, 7, 5),
        l(K::FilerPhone, 9, 7),
        f(K::Text, 9, 42, "Box2"),
        l(K::FilerTin, 12, 9),
        l(K::RecipientTin, 12, 26),
        f(K::Text, 12, 42, "Box3"),
        f(K::CheckX, 14, 43, "Box4a"),
        f(K::Text, 15, 7, "Name1", nullptr, 32),
        l(K::DotStreet, 17, 7),
        f(K::Text, 18, 7, "Street2", nullptr, 32),
        f(K::Date, 18, 48, "Box4b", "MM/dd/yyyy"),
        l(K::DotCity, 20, 7),
        f(K::Amount, 20, 45, "Box4c"),
        f(K::CheckX, 21, 9, "Box5a"),
        f(K::CheckX, 24, 9, "Box5b"),
        f(K::Text, 29, 7, "Box5c"),
        RawValue(33, 61, MarkOf("Box6a", "XXX")),
        RawValue(33, 65, InverseMarkOf("Box6a", "XXX")),
        f(K::Amount, 36, 7, "Box6b"),
        RawValue(37, 65, MarkOf("Box6c", "XXX")),
        RawValue(38, 65, MarkOf("Box6c", "XXX")),
        f(K::Text, 40, 7, "Box6cDesc"),
        RawValue(43, 65, MarkOf("Box7", "XXX")),
    };
    r.dot1096TypeColumn = 18;
    r.dot1096TypeMark = QStringLiteral("XX");
    r.alignmentFlags = {QStringLiteral("Box4a"), QStringLiteral("Box5a"), QStringLiteral("Box5b"),
                        QStringLiteral("Box6a"), QStringLiteral("Box6c"), QStringLiteral("Box7")};
    return r;
}

} // namespace

// 1098-C, contributions of motor vehicles, boats and airplanes: every own field with its box,
// its IRS amount code, its role in the totals and on Form 1096, its token, its place on Copy A
// and its screen box.
TFormFacts Form1098CFacts()
{
    TFormFacts f;
    f.formType = ft1098C;
    f.formName = "1098-C";
    f.returnTypeCode = "X";
    f.recordNounId = 584; // donor
    f.windowClass = "TqyT98C";
    f.form1096Row = 1;
    f.form1096Column = 18.5;
    f.hasAccount = false; // the vehicle's number stands in its place
    f.screen.clientSize = {651, 528};
    f.screen.containerSize = {653, 530};
    f.screen.modeIcon = {612, 36};
    f.screen.locator = {218, 131};
    f.screen.payerBoxOpensClient = false;
    f.screen.shortPayerBox = true;
    f.screen.locateColumns = {
        {.field = "Counter", .width = 6, .title = "ID #"},
        {.field = "Name1", .width = 30, .title = "Donor's Name"},
        {.field = "TIN", .width = 9, .title = "Taxpayer ID"},
        {.field = "Box2", .width = 20, .title = "Make, Model, Year"},
        {.field = "Box3", .width = 20, .title = "Vehicle ID"},
    };
    std::ranges::copy(LocateFlagColumns(), std::back_inserter(f.screen.locateColumns));
    f.fields = {
        DateField("Box1")
            .yearly()
            .dated(
                donationDate("Invalid Contribution Date (%s)", "\"Date of Contribution\" required"))
            .inBox("1")
            .tokenAs("~1")
            .printAt(43, 8.2f)
            .onScreen(13, "pnBox1", "1 Date of contribution", {377, 24, 129, 56}, "edBox1"),
        TextField("Box2").yearly().inBox("2").tokenAs("~2").printAt(43, 10.8f).onScreen(
            14, "pnBox2", "2 Make, model, and year of vehicle", {377, 79, 268, 39}, "edBox2"),
        TextField("Box3")
            .yearly()
            .offeredInRanges("Vehicle ID")
            .inBox("3")
            .tokenAs("~3")
            .printAt(43, 14)
            .onScreen(15, "pnBox3", "3 Vehicle or other identification number", {377, 117, 268, 39},
                      "edBox3"),
        CheckField("Box4a")
            .yearly()
            .inBox("4a")
            .tokenAs("~4A")
            .printAt(43, 16.1f)
            .onScreen(16, "pnBox4a", "4a Donee certifies that vehicle was sold in",
                      {377, 155, 268, 50}, "chBox4a")
            .labelled({"arm's length transaction to unrelated party"}),
        DateField("Box4b")
            .yearly()
            .dated(donationDate("Invalid Date of Sale (%s)"))
            .inBox("4b")
            .tokenAs("~4B")
            .printAt(48, 19.2f)
            .onScreen(17, "pnBox4b", "4b Date of sale", {377, 204, 129, 39}, "edBox4b"),
        AmountField("Box4c")
            .yearly()
            .inBox("4c")
            .irs('4')
            .amountTotal()
            .tokenAs("~4C", kAmounts)
            .printAt(44, 21.8f)
            .onScreen(18, "pnBox4c", "4c Gross proceeds from sale", {505, 204, 140, 39}, "edBox4c"),
        CheckField("Box5a")
            .yearly()
            .inBox("5a")
            .tokenAs("~5A")
            .printAt(8.75f, 23.1f)
            .onScreen(19, "pnBox5a",
                      "5a     Donee certifies that vehicle will not be transferred for",
                      {377, 242, 268, 62}, "chBox5a")
            .labelled({"money, other property, or services before completion",
                       "of material improvements or significant intervening use"}),
        CheckField("Box5b")
            .yearly()
            .inBox("5b")
            .tokenAs("~5B")
            .printAt(8.75f, 26.1f)
            .onScreen(20, "pnBox5b",
                      "5b     Donee certifies that vehicle is to be transferred to a",
                      {377, 303, 268, 62}, "chBox5b")
            .labelled({"needy individual for significantly below fair market",
                       "value in furtherance of donee's charitable purpose"}),
        TextField("Box5c").yearly().inBox("5c").tokenAs("~5C").printAt(9, 31).onScreen(
            21, "pnBox5c",
            "5c Donee certifies the following description of material improvements "
            "or significant intervening use and duration of use",
            {1, 364, 644, 39}, "edBox5c"),
        CheckField("Box6a")
            .yearly()
            .inBox("6a")
            .tokenAs("~6AY")
            .inverseTokenAs("~6AN")
            .printAt(61.5f, 35)
            .paperPrints(MarkEitherOf("Box6a", 65.75f))
            .onScreen(22, "pnBox6a", "6a Check this box if you provided goods", {1, 402, 215, 62},
                      "chBox6a")
            .labelled({"or services in exchange for the vehicle"}),
        AmountField("Box6b")
            .yearly()
            .inBox("6b")
            .irs('6')
            .summed()
            .tokenAs("~6B", kAmounts)
            .printAt(11, 37.8f)
            .onScreen(23, "pnBox6b", "6b Value of goods and services provided", {215, 402, 216, 62},
                      "edBox6b"),
        CheckField("Box6c")
            .yearly()
            .inBox("6c")
            .tokenAs("~6C.1")
            .printAt(65.75f, 39.5f)
            .onScreen(24, "pnBox6c", "6c Check this box if the donee certifies",
                      {430, 402, 215, 62}, "chBox6c")
            .labelled({"that the goods and services consisted",
                       "solely of intangible religious benefits "}),
        TextField("Box6cDesc")
            .yearly()
            .tokenAs("~6C.2")
            .printAt(9, 41.5f)
            .onScreen(25, "pn6cContinued",
                      "6c (continued) Describe the goods and services, if any, that were provided",
                      {1, 463, 529, 39}, "edBox6cDesc"),
        CheckField("Box7")
            .yearly()
            .inBox("7")
            .tokenAs("~7")
            .printAt(65.75f, 45)
            .onScreen(26, "pnBox7", "7 Donor may not claim a ", {529, 463, 116, 62}, "chBox7")
            .labelled({"deduction of more than", "$500 for this vehicle"}),
    };
    // The texts of the boxes are typed in capitals, as the file and the copies carry them.
    for (TFormField& field : f.fields)
        if (field.kind == TFormField::Kind::Text)
            field.screen.controls.front().upperCase = true;
    f.commonBoxes = commonBoxes();
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    f.verify.steps = {TVerifyStep::Negatives, TVerifyStep::Dates, TVerifyStep::Own};
    f.verify.own = &Form1098CVerify;
    // The second choice of the merge dialog keeps one return for a vehicle: a line whose
    // vehicle number is on file (or came earlier in the file) is left out and counted.
    f.textImport = TTextImport{.merge = TTextImport::Merge::ByKey,
                               .mergeKey = QStringLiteral("Box3"),
                               .mergeIndex = QStringLiteral("IX_VIN"),
                               .mergeKeyName = QStringLiteral("VIN"),
                               .amountsSet = true};
    f.rollForward = TRollForward{.freshYearByDefault = false};
    f.irsImport = TIrsImport{};
    f.print.amountPicture = QString::fromLatin1(kWideAmounts);
    f.print.formsPerPage = 1;
    f.print.textPitch = 11;
    f.print.slotsPerPage = 2;
    f.print.firstImage = {.left = 0.5, .top = 0.3, .width = 7.3, .height = 4.7};
    f.print.secondImage = {.left = 0.5, .top = 0.25, .width = 7.3, .height = 4.5};
    f.print.tearLine = 5.5;
    f.print.pressureSeal[0] = {.left = 0.625, .top = 0.5, .width = 7.3, .height = 4.5};
    f.print.pressureSeal[1] = {.left = 0.625, .top = 5.25, .width = 7.3, .height = 4.7};
    f.print.pressureSeal[2] = {.left = 0.5, .top = 11.0, .width = 7.3, .height = 2.75};
    f.print.legalPaperForPressureSeal = true;
    f.print.commonItems = commonPrintItems();
    f.files = TReturnFiles{};
    f.raw = rawLayout();
    // The vehicle's number stands where the others order by account.
    f.menu.orderBy = {
        {.name = "muMainOrderByApartment", .caption = "Apartment", .index = "IX_APARTMENT"},
        {.name = "muMainOrderByDonorName", .caption = "Donor Name", .index = "IX_NAME1"},
        {.name = "muMainOrderByNameControl", .caption = "Name Control", .index = "IX_NAMECONTROL"},
        {.name = "muMainOrderBySequence", .caption = "Natural Order", .index = "IX_DEFAULT"},
        {.name = "muMainOrderByTaxpayerID", .caption = "Taxpayer ID", .index = "IX_TIN"},
        {.name = "muMainOrderByVIN", .caption = "Vehicle ID", .index = "IX_VIN"},
        {.name = "muMainOrderByZip", .caption = "Zip Code", .index = "IX_ZIP"},
    };
    // Two items read as the 1098-C's menu has them.
    f.menu.items = {
        {.name = "muMainFileImportClient", .caption = "Another Client's Returns"},
        {.name = "muMainFileBackup", .caption = "Backup.."},
    };
    f.traits = TFormTraits{
        .flagMarks =
            {{.field = QStringLiteral("Box7"),
              .box = QStringLiteral("pnBox7"),
              .hint = QStringLiteral(
                  "Do not file Copy A with the IRS~Do not furnish Copy B with the Donor|")}},
        // The description of 6c is longer than its box shows.
        .longTextHints = {{.control = QStringLiteral("edBox6cDesc"),
                           .field = QStringLiteral("Box6cDesc"),
                           .shown = 52}},
    };
    return f;
}
