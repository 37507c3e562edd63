#pragma once

#include "core/FormTypeTable.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

// What one control of a form box edits.
enum class TBoxKind {
    Text,   // an edit of a text field
    Amount, // an edit of a currency field, read through the window's amount parser
    Check,  // a check box of a Boolean field
    Combo,  // a list of fixed items, or of the ids of a look-up table
};

// One data control inside a box of the form image.
struct TBoxControl
{
    QString name;  // component name, kept as the registry's tab-stop value name ("edRents")
    QString field; // the return table's field
    TBoxKind kind = TBoxKind::Text;
    QString mask;             // picture mask ("{*9#}", "#[#]"); empty for none
    bool upperCase = false;   // the text is forced to upper case; otherwise the words may be
                              // capitalised, as the CapitalizeFirst preference says
    int maxLength = 0;        // 0: the field's size
    QStringList items;        // Combo: the fixed items
    QString lookupTable;      // Combo: a global table whose Id column gives the items
    bool autoAdvance = false; // the edit moves on when full (with the AutoMaticReturn preference)
    QString hint;
};

// One captioned box of the paper form.
struct TFormBox
{
    QString name;      // "pnRents"
    QString caption;   // "1 Rents"
    QString boxNumber; // the number printed on the paper form ("1", "15a"); empty for none
    int tabOrder = 0;
    QRect bounds;            // left, top, width, height within the form
    bool releasable = false; // the user may release its tab stop (right click on the box)
    QString hint;
    QStringList labels; // further caption lines drawn as labels inside the box
    std::vector<TBoxControl> controls;
};

// One return type, as data: its identity, its table and the boxes of its entry window.
struct TFormDescriptor
{
    int formType = -1; // row of FormTypeTable, kept in the window's Tag
    const FormTypeRow* row = nullptr;
    QString tableCode;       // a client's returns live in tableCode + client id
    QString formName;        // the entry window's name ("1099-MISC", "W2", "W2C", "W2G")
    QString returnTypeCode;  // the IRS type-of-return code ("A"), "W2" or "W2C"
    int recordNounId = 0;    // string-table text of what one return is about
    QString passwordField;   // the client's per-form password column
    int alsoPasswordOf = -1; // another form type whose password guards this window too
    QString windowClass;     // names the registry values of the window's orders
    bool bulkTinApplies = false;
    QSize clientSize;            // the form image's designed client size
    std::vector<TFormBox> boxes; // empty until the window's boxes are described

    QString typeName() const { return QString::fromLatin1(row->formName); }
    QString recordNoun() const;
    bool hasBoxes() const { return !boxes.empty(); }
};

// The 28 return types in form-type order.
const std::vector<TFormDescriptor>& FormDescriptors();
// The descriptor of a return type's form-type index; nullptr for a row without a table.
const TFormDescriptor* FormDescriptorOf(int formType);
// The form-type index of an entry window's name ("W2C" gives 26); -1 when none has it.
int FormTypeOfFormName(const QString& formName);
// The entry window's name of a form-type index ("W-2C" is "W2C"); empty for a row without one.
QString FormNameOf(int formType);
