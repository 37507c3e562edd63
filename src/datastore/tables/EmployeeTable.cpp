/*
 * Describes the Employee table as a column list and two indexes, returned as a TableDef value for
 * the caller to create or check.
 */
#include "EmployeeTable.h"

#include "TableFields.h"

using namespace TableFields;

// TIN is the primary key, so there is one row per nine-character TIN; IX_NAME orders by last name,
// first name and initial, ignoring case.
TableDef Employee_f::DefineTable()
{
    // Suffix and CountryCode are a character wider here than in the W-2 table.
    return {QStringLiteral("Employee"),
            {
                text("TIN", 9),
                text("TINType", 3),
                text("FirstName", 15),
                text("MiddleInitial", 1),
                text("LastName", 20),
                text("Suffix", 4),
                boolean("Foreign"),
                text("Street", 37),
                text("Street2", 37),
                text("City", 19),
                text("State", 2),
                text("Zip", 5),
                text("ZipExt", 4),
                text("DeliveryPoint", 2),
                text("ForeignState", 18),
                text("ForeignPostalCode", 10),
                text("CountryCode", 3),
                text("BulkTinResult", 1),
            },
            {primaryIndex("EMPLOYEE", {"TIN"}),
             caselessIndex("IX_NAME", {"LastName", "FirstName", "MiddleInitial"})}};
}
