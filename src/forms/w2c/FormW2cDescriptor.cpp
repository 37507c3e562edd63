#include "forms/ReturnTypes.h"

#include "datastore/tables/FormW2cTable.h"
#include <tuple>

namespace {

// The employee on the left; on the right the boxes of the correction, previously reported and
// correct side by side, in two containers that share one place: boxes 1 to 14 (federal) and
// boxes 15 to 20 of the two state lines.
constexpr int LeftWidth = 376;
// Wide enough that every caption, the longest "12a  See instructions for box 12", reads whole
// in the captions' 8-point face, and the three marks of box 13 side by side with theirs.
constexpr int ColumnWidth = 168;
constexpr int Column[4] = {380, 380 + ColumnWidth + 2, 380 + 2 * (ColumnWidth + 2),
                           380 + 3 * (ColumnWidth + 2)};
constexpr int BoxHeight = 36;
constexpr int RowTop = 16, RowStep = 38;
constexpr int FederalTab = 100, StateTab = 200;
// The tops of the state container's two sections, below their headings.
constexpr int StateSectionTop = 31, LocalitySectionTop = 214;

QRect cell(int column, int row, int columns = 1, int rows = 1)
{
    return {Column[column], RowTop + row * RowStep, ColumnWidth * columns + (columns - 1) * 2,
            BoxHeight + (rows - 1) * RowStep};
}

TBoxControl placed(TBoxControl control, QRect bounds)
{
    control.bounds = bounds;
    return control;
}

TBoxControl amountControl(const QString& name, const QString& field)
{
    TBoxControl c = TextControl(name.toLatin1().constData(), field.toLatin1().constData());
    c.kind = TBoxKind::Amount;
    return c;
}

TBoxControl checkControl(const char* name, const char* field, const char* caption, QRect bounds,
                         const char* hint = "", int help = 0)
{
    TBoxControl c = CheckControl(name, field);
    c.caption = QString::fromLatin1(caption);
    c.bounds = bounds;
    c.hint = QString::fromLatin1(hint);
    c.help = help;
    return c;
}

TBoxControl upper(const char* name, const char* field, const char* hint = "")
{
    TBoxControl c = TextControl(name, field, true);
    c.hint = QString::fromLatin1(hint);
    return c;
}

TFormBox box(int tabOrder, const QString& name, const QString& caption, QRect bounds,
             std::vector<TBoxControl> controls, const QString& number = {})
{
    TFormBox b = Box(tabOrder, name.toLatin1().constData(), caption.toLatin1().constData(), bounds,
                     true, std::move(controls));
    b.boxNumber = number;
    return b;
}

// "p" for the previously reported side, "c" for the correct one; the fields carry "P" or "C".
struct Side
{
    const char* suffix;
    const char* prefix;
    int column; // 0: the first column of a pair
};
constexpr Side Sides[2] = {{"p", "P", 0}, {"c", "C", 1}};

// Boxes 1 to 14: two pairs of columns, each box previous then correct.
std::vector<TFormBox> federalBoxes()
{
    static const char* const captions[11] = {
        "1  Wages, tips, other comp.", "2  Federal income tax withheld",
        "3  Social security wages",    "4  Social security tax withheld",
        "5  Medicare wages and tips",  "6  Medicare tax withheld",
        "7  Social security tips",     "8  Allocated tips",
        "9  Advanced EIC payment",     "10  Dependent care benefits",
        "11  Nonqualified plans"};
    const auto& fields = W2C_f::PairedBoxes;
    std::vector<TFormBox> boxes;
    int tab = FederalTab;
    for (int n = 1; n <= 11; ++n) {
        const int pair = (n - 1) % 2, row = (n - 1) / 2;
        for (const Side& side : Sides)
            boxes.push_back(
                box(tab++, QStringLiteral("pnBox%1%2").arg(n).arg(side.suffix),
                    QString::fromLatin1(captions[n - 1]), cell(pair * 2 + side.column, row),
                    {amountControl(QStringLiteral("edBox%1%2").arg(n).arg(side.suffix),
                                   QLatin1String(side.prefix) + QLatin1String(fields[n - 1]))},
                    QString::number(n)));
    }
    static const char* const captions12[4] = {"12a  See instructions for box 12", "12b", "12c",
                                              "12d"};
    for (int slot = 1; slot <= 4; ++slot) {
        const QChar letter(char('a' + slot - 1));
        for (const Side& side : Sides) {
            const TBoxControl code = Box12CodeControl(
                QStringLiteral("co12%1%2").arg(letter).arg(side.suffix).toLatin1().constData(),
                QStringLiteral("%1B12Code%2").arg(side.prefix).arg(slot).toLatin1().constData());
            boxes.push_back(box(
                tab++, QStringLiteral("pnBox12%1%2").arg(letter).arg(side.suffix),
                QString::fromLatin1(captions12[slot - 1]), cell(2 + side.column, 4 + slot),
                // The code takes two letters; the amount the rest, so that it reads whole.
                {placed(code, {2, 14, 44, 19}),
                 placed(amountControl(QStringLiteral("edBox12%1%2").arg(letter).arg(side.suffix),
                                      QStringLiteral("%1B12Amt%2").arg(side.prefix).arg(slot)),
                        {48, 14, ColumnWidth - 50, 19})},
                QStringLiteral("12") + letter));
        }
    }
    for (const Side& side : Sides) {
        const QString p = QLatin1String(side.prefix);
        const auto mark = [&](const char* what, const char* caption, int left, int width) {
            const QByteArray name = ("ch" + p + QLatin1String(what)).toLatin1();
            const QByteArray field = (p + QLatin1String(what)).toLatin1();
            return checkControl(name.constData(), field.constData(), caption, {left, 16, width, 18},
                                "", Box13Help);
        };
        TFormBox b13 = box(tab++, QStringLiteral("pnBox13") + QLatin1String(side.suffix),
                           QStringLiteral("13"), cell(side.column, 6),
                           {mark("STA", "STA", 2, 47), mark("RET", "RET", 49, 47),
                            mark("TPS", "3rd-party", 96, ColumnWidth - 98)},
                           QStringLiteral("13"));
        b13.releasable = false;
        boxes.push_back(b13);
    }
    for (const Side& side : Sides) {
        std::vector<TBoxControl> lines;
        for (int line = 1; line <= 3; ++line)
            lines.push_back(placed(upper(QStringLiteral("edBox14line%1%2")
                                             .arg(line)
                                             .arg(side.suffix)
                                             .toLatin1()
                                             .constData(),
                                         QStringLiteral("%1B14Line%2")
                                             .arg(side.prefix)
                                             .arg(line)
                                             .toLatin1()
                                             .constData()),
                                   {3, 13 + (line - 1) * 20, ColumnWidth - 6, 19}));
        boxes.push_back(box(tab++, QStringLiteral("pnBox14") + QLatin1String(side.suffix),
                            QStringLiteral("14  Other (see instructions)"),
                            cell(side.column, 7, 1, 2), std::move(lines), QStringLiteral("14")));
    }
    return boxes;
}

// Boxes 15 to 20 of the two state lines in two sections, as the form heads them: the state
// correction (boxes 15 to 17) over the locality correction (boxes 18 to 20), each line two rows,
// previous on the left half and correct on the right. Each section leaves room above it for its
// heading and the headings of its halves.
std::vector<TFormBox> stateBoxes()
{
    std::vector<TFormBox> boxes;
    int tab = StateTab;
    const auto place = [](int column, int top, int row, int columns = 1) {
        return QRect(Column[column], top + row * RowStep, ColumnWidth * columns + (columns - 1) * 2,
                     BoxHeight);
    };
    for (int section = 0; section < 2; ++section) {
        const int top = section == 0 ? StateSectionTop : LocalitySectionTop;
        for (int slot = 1; slot <= 2; ++slot) {
            const int row = (slot - 1) * 2;
            for (const Side& side : Sides) {
                const QString s = QLatin1String(side.suffix), p = QLatin1String(side.prefix);
                const QString n = QString::number(slot);
                const int left = side.column * 2;
                const auto amount = [&](int boxNumber, const char* caption, const char* field,
                                        int column, int down) {
                    boxes.push_back(
                        box(tab++, QStringLiteral("pnBox%1%2%3").arg(boxNumber).arg(n, s),
                            QString::fromLatin1(caption), place(left + column, top, row + down),
                            {amountControl(QStringLiteral("edBox%1%2%3").arg(boxNumber).arg(n, s),
                                           p + QString::fromLatin1(field).arg(n))},
                            QString::number(boxNumber)));
                };
                if (section == 0) {
                    const QString stateName = QStringLiteral("coState%1%2").arg(n, s);
                    TBoxControl state = LookupControl(
                        stateName.toLatin1().constData(),
                        (p + QStringLiteral("State") + n).toLatin1().constData(), "States");
                    TBoxControl id = TextControl(
                        QStringLiteral("coState%1ID%2").arg(n, s).toLatin1().constData(),
                        (p + QStringLiteral("State%1ID").arg(n)).toLatin1().constData(), true);
                    id.kind = TBoxKind::Combo;
                    boxes.push_back(box(tab++, QStringLiteral("pnBox15%1%2").arg(n, s),
                                        QStringLiteral("15  State # ") + n +
                                            QStringLiteral("   Employer's state ID number"),
                                        place(left, top, row, 2),
                                        {placed(state, {3, 14, 44, 19}),
                                         placed(id, {50, 14, ColumnWidth * 2 - 50, 19})},
                                        QStringLiteral("15")));
                    amount(16, "16  State wages, tips, etc.", "State%1Wages", 0, 1);
                    amount(17, "17  State income tax", "State%1Tax", 1, 1);
                } else {
                    amount(18, "18  Local wages, tips, etc.", "Local%1Wages", 0, 0);
                    amount(19, "19  Local income tax", "Local%1Tax", 1, 0);
                    boxes.push_back(
                        box(tab++, QStringLiteral("pnBox20%1%2").arg(n, s),
                            QStringLiteral("20  Locality name"), place(left, top, row + 1, 2),
                            {upper(QStringLiteral("edBox20%1%2").arg(n, s).toLatin1().constData(),
                                   (p + QStringLiteral("Local") + n).toLatin1().constData())},
                            QStringLiteral("20")));
                }
            }
        }
    }
    return boxes;
}

// The year, the flags, the employer and the employee with the previously reported identity.
std::vector<TFormBox> employeeBoxes()
{
    TBoxControl year = TextControl("edYear", "Year");
    year.kind = TBoxKind::Number;
    year.mask = QStringLiteral("199[#],20{0[#],10}");
    year.maxLength = 4;
    year.hint = QStringLiteral("Reporting years supported: 1990 - 2010|");
    TBoxControl ssn = TextControl("edSSN", "SSN");
    ssn.mask = QStringLiteral("{*9#}");
    TBoxControl incorrectSsn = TextControl("edIncorrectSSN", "IncorrectSSN");
    incorrectSsn.mask = QStringLiteral("{*9#}");
    TBoxControl zip = TextControl("edZip", "Zip");
    zip.autoAdvance = true;
    TBoxControl zipExt = TextControl("edZipExt", "ZipExt");
    zipExt.autoAdvance = true;
    TBoxControl initial = upper("edMI", "MiddleInitial", "Employee's middle initial");
    initial.autoAdvance = true;
    TBoxControl previousInitial =
        upper("edPMI", "PMiddleInitial", "Employee's previously reported middle initial");
    previousInitial.autoAdvance = true;
    const int city = 312;
    std::vector<TFormBox> boxes{
        Box(1, "pnYear", "Year Corrected", {0, 0, 100, BoxHeight + 2}, false, {year}),
        Box(2, "pnVoid", "Void", {102, 0, 46, BoxHeight + 2}, false,
            {checkControl("chVoid", "Void", "", {14, 16, 20, 18}, "", 189)}),
        Box(3, "pnTIN", "Employee's correct SSN", {0, 176, 186, BoxHeight}, false, {ssn}),
        Box(4, "pnIncorrectSSN", "Employee's incorrect SSN", {188, 176, 188, BoxHeight}, true,
            {incorrectSsn}),
        Box(5, "pnFirstName", "Employee's first name", {0, 214, 150, BoxHeight}, false,
            {upper("edFirstName", "FirstName", "Employee's first name")}),
        Box(6, "pnMiddleInitial", "MI", {152, 214, 34, BoxHeight}, true, {initial}),
        Box(7, "pnLastName", "Last name", {188, 214, 140, BoxHeight}, false,
            {upper("edLastName", "LastName", "Employee's last name")}),
        Box(8, "pnSuffix", "Suffix", {330, 214, 46, BoxHeight}, true,
            {upper("edSuffix", "Suffix", "Employee's suffix (JR, SR, III, etc.)")}),
        Box(9, "pnStreetAddress", "Employee's name, address, and ZIP code", {0, 252, LeftWidth, 58},
            false,
            {placed(upper("edStreet1", "Street", "Employee's street address line 1"),
                    {3, 13, 280, 19}),
             placed(upper("edStreet2", "Street2", "Employee's street address line 2"),
                    {3, 34, 280, 19}),
             checkControl("chForeign", "Foreign", "Foreign", {290, 24, 80, 18},
                          "Foreign address indicator|", 390)}),
        Box(10, "pnCity", "City", {0, city, 150, BoxHeight}, false, {upper("edCity", "City")}),
        Box(11, "pnState", "State", {152, city, 50, BoxHeight}, false,
            {LookupControl("coState", "State", "States")}),
        Box(12, "pnZipCode", "Zip Code", {204, city, 70, BoxHeight}, false, {zip}),
        Box(13, "pnZipExt", "Zip Ext.", {276, city, 50, BoxHeight}, true, {zipExt}),
        Box(14, "pnForeignState", "State/Province", {152, city, 122, BoxHeight}, false,
            {upper("edForeignState", "ForeignState")}),
        Box(15, "pnForeignPostalCode", "Postal Code", {276, city, 62, BoxHeight}, false,
            {upper("edForeignPostalCode", "ForeignPostalCode")}),
        Box(16, "pnCountryCode", "CC", {340, city, 36, BoxHeight}, false,
            {CountryControl("coCountry", "CountryCode")}),
        Box(17, "pnPName", "Employee's previously reported (incorrect) name",
            {0, 350, LeftWidth, BoxHeight}, true,
            {placed(
                 upper("edPFirstName", "PFirstName", "Employee's previously reported first name"),
                 {3, 14, 150, 19}),
             placed(previousInitial, {156, 14, 30, 19}),
             placed(upper("edPLastName", "PLastName",
                          "Employee's previously reported last name (include suffix)"),
                    {190, 14, 183, 19})}),
        Box(18, "pnPayerFederalId", "Employer's EIN", {0, 40, LeftWidth, BoxHeight}, false, {}),
        Box(19, "pnPayerInformation", "Employer's name, address, and ZIP code",
            {0, 78, LeftWidth, 96}, false, {}),
        Box(60, "pnW2C", "Form W-2C", {150, 0, 226, BoxHeight + 2}, false,
            {checkControl("chMag", "Mag", "&Efile", {4, 17, 60, 18}, "", 618),
             checkControl("chSummary", "Summary", "&W-3C", {66, 17, 64, 18}, "", 619),
             checkControl("chPrinted", "Printed", "&Printed", {132, 17, 80, 18}, "", 191)}),
    };
    boxes[18].hint = QStringLiteral("Click here to edit EMPLOYER information|");
    for (auto* part : {federalBoxes, stateBoxes}) {
        std::vector<TFormBox> more = part();
        boxes.insert(boxes.end(), more.begin(), more.end());
    }
    return boxes;
}

} // namespace

