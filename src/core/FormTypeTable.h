#pragma once

#include <QString>
#include <array>

// One row of the form-type table: every return type is known by its row number (the form-type
// index), which each tax-form window keeps in its Tag.
struct FormTypeRow
{
    const char* formName;       // shown in menus, prompts and messages; a registry value name
    const char* priorTableCode; // the table code in the prior year's database
    const char* tableCode;      // a client's returns live in tableCode + client id
    const char* tinMatching;    // "1" when the type takes part in bulk TIN matching
};

enum FormTypeIndex : int {
    ftMISC = 0,
    ftDIV,
    ftINT,
    ftOID,
    ftPATR,
    ftA,
    ftB,
    ftC,
    ftCAP,
    ftG,
    ftH,
    ftQ,
    ftR,
    ftS,
    ftLTC,
    ftSA,
    ft1098,
    ft1098C,
    ft1098E,
    ft1098T,
    ft3921,
    ft3922,
    ft5498,
    ft5498ESA,
    ft5498SA,
    ftW2,
    ftW2C,
    ftW2G,
    ftW3,
    ft1096,
};

constexpr int FormTypeCount = 30;
constexpr int ReturnTypeCount = 28;

extern const std::array<FormTypeRow, FormTypeCount> FormTypeTable;
extern const std::array<const char*, 9> TINMatchingResultTable;

QString FormTypeName(int index);
QString FormTypeTableCode(int index);
// -1 when no row carries the name or code.
int FormTypeIndexOfName(const QString& formName);
int FormTypeIndexOfTableCode(const QString& tableCode);
// The text of a bulk TIN-matching response code "0"-"8"; empty for anything else.
QString TINMatchingResultText(const QString& code);
