#pragma once

#include "AgencyFileOutput.h"
#include "IrsRecord.h"
#include "IrsRecordLayouts.h"
#include "core/Money.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

// What an existing IRSTAX holds, shown before the writer appends to it or when it is viewed.
struct TMagFileListing
{
    QString fileName;
    int totalFilers = 0;
    bool viewOnly = false;
    // The active client's payer is already in the file with the same type of return.
    bool filerOnFile = false;
    // Caption (marker and payer name), CFSP, year, form, B records, G and C corrections.
    QList<QStringList> payers;
    // The list's column titles and its count line, when they are not the IRS file's.
    QStringList columns;
    QString totalText;
};

// What the writer asks of the user about an existing file. The desktop shows a meter while the
// file is read and lists its payers in a window; without a desktop the file is appended to.
class TMagFileQuestions
{
public:
    virtual ~TMagFileQuestions() = default;
    virtual void scanStarted(qint64 records) {}
    virtual void scanProgress(qint64 record) {}
    // Called on every path once the scan has started.
    virtual void scanEnded() {}
    // True appends; in view-only mode the answer only closes the list.
    virtual bool confirmAppend(const TMagFileListing& listing) { return !listing.viewOnly; }
};

TMagFileQuestions& magFileQuestions();
// How the question before appending names a filer the file already holds: the name it was filed
// under, which may be blank (the filer is found by its TIN).
QString FilerNameOnFile(const QString& name);
// Installs the questions (not owned) and returns the ones replaced; nullptr restores the default.
TMagFileQuestions* setMagFileQuestions(TMagFileQuestions* questions);

// The transmitter (T) record's values: the transmitter row and the options dialog.
struct TMagTransmitter
{
    QString PaymentYear;
    bool PriorYearData = false;
    QString TIN;
    QString ControlCode;
    bool TestFile = false;
    bool Foreign = false;
    QString Name;
    QString Name2;
    QString CompanyName;
    QString CompanyName2;
    QString CompanyAddress;
    QString CompanyCity;
    QString CompanyState;
    QString CompanyZip;
    QString ContactName;
    QString ContactTelephone;
    QString ContactEmail;
};

// The software vendor block of the T record: this product's maker, from the build's
// configuration. A field left empty is filled from the configured value, so a record marked
// "V" never carries a blank vendor.
struct TMagVendor
{
    QString Name;
    QString Address;
    QString City;
    QString State;
    QString Zip;
    QString ContactName;
    QString ContactTelephone;

    static TMagVendor configured();
};

// The payer (A) record's values: the client as filer.
struct TMagPayer
{
    QString PaymentYear;
    QString TIN;
    QString NameControl;
    bool LastFiling = false;
    bool CombinedFederalState = false;
    bool Foreign = false;
    QString Name1;
    QString Name2;
    bool TransferAgent = false;
    QString Address;
    QString ForeignLine;
    QString City;
    QString State;
    QString Zip;
    QString Telephone;
    // The kind of returns this run files: "" originals, "G" or "C" corrections. Appending to a
    // file that holds this payer's returns of the same kind and type asks first.
    QString ReturnGroup;
};

// The payee (B) record's values: one return.
struct TMagPayee
{
    QString PaymentYear;
    QString CorrectedIndicator; // "G", "C" or empty
    QString NameControl;
    QString TINType; // "EIN", "SSN" or anything else
    QString TIN;
    QString Account;
    QString OfficeCode;
    std::array<Money, 16> Amounts{}; // payment amounts 1-9 and A-G
    bool Foreign = false;
    QString Name1;
    QString Name2;
    QString ForeignLine;
    QString Address;
    QString City;
    QString State;
    QString Zip;
    Money StateTaxWithheld;
    Money LocalTaxWithheld;
    int StateCode = 0; // combined federal/state code, 0 = none
    // The type's own positions 544-748, placed by the type's layout.
    TMagRecord TypePart;
    // The return's record number, named in messages (0: none).
    qint64 RecordNumber = 0;
};

// The index of an amount code ('1'-'9', 'A'-'G') among the 16 payment amounts; -1 for others.
int AmountIndex(char code);

