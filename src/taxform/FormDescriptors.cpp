/*
 * Builds, on first use, one descriptor per return type by joining a fixed identity array with the
 * matching FormTypeTable row. Each descriptor also takes the type's boxes routine, where one
 * exists, and a client size grown to fit those boxes. Later lookups by form-type index or by
 * window name read the same cached vector. FormDescriptorOf indexes that vector by position, so
 * the identity array must list the types in form-type order.
 */
#include "FormDescriptor.h"

#include "FormBoxes.h"
#include "core/StringTable.h"

namespace {

// The identity of each return type. The window's name differs from the form-type name only for
// the wage forms, and is kept here beside it rather than derived from it.
struct Identity
{
    int formType;
    const char* formName;
    const char* returnTypeCode;
    int recordNounId;
    const char* passwordField;
    const char* windowClass;
    // nullptr for types whose boxes are not described; their descriptors keep an empty box list,
    // so hasBoxes() is false.
    std::vector<TFormBox> (*boxes)();
};

// String-table ids that recordNoun() passes to LoadStr; several return types share the same id.
constexpr int Recipient = 519;
constexpr int Payer = 520;
constexpr int Participant = 521;
constexpr int Policyholder = 522;
constexpr int Borrower = 523;
constexpr int Transferor = 524;
constexpr int Employee = 525;
constexpr int Debtor = 540;
constexpr int Student = 541;
constexpr int Winner = 573;
constexpr int Beneficiary = 579;
constexpr int Shareholder = 581;
constexpr int Donor = 584;

// Kept in form-type order: the entry at position i must have formType i, or FormDescriptorOf
// returns the wrong type.
const Identity kIdentities[ReturnTypeCount] = {
    {ftMISC, "1099-MISC", "A", Recipient, "PasswordA", "TqyMISC", &Boxes1099MISC},
    {ftDIV, "1099-DIV", "1", Recipient, "Password1", "TqyDIVI", nullptr},
    {ftINT, "1099-INT", "6", Recipient, "Password6", "TqyINT", nullptr},
    {ftOID, "1099-OID", "D", Recipient, "PasswordD", "TqyOID", nullptr},
    {ftPATR, "1099-PATR", "7", Recipient, "Password7", "TqyPATR", nullptr},
    {ftA, "1099-A", "4", Borrower, "Password4", "TqyA", nullptr},
    {ftB, "1099-B", "B", Recipient, "PasswordB", "TqyB", nullptr},
    {ftC, "1099-C", "5", Debtor, "Password5", "TqyC", nullptr},
    {ftCAP, "1099-CAP", "P", Shareholder, "PasswordP", "TqyCAP", nullptr},
    {ftG, "1099-G", "F", Recipient, "PasswordF", "TqyG", nullptr},
    {ftH, "1099-H", "J", Recipient, "PasswordJ", "TqyH", nullptr},
    {ftQ, "1099-Q", "Q", Recipient, "PasswordQ", "TqyQ", nullptr},
    {ftR, "1099-R", "9", Recipient, "Password9", "TqyR", nullptr},
    {ftS, "1099-S", "S", Transferor, "PasswordS", "TqyS", nullptr},
    {ftLTC, "1099-LTC", "T", Policyholder, "PasswordT", "TqyLTC", nullptr},
    {ftSA, "1099-SA", "M", Recipient, "PasswordM", "TqyMSA", nullptr},
    {ft1098, "1098", "3", Payer, "Password3", "TqyT98", nullptr},
    {ft1098C, "1098-C", "X", Donor, "PasswordX", "TqyT98C", nullptr},
    {ft1098E, "1098-E", "2", Borrower, "Password2", "TqyT98E", nullptr},
    {ft1098T, "1098-T", "8", Student, "Password8", "TqyT98T", nullptr},
    {ft3921, "3921", "N", Employee, "PasswordN", "Tqy3921", nullptr},
    {ft3922, "3922", "Z", Employee, "PasswordZ", "Tqy3922", nullptr},
    {ft5498, "5498", "L", Participant, "PasswordL", "Tqy5498", nullptr},
    {ft5498ESA, "5498-ESA", "V", Beneficiary, "PasswordV", "Tqy5498ESA", nullptr},
    {ft5498SA, "5498-SA", "K", Participant, "PasswordK", "Tqy5498MSA", nullptr},
    {ftW2, "W2", "W2", Employee, "PasswordW2", "TqyW2", nullptr},
    {ftW2C, "W2C", "W2C", Employee, "PasswordW2C", "TqyW2C", nullptr},
    {ftW2G, "W2G", "W", Winner, "PasswordW", "TqyW2G", nullptr},
};

// The entry windows are designed at 651 x 460 pixels; a form whose boxes reach further grows.
QSize boundingSize(const std::vector<TFormBox>& boxes)
{
    // A null QRect united with a box gives that box, so the first box seeds the union. With no
    // boxes, all stays null, right() and bottom() are -1, and the size is 1 x 1.
    QRect all;
    for (const TFormBox& box : boxes)
        all = all.united(box.bounds);
    // right() is left + width - 1. For 1099-MISC the union reaches right() 641 and bottom() 454,
    // giving 643 x 456, so the 651 x 460 design size is kept.
    return {all.right() + 2, all.bottom() + 2};
}

std::vector<TFormDescriptor> buildDescriptors()
{
    std::vector<TFormDescriptor> list;
    list.reserve(ReturnTypeCount);
    for (const Identity& identity : kIdentities) {
        TFormDescriptor d;
        d.formType = identity.formType;
        d.row = &FormTypeTable[std::size_t(identity.formType)];
        d.tableCode = QString::fromLatin1(d.row->tableCode);
        d.formName = QString::fromLatin1(identity.formName);
        d.returnTypeCode = QString::fromLatin1(identity.returnTypeCode);
        d.recordNounId = identity.recordNounId;
        d.passwordField = QString::fromLatin1(identity.passwordField);
        d.windowClass = QString::fromLatin1(identity.windowClass);
        // True only when the row's tinMatching text is exactly "1".
        d.bulkTinApplies = QLatin1String(d.row->tinMatching) == QLatin1String("1");
        // Opening the W-2c window asks for the W-2 password after its own.
        d.alsoPasswordOf = identity.formType == ftW2C ? int(ftW2) : -1;
        if (identity.boxes)
            d.boxes = identity.boxes();
        // expandedTo takes the larger value in each dimension, so a form only ever grows past 651
        // x 460.
        d.clientSize = QSize(651, 460).expandedTo(boundingSize(d.boxes));
        list.push_back(std::move(d));
    }
    return list;
}

} // namespace

QString TFormDescriptor::recordNoun() const
{
    return LoadStr(recordNounId);
}

const std::vector<TFormDescriptor>& FormDescriptors()
{
    // A function-local static is built once, on the first call, with initialisation safe across
    // threads; every later call returns the same vector.
    static const std::vector<TFormDescriptor> descriptors = buildDescriptors();
    return descriptors;
}

const TFormDescriptor* FormDescriptorOf(int formType)
{
    // Out-of-range indices give nullptr instead of indexing past the vector.
    if (formType < 0 || formType >= ReturnTypeCount)
        return nullptr;
    return &FormDescriptors()[std::size_t(formType)];
}

int FormTypeOfFormName(const QString& formName)
{
    // A linear search with an exact, case-sensitive match; the first descriptor with that name
    // wins.
    for (const TFormDescriptor& d : FormDescriptors())
        if (d.formName == formName)
            return d.formType;
    return -1;
}

QString FormNameOf(int formType)
{
    const TFormDescriptor* d = FormDescriptorOf(formType);
    // An unknown index gives an empty QString rather than failing.
    return d ? d->formName : QString();
}
