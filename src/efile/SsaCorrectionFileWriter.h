#pragma once

#include "AgencyRecord.h"
#include "SsaFileWriter.h"
#include "forms/w2c/W2cRules.h"

#include <QAnyStringView>
#include <QString>
#include <array>

// One record of the SSA corrected wage file: data in 1-1024, CR LF in 1025-1026.
class TW2cRecord : public TAgencyRecord<1026, 1024>
{
};

// A corrected value: the one originally reported and the correct one.
struct TW2cPair
{
    Money original, correct;
    // A pair that corrects nothing is left out of the file, as out of the forms.
    bool differs() const { return TW2cRules::corrects(original, correct); }
};

struct TW2cFlagPair
{
    bool original = false, correct = false;
    bool differs() const { return TW2cRules::corrects(original, correct); }
};

// The employee amount pairs, indexed as the W-2 amounts (the W-2c has no separate
// non-section-457 plan amount), and the optional pairs, indexed as the first ten W-2 optional
// amounts.
using W2cAmountPairs = std::array<TW2cPair, std::size_t(W2Amount::Count)>;
using W2cOptionalPairs = std::array<TW2cPair, std::size_t(W2Optional::Count)>;

// The writer of the SSA corrected wage file W2REPORT (EFW2C, 1024-character records): the
// submitter record, the employer, per employee its wage correction, its optional correction
// and its state corrections, the employer's totals and the final record. Each correction is a
// pair, the originally reported value before the correct one, and a pair is written only when
// its two values differ, so the totals sum the changed amounts only.
//
// An existing file is appended to only when it begins with an RCA record and ends with its RCF.
class TMagW2C : public TMagSsaFile
{
public:
    TMagW2C();

    // "W2REPORT" in the folder; nothing for an empty folder.
    void SetFolder(const QString& folder);
    void WriteSubmitter();
    void BeginEmployer();
    void WriteEmployee();
    // The optional correction; nothing is written when no optional pair differs.
    void WriteOptional();
    // A state correction; nothing is written when no state pair differs.
    void WriteStateRecord();
    // The employer's totals, the final record, the submitter record again over the first, and
    // the file renamed into place.
    void FinishFile();

    // Whether any optional pair or any state pair differs.
    bool anyOptionalChange() const;
    bool anyStateChange() const;

    // --- employee (RCW, RCO, RCS): the identity originally reported ---
    QString OrigSSN, OrigFirstName, OrigMiddleName, OrigLastName;
    W2cAmountPairs Amounts{};
    TW2cFlagPair StatutoryEmployee, RetirementPlan, ThirdPartySickPay;
    W2cOptionalPairs Optional{};

    // --- state line (RCS) ---
    QString StateFIPS, TaxingEntity;
    TW2cPair StateWages, StateTax, LocalWages;

    TW2cPair& amount(W2Amount which) { return Amounts[std::size_t(which)]; }
    TW2cPair& optional(W2Optional which) { return Optional[std::size_t(which)]; }

    // Counters and sums of the current employer (whole cents of the pairs written) and the
    // file.
    int EmployeeCount = 0;
    int OptionalCount = 0;
    W2cAmountPairs EmployeeTotals{};
    W2cOptionalPairs OptionalTotals{};
    TW2cPair UncollectedOnTipsTotal; // codes A and B, which share one field

    TW2cRecord RecordBuffer;

private:
    void BuildRCA();
    void BuildRCE();
    void BuildRCW();
    // False when the record carries no pair.
    bool BuildRCO();
    bool BuildRCS();
    void BuildRCT();
    void BuildRCU();
    void BuildRCF();
    void EndEmployer();
    void ClearRecord() { RecordBuffer.clear(); }
    // The employee's identity as reported and as corrected, and the address, from the
    // originally reported SSN on (RCW 4, RCS 16); the state record has no country code.
    void putEmployee(int at, bool withCountry);
    void WriteRecord();
    // Places a pair that differs (both values checked); false when it does not differ.
    bool putPair(int position, const TW2cPair& pair, const QString& box);
    void putTotalPair(int position, const TW2cPair& sums, const QString& box);
    // Both values of a pair, side by side in fields of the width, each checked.
    void placePair(int position, int width, const TW2cPair& pair, const QString& box, bool total);
};