// The writer of the IRS information-return file IRSTAX. It writes into a temporary file beside
// the target and renames it over the target only when the file is complete, so a run that
// fails or is cancelled leaves the previous file as it was. Appending copies the existing
// records but the end-of-transmission record and continues their numbering.
//
// A payer's originals, one-transaction (G) and two-transaction (C) corrections go under
// separate payer records: the payees of the first kind seen are written as they come, those of
// another kind are kept until the payer ends.
class TMagBase
{
public:
    // Without a layout the writer can only list the payers of an existing file.
    explicit TMagBase(const TMagLayout* layout = nullptr);
    ~TMagBase();
    TMagBase(const TMagBase&) = delete;
    TMagBase& operator=(const TMagBase&) = delete;

    const TMagLayout* Layout() const { return m_layout; }
    QString TypeOfReturn() const;

    void SetViewOnly(bool viewOnly) { m_viewOnly = viewOnly; }
    // FileName := folder + "/IRSTAX"; an empty folder changes nothing.
    void SetFolder(const QString& folder);
    QString FileName() const { return m_fileName; }

    // Lists the payers of an existing file through the questions; the user's Append positions
    // the writer over its end-of-transmission record, Cancel or Close ends the command
    // silently. An existing file is refused when it is corrupt, has no or several transmitter
    // records, does not end with its end-of-transmission record, or is of another payment
    // year than Payer.PaymentYear. Then the temporary file is made. View-only: lists and
    // writes nothing; a missing or empty file shows nothing.
    void Open();
    // The T record when the file has no payer yet, then the payer's A record.
    void BeginPayer();
    // One B record from Payee. A negative amount that the type cannot carry stops the file.
    void WritePayee();
    // The payer's C record and its K records (and the payer records of corrections kept apart).
    void EndPayer();
    // The F record, the T record rewritten with the file's payee count, and the file renamed
    // into place.
    void FinishFile();
    // Drops an unfinished file: the previous file stays.
    void CloseFile();

    bool IsAppending() const { return m_appending; }
    int PayerCount() const { return m_payerCount; }
    int FilePayeeCount() const { return m_filePayeeCount; }
    int SequenceNumber() const { return m_sequence; }

    TMagTransmitter Transmitter;
    TMagVendor Vendor = TMagVendor::configured();
    TMagPayer Payer;
    TMagPayee Payee;

private:
    struct StateTotal
    {
        int payees = 0;
        std::array<Money, 16> amounts{};
        Money stateTax;
        Money localTax;
    };
    // The payees of one kind (original, G or C) under one payer record.
    struct PayerBlock
    {
        QString indicator;
        bool claimed = false;  // the indicator is that of its first payee
        bool streamed = false; // written as they came, under the payer record at aOffset
        qint64 aOffset = 0;
        int payees = 0;
        bool coded = false;
        std::array<Money, 16> totals{};
        std::array<StateTotal, 100> states{};
        QByteArray kept; // B records of a block that is not streamed, numbered when written
    };

    void BuildTRecord(TMagRecord& record) const;
    void BuildARecord(TMagRecord& record, bool coded);
    void BuildBRecord(TMagRecord& record, int stateCode) const;
    void BuildCRecord(TMagRecord& record, const PayerBlock& block);
    void BuildKRecord(TMagRecord& record, const PayerBlock& block, int code);
    void BuildFRecord(TMagRecord& record);

    void scanExisting();
    void openOutput();
    void WriteRecord(const TMagRecord& record);
    void writeBytes(const char* data, qint64 size);
    void patchByte(qint64 offset, char ch);
    void endBlock(PayerBlock& block);
    PayerBlock& blockFor(const QString& indicator);
    void checkAmounts();
    // The paper form's box of a payment amount, named in messages.
    QString boxName(std::size_t index) const;
    void checkYear(const QString& fileYear) const;
    bool isSameFiler(const TMagRecord& aRecord, const QString& group) const;
    [[noreturn]] void failWrite();
    bool combinedFederalState() const;
    void ListPayer(TMagFileListing& list, const TMagRecord& aRecord, int bCount, int gCount,
                   int cCount) const;

    const TMagLayout* m_layout;
    QString m_typeOfReturn;
    QString m_amountCodes;
    QString m_fileName;
    bool m_viewOnly = false;
    bool m_appending = false;
    qint64 m_appendBytes = 0;
    QString m_fileYear;
    // The temporary file, with the lock held from Open to the end of the run: a second station
    // writes nothing meanwhile.
    TAgencyFileOutput m_out;
    int m_payerCount = 0;
    int m_filePayeeCount = 0;
    int m_sequence = 0;
    bool m_inPayer = false;
    std::vector<std::unique_ptr<PayerBlock>> m_blocks;
};
