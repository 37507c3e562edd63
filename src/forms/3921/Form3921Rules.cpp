/*
 * Gathers what Forms 3921 and 3922 share into plain builder functions: the common record's screen
 * boxes, a date field's reading, token and print settings, the corporation's four name lines and a
 * batch of form-wide facts. A descriptor builds its own fields, then calls
 * StockTransferCommonBoxes and StockTransferFacts on its TFormFacts, and sets print.commonItems
 * and raw after them. StockTransferFacts assigns whole members such as required, menu, files and
 * screen.locateColumns, so anything the caller put there first is replaced, while members it
 * leaves alone, like f.screen's sizes, survive.
 */
#include "Form3921Rules.h"

// The employee's boxes keep fixed tab orders 6 to 18; the filer's block, TIN and OMB box take
// filerTabOrder, +1 and +2, so the caller picks a start past its own boxes, as 3922 does with 27
// after its 19 to 26.
std::vector<TFormBox> StockTransferCommonBoxes(const char* filerCaption, const char* filerHint,
                                               const char* filerTinCaption, int filerTabOrder)
{
    // Rows overlap by one: the TIN row at 120, 39 high, reaches 159 and the name row starts at
    // 158; likewise 158 + 56 - 1 gives the address row's 213.
    return CommonBoxes({
        {.box = "pnTINType", .tabOrder = 6, .bounds = {150, 120, 61, 39}},
        {.box = "pnRecipientId",
         .tabOrder = 7,
         .bounds = {240, 120, 138, 39},
         .caption = "EMPLOYEE'S ID Number"},
        {.box = "pnRecipientName",
         .tabOrder = 8,
         .bounds = {1, 158, 338, 56},
         .caption = "EMPLOYEE'S name"},
        {.box = "pnNameControl", .tabOrder = 9, .bounds = {338, 158, 40, 56}},
        {.box = "pnStreetAddress", .tabOrder = 10, .bounds = {1, 213, 338, 56}},
        {.box = "pnApartment", .tabOrder = 11, .bounds = {338, 213, 40, 56}},
        {.box = "pnCity", .tabOrder = 12, .bounds = {1, 268, 241, 39}},
        {.box = "pnState", .tabOrder = 13, .bounds = {241, 268, 44, 39}},
        {.box = "pnZipCode", .tabOrder = 14, .bounds = {284, 268, 55, 39}},
        {.box = "pnZipExt", .tabOrder = 15, .bounds = {338, 268, 40, 39}},
        {.box = "pnAccountNumber", .tabOrder = 16, .bounds = {1, 306, 284, 39}},
        {.box = "pnDP", .tabOrder = 17, .bounds = {284, 306, 55, 39}},
        {.box = "pnForeign", .tabOrder = 18, .bounds = {338, 306, 40, 39}},
        {.box = "pnPayerInformation",
         .tabOrder = filerTabOrder,
         .bounds = {1, 24, 377, 97},
         .caption = filerCaption,
         .hint = filerHint},
        {.box = "pnPayerFederalId",
         .tabOrder = filerTabOrder + 1,
         .bounds = {1, 120, 150, 39},
         .caption = filerTinCaption},
        {.box = "pnOMBInformation",
         .tabOrder = filerTabOrder + 2,
         .bounds = {506, 24, 95, 97},
         .caption = "OMB No. 1545-2129"},
    });
}

TFormField StockTransferDate(const char* field, const char* box, const char* token, float column,
                             float line)
{
    // Token and Copy A share kStockDatePicture, so both carry a four-digit year; the result is a
    // builder that callers keep chaining, as with onScreen and dated.
    return DateField(field)
        .readFromIrs(TIrsReadWhen::WithAmountsInYear)
        .inBox(box)
        .tokenAs(token, kStockDatePicture)
        .printAt(column, line, kStockDatePicture);
}

QStringList CorporationLineFields()
{
    // Only the names, in line order; nothing here reads a record or looks at which lines are
    // filled.
    return {QStringLiteral("Other1"), QStringLiteral("Other2"), QStringLiteral("Other3"),
            QStringLiteral("Other4")};
}