// W-2c: its identity, the previously reported and correct amounts and marks that a new W-2c
// starts at 0 and off, and the boxes of its entry window.
TFormFacts FormW2cFacts()
{
    TFormFacts f;
    f.formType = ftW2C;
    f.formName = "W2C";
    f.returnTypeCode = "W2C";
    f.recordNounId = 525; // employee
    f.windowClass = "TqyW2C";
    f.transmittal = "W-3c";
    f.wageFileAmounts = true;
    f.hasAccount = false;
    f.traits.firstUseNotice = false;
    f.traits.homeOnExit = {QStringLiteral("edForeignState")};
    f.traits.printDialog = {.truncateTins = false, .fedCopyA = false};
    f.menu = {
        .items = {{.name = "muMainFileTotals", .separatorAfter = false},
                  {.name = "muMainFileCancelChanges", .separatorAfter = false},
                  {.name = "muMainFileSwapContainers",
                   .after = "muMainFileCancelChanges",
                   .caption = "State / Local Information",
                   .shortcut = "F6",
                   .separatorAfter = true},
                  {.name = "muMainFileImportClient",
                   .caption = "Another Client's W-2c Returns...",
                   .newName = "muMainFileImportAnotherClientsW2CReturns"},
                  {.name = "muMainFileMagMedia", .separatorAfter = false},
                  {.name = "muMainFileStateWageReport",
                   .after = "muMainFileMagMedia",
                   .caption = "State && Local Wage Report",
                   .shortcut = "Ctrl+S",
                   .separatorAfter = true},
                  {.name = "muMainFilePrintSelectedRecord", .separatorAfter = true},
                  {.name = "muMainToolsClear1096Indicators",
                   .caption = "Clear W-3C Indicators...",
                   .newName = "muMainToolsClearW3CIndicators"},
                  {.name = "muMainToolsSet1096Indicators",
                   .caption = "Set W-3C Indicators...",
                   .newName = "muMainToolsSetW3CIndicators"},
                  {.name = "muMainToolsKillThisFile", .separatorAfter = true},
                  {.name = "muMainToolsAddressVerification", .separatorAfter = false}},
        .removed = {"muMainFileImportIrstax", "muMainFileImportRollForward", "muMainFileCustomize",
                    "muMainFilePrintandMail", "muMainFileMissingTINReport",
                    "muMainFileTINErrorReport", "muMainToolsClearCorrectedIndicators",
                    "muMainToolsSetCorrectedGIndicator", "muMainToolsSetCorrectedCIndicator",
                    "muMainToolsFilterRecords", "muMainToolsVerify", "muMainToolsAssign",
                    "muMainToolsUpdateTaxpayerDatabase"},
        // Its orders show check marks, not the bullets of the information returns' radio items.
        .orderBy = {{.name = "muMainOrderByEmployeeName",
                     .caption = "Employee Name",
                     .index = "IX_NAME",
                     .checkMark = true},
                    {.name = "muMainOrderBySequence",
                     .caption = "Natural Order",
                     .index = "IX_DEFAULT",
                     .checkMark = true},
                    {.name = "muMainOrderByTaxpayerID",
                     .caption = "Taxpayer ID (SSN)",
                     .index = "IX_TIN",
                     .checkMark = true},
                    {.name = "muMainOrderByState",
                     .caption = "State",
                     .index = "IX_STATE",
                     .checkMark = true},
                    {.name = "muMainOrderByZip",
                     .caption = "Zip Code",
                     .index = "IX_ZIP",
                     .checkMark = true}},
    };
    f.print.formsPerPage = 1; // one W-2c a sheet
    f.screen.clientSize = {Column[3] + ColumnWidth + 6, 424};
    f.screen.containerSize = {Column[3] + ColumnWidth, 422};
    f.screen.modeIcon = {Column[3] + ColumnWidth - 36, 384};
    f.screen.topChecks = false;
    // Four lines of the employer in a box the height of the form's.
    f.screen.shortPayerBox = true;
    f.screen.recordLabel = {286, 1, 88, 15};
    f.screen.filersButton = {166, 192};
    f.screen.foreignCityLine = false;
    f.screen.locateColumns = {
        {.field = "SSN", .width = 10, .title = "SSN"},
        {.field = "LastName", .width = 13, .title = "Last Name"},
        {.field = "FirstName", .width = 13, .title = "First Name"},
        {.field = "MiddleInitial", .width = 1, .title = "MI"},
        {.field = "State", .width = 3, .title = "ST"},
        {.field = "Zip", .width = 5, .title = "Zip"},
        {.field = "Year", .width = 4, .title = "Year"},
        {.field = "Counter", .width = 6, .title = "ID #"},
        {.field = "Void", .width = 4, .title = "Void", .flag = true},
        {.field = "Mag", .width = 3, .title = "Efile", .flag = true},
        {.field = "Summary", .width = 4, .title = "W-3c", .flag = true},
        {.field = "Printed", .width = 6, .title = "Printed", .flag = true},
    };
    f.screen.tinControl = QStringLiteral("edSSN");
    f.screen.tinField = QStringLiteral("SSN");
    f.screen.firstControl = QStringLiteral("edFirstName");
    for (const Side& side : Sides) {
        const QString p = QLatin1String(side.prefix);
        for (const char* amount : W2C_f::PairedBoxes)
            f.fields.push_back(AmountField((p + QLatin1String(amount)).toLatin1().constData()));
        for (int slot = 1; slot <= 4; ++slot)
            f.fields.push_back(
                AmountField((p + QStringLiteral("B12Amt%1").arg(slot)).toLatin1().constData())
                    .inBox(QStringLiteral("12%1")
                               .arg(QChar(char('a' + slot - 1)))
                               .toLatin1()
                               .constData()));
        for (const char* mark : {"STA", "RET", "TPS"})
            f.fields.push_back(CheckField((p + QLatin1String(mark)).toLatin1().constData()));
        for (int slot = 1; slot <= 2; ++slot)
            for (const char* part : {"State%1Wages", "State%1Tax", "Local%1Wages", "Local%1Tax"})
                f.fields.push_back(
                    AmountField((p + QString::fromLatin1(part).arg(slot)).toLatin1().constData()));
    }
    f.commonBoxes = employeeBoxes();
    // The window computes these itself from the row and the country list.
    for (const auto& [name, size, type] :
         std::initializer_list<std::tuple<const char*, int, FieldType>>{
             {"CorrectedSSNorName", 0, FieldType::Boolean},
             {"EmployeeFullName", 40, FieldType::Text},
             {"EmployeePFullName", 38, FieldType::Text},
             {"ForeignStatePostalCC", 40, FieldType::Text},
             {"ForeignCountry", 35, FieldType::Text}})
        f.calculatedFields.push_back(
            {.name = QString::fromLatin1(name), .size = size, .type = type});
    // The export chooser's fields: the employee chosen; every box of both columns and the row
    // stamps offered. The W-2c has no print-and-mail file.
    TReturnFiles files;
    files.exportChosen =
        QStringLiteral("LastName,MiddleInitial,FirstName,Suffix,EmployeeFullName,"
                       "EmployeePFullName,Street,Street2,City,State,Zip,ZipExt,"
                       "ForeignStatePostalCC,ForeignCountry,TaxpayerID,IncorrectSSN,Year")
            .split(u',');
    for (const Side& side : Sides) {
        const QString p = QLatin1String(side.prefix);
        for (const char* amount : W2C_f::PairedBoxes)
            files.exportAvailable << p + QLatin1String(amount);
        for (int slot = 1; slot <= 4; ++slot)
            files.exportAvailable << p + QStringLiteral("B12Code%1").arg(slot)
                                  << p + QStringLiteral("B12Amt%1").arg(slot);
        for (const char* mark : {"STA", "RET", "TPS"})
            files.exportAvailable << p + QLatin1String(mark);
        for (int line = 1; line <= 3; ++line)
            files.exportAvailable << p + QStringLiteral("B14Line%1").arg(line);
        for (int slot = 1; slot <= 2; ++slot)
            for (const char* part : {"State%1", "State%1ID", "State%1Wages", "State%1Tax",
                                     "Local%1Wages", "Local%1Tax", "Local%1"})
                files.exportAvailable << p + QString::fromLatin1(part).arg(slot);
    }
    files.exportAvailable << QStringLiteral("CreateDate") << QStringLiteral("CreateUser")
                          << QStringLiteral("UpdateDate") << QStringLiteral("UpdateUser");
    f.files = files;
    return f;
}