void StockTransferFacts(TFormFacts& f, const char* aggregateCaption, const char* exercisedPicture)
{
    // State counts only for domestic addresses.
    f.required = {
        {.field = QStringLiteral("Name1"), .label = QStringLiteral("Name Line 1")},
        {.field = QStringLiteral("Street"), .label = QStringLiteral("Street Address")},
        {.field = QStringLiteral("State"), .label = QStringLiteral("State"), .domesticOnly = true}};
    f.verify.steps = {TVerifyStep::Account, TVerifyStep::Negatives};
    // Every line is a new return whose amounts are stored; there is no roll forward.
    f.textImport = TTextImport{.merge = TTextImport::Merge::Never, .amountsSet = true};
    f.irsImport = TIrsImport{.menuCaption = "&IRSTAX File..."};
    f.files = TReturnFiles{.backupLast = {QStringLiteral("SharesTransferred")}};
    // Three forms to a page: the text pitch and the tear line are both 11/3, about 3.667, a third
    // of 11.
    f.print.formsPerPage = 3;
    f.print.textPitch = 11.0 / 3;
    f.print.firstImage = {.left = 0.5, .top = 0.35, .width = 7.3, .height = 3.2};
    f.print.secondImage = {.left = 0.5, .top = 0.35, .width = 7.3, .height = 3.2};
    f.print.tearLine = 11.0 / 3;
    // The slots start at 0.25, 3.8 and 7.375, each 3.2 high, so the last ends at 10.575; the first
    // two sit at 0.625 across and the third at 0.5.
    f.print.pressureSeal[0] = {.left = 0.625, .top = 0.25, .width = 7.3, .height = 3.2};
    f.print.pressureSeal[1] = {.left = 0.625, .top = 3.8, .width = 7.3, .height = 3.2};
    f.print.pressureSeal[2] = {.left = 0.5, .top = 7.375, .width = 7.3, .height = 3.2};
    f.filerFiveLines = false;
    // Assigned whole, so menu settings made before this call are lost; the aggregate item goes
    // after muMainFilePrintSelectedRecord and muMainFileTINErrorReport is removed.
    f.menu = {
        .items = {{.name = "muMainFilePrintAggregate",
                   .after = "muMainFilePrintSelectedRecord",
                   .caption = aggregateCaption,
                   .shortcut = "Ctrl+Alt+A"},
                  // Their import items carry accelerators.
                  {.name = "muMainFileImportText", .caption = "&ASCII Text File..."},
                  {.name = "muMainFileImportRollForward", .caption = "&Roll Forward Prior Year..."},
                  {.name = "muMainFileImportClient", .caption = "Another &Client's Returns..."}},
        .removed = {"muMainFileTINErrorReport"},
        .nameOrder = {
            .name = "muMainOrderByEmployeeName", .caption = "Employee", .index = "IX_NAME1"}};
    // The Exercised column is 8 wide, which the MM/dd/yy picture 3922 passes fills exactly: two
    // digits, slash, two, slash, two.
    f.screen.locateColumns = {
        {.field = "Counter", .width = 6, .title = "ID #"},
        {.field = "Name1", .width = 25, .title = "Employee's Name"},
        {.field = "Apartment", .width = 6, .title = "Apt."},
        {.field = "OptionExercised",
         .width = 8,
         .title = "Exercised",
         .picture = QString::fromLatin1(exercisedPicture)},
        {.field = "TIN", .width = 9, .title = "Taxpayer ID"},
        {.field = "Account", .width = 15, .title = "Account"},
        {.field = "Void", .width = 5, .title = "Void", .flag = true},
        {.field = "Mag", .width = 5, .title = "EFile", .flag = true},
        {.field = "Summary", .width = 5, .title = "1096", .flag = true},
        {.field = "Printed", .width = 5, .title = "Print", .flag = true},
    };
    // Locate's Edit picks no box of theirs: the focus stays where the user left it.
    f.screen.locateEditKeepsFocus = true;
    f.traits.firstUseNotice = false;
    // The totals are of no one return: its option dates stay empty.
    f.totalsTexts = {{"OptionGranted", ""}, {"OptionExercised", ""}};
}
