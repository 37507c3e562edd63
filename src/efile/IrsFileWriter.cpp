/*
 * Writes the IRSTAX file as fixed-size T, A, B, C, K and F records, either as a new file or
 * appended to an existing complete one. Open resets the counters and, when the file exists,
 * scanExisting reads it record by record: it checks the records, counts payers and payees, finds
 * the last sequence number and asks the installed TMagFileQuestions whether to append. Writing
 * then starts over the old F record. A caller runs BeginPayer, then WritePayee for each payee,
 * then FinishFile, which closes the last payer, writes F, rewrites the T record at offset 0 and
 * commits. m_sequence, m_payerCount and m_filePayeeCount run through the scan and all the writing,
 * so the numbers of an appended file continue.
 */
#include "IrsFileWriter.h"

#include "IrsVendorConfig.h"
#include "core/Exceptions.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "core/UserError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cstring>

namespace {

const QString Caption = QStringLiteral("Electronic Reporting");
constexpr int RecordSize = TMagRecord::Size;
constexpr int WrittenAmounts = 14; // payment amounts 1-9 and A-E; F and G stay blank
// A file shorter than four records cannot hold a payer.
constexpr qint64 MinimumExistingSize = 3000;

// Retry or Cancel; Cancel ends the command silently.
void retryOrAbort(const QString& text)
{
    // Any answer but Retry throws EAbort, so a caller can loop on the failing action for as long
    // as the user keeps choosing Retry.
    if (MessageBoxTopmost(text, Caption, 3, 0, 0) != IDRETRY)
        throw EAbort();
}

// Reads width bytes from the given record position as Latin-1 text; callers trim the result
// themselves.
QString textAt(const TMagRecord& record, int position, int width)
{
    return QString::fromLatin1(record.mid(position, width));
}

// The record sequence number in 500-507, or -1 when it is not a number.
int sequenceOf(const TMagRecord& record)
{
    // All eight characters must be digits: "00000042" gives 42, while a blank or any other
    // character anywhere in the field gives -1, so a space-padded number is not accepted.
    int number = 0;
    for (int position = 500; position <= 507; ++position) {
        const char ch = record.at(position);
        if (ch < '0' || ch > '9')
            return -1;
        number = number * 10 + (ch - '0');
    }
    return number;
}

// Falls back to the configured vendor value when the given one is blank or only spaces; a
// non-blank value is kept untrimmed.
QString orDefault(const QString& value, const char* configured)
{
    return value.trimmed().isEmpty() ? QString::fromUtf8(configured) : value;
}

TMagFileQuestions*& installedQuestions()
{
    // One process-wide slot that holds a pointer only; it does not own the installed object.
    static TMagFileQuestions* current = nullptr;
    return current;
}

} // namespace

TMagFileQuestions& magFileQuestions()
{
    static TMagFileQuestions unattended;
    // Without an installed object, calls go to a default TMagFileQuestions that is built once, on
    // first use.
    return installedQuestions() ? *installedQuestions() : unattended;
}

TMagFileQuestions* setMagFileQuestions(TMagFileQuestions* questions)
{
    // Returns the previous object so a caller can put it back after its run; passing null brings
    // back the default.
    TMagFileQuestions* previous = installedQuestions();
    installedQuestions() = questions;
    return previous;
}

QString FilerNameOnFile(const QString& name)
{
    // A blank name gets a descriptive phrase, so the message still reads as a sentence.
    return name.trimmed().isEmpty() ? QStringLiteral("a filer with a blank name") : name.trimmed();
}

int AmountIndex(char code)
{
    // Maps the codes onto one 16-slot range: '1' gives 0, '9' gives 8, 'A' gives 9 and 'G' gives
    // 15; any other character gives -1, which matches no index.
    if (code >= '1' && code <= '9')
        return code - '1';
    if (code >= 'A' && code <= 'G')
        return 9 + code - 'A';
    return -1;
}

TMagVendor TMagVendor::configured()
{
    return {QString::fromUtf8(MagVendorName),     QString::fromUtf8(MagVendorAddress),
            QString::fromUtf8(MagVendorCity),     QString::fromUtf8(MagVendorState),
            QString::fromUtf8(MagVendorZip),      QString::fromUtf8(MagVendorContact),
            QString::fromUtf8(MagVendorTelephone)};
}

TMagBase::TMagBase(const TMagLayout* layout) : m_layout(layout)
{
    // Without a layout, the type of return keeps its member default and the amount codes are
    // derived from that.
    if (layout)
        m_typeOfReturn = layout->typeOfReturn;
    m_amountCodes = AmountCodesOf(m_typeOfReturn);
}

TMagBase::~TMagBase()
{
    // Drops output that was not committed, so a writer destroyed mid-run leaves the previous file
    // as it was.
    CloseFile();
}

QString TMagBase::TypeOfReturn() const
{
    return m_typeOfReturn;
}

void TMagBase::SetFolder(const QString& folder)
{
    // An empty folder leaves any earlier file name in place.
    if (!folder.isEmpty())
        m_fileName = QDir(folder).filePath(QStringLiteral("IRSTAX"));
}

// --- opening -------------------------------------------------------------------------------

void TMagBase::Open()
{
    // Open may be called again on the same object: the output is dropped and every counter is
    // reset before the scan fills them from the existing file.
    if (m_fileName.isEmpty())
        ShowError(QStringLiteral("No destination folder was chosen for IRSTAX"));
    CloseFile();
    m_payerCount = 0;
    m_filePayeeCount = 0;
    m_sequence = 0;
    m_appending = false;
    m_appendBytes = 0;
    m_fileYear.clear();

    if (!m_viewOnly)
        m_out.lock(m_fileName);
    const QFileInfo existing(m_fileName);
    // An empty file is treated like a missing one and is written from the start.
    if (existing.exists() && existing.size() > 0)
        scanExisting();
    // With an existing file, a view-only run never gets here, because scanExisting then always
    // throws EAbort; with no file it just returns, opening no output.
    if (m_viewOnly)
        return;
    openOutput();
}

void TMagBase::scanExisting()
{
    QFile in(m_fileName);
    // Loops until the file opens or the user cancels, which throws EAbort.
    while (!in.open(QIODevice::ReadOnly))
        retryOrAbort(QStringLiteral("Cannot open ") + m_fileName);
    const qint64 size = in.size();
    if (size < MinimumExistingSize)
        ShowError(m_fileName + QStringLiteral(" is corrupt"));

    TMagFileListing list;
    int transmitters = 0;
    QString fileYear;
    char lastKind = 0;
    bool partialRecord = false;
    // The first record that makes the file unfit to be appended to, and why.
    qint64 faultRecord = 0;
    QString fault;
    // A payer block of this payer's TIN, type of return and kind of returns already in the file,
    // and the name it was filed under (which may differ from the client's, or be blank).
    bool sameFiler = false;
    QString sameFilerName;
    QString payerGroup;
    {
        TMagFileQuestions& questions = magFileQuestions();
        questions.scanStarted(size / RecordSize);
        // The guard calls scanEnded on every way out of this block, including an error raised
        // mid-scan.
        const auto scanEnded = qScopeGuard([&questions] { questions.scanEnded(); });
        TMagRecord record;
        TMagRecord payerRecord;
        bool havePayer = false;
        int bCount = 0, gCount = 0, cCount = 0;
        // read counts from 0, so record read+1 must carry sequence number read+1; for example, the
        // third record must hold 00000003.
        for (int read = 0;; ++read) {
            const qint64 got = in.read(record.data(), RecordSize);
            if (got < 0)
                ShowError(QStringLiteral("Cannot read ") + m_fileName);
            if (got == 0)
                break;
            // A short last read marks the file as cut off and stops the scan without that record
            // being examined.
            if (got < RecordSize) {
                partialRecord = true;
                break;
            }
            const char kind = record.at(1);
            const int sequence = sequenceOf(record);
            // Only the first fault is kept, with its 1-based record number; a record that fails
            // several tests reports the first test in this order.
            if (fault.isEmpty()) {
                if (record.at(749) != '\r' || record.at(750) != '\n')
                    fault = QStringLiteral("is not a record of %1 characters").arg(RecordSize);
                else if (!QByteArrayView("TABCKF").contains(kind))
                    fault = QStringLiteral("has an unknown record type");
                else if (sequence != read + 1)
                    fault = QStringLiteral("has no sequence number in order");
                else if (lastKind == 'F')
                    fault = QStringLiteral("follows the end-of-transmission record");
                if (!fault.isEmpty())
                    faultRecord = read + 1;
            }
            switch (kind) {
            case 'T':
                // Only the first T record's payment year is kept; more than one T record is
                // refused after the scan.
                if (++transmitters == 1)
                    fileYear = textAt(record, 2, 4);
                break;
            case 'A':
                // Each A record starts a new payer block: the counts and the group are reset, and
                // the record is kept until its C record closes the block.
                ++m_payerCount;
                payerRecord = record;
                havePayer = true;
                bCount = gCount = cCount = 0;
                payerGroup.clear();
                break;
            case 'B':
                ++m_filePayeeCount;
                // The block's group is the corrected indicator of its first B record, which is
                // blank for originals; G and C payees are also counted for the listing.
                if (++bCount == 1)
                    payerGroup = textAt(record, 6, 1).trimmed();
                if (record.at(6) == 'G')
                    ++gCount;
                else if (record.at(6) == 'C')
                    ++cCount;
                break;
            case 'C':
                // A C record with no A record before it is not listed; only the first matching
                // block is remembered, and its name is the one the question shows.
                if (havePayer) {
                    ListPayer(list, payerRecord, bCount, gCount, cCount);
                    if (!sameFiler && isSameFiler(payerRecord, payerGroup)) {
                        sameFiler = true;
                        sameFilerName = textAt(payerRecord, 53, 40).trimmed();
                    }
                }
                break;
            default:
                break;
            }
            // The F record's number is not taken, because that record is dropped when appending.
            // For example, T1 A2 B3 C4 F5 leaves m_sequence at 4, and the new A record gets 5.
            if (kind == 'T' || kind == 'A' || kind == 'B' || kind == 'C' || kind == 'K') {
                if (sequence >= 0)
                    m_sequence = sequence;
            }
            lastKind = kind;
            // Progress is reported for record 0 and for every 256th record after it.
            if (read % 256 == 0)
                questions.scanProgress(read);
        }
    }

    list.fileName = m_fileName;
    list.totalFilers = m_payerCount;
    if (transmitters == 0)
        ShowError(QStringLiteral("Transmitter record not found"));
    if (transmitters > 1)
        ShowError(QStringLiteral("Too many Transmitter records"));
    // A view-only run skips these checks, so a cut-off, damaged or other-year file can still be
    // listed.
    if (!m_viewOnly) {
        // Only a complete file can be appended to: its last record is the one written last.
        if (partialRecord || lastKind != 'F')
            ShowError(m_fileName +
                      QStringLiteral(" does not end with its end-of-transmission record and "
                                     "cannot be appended to"));
        checkYear(fileYear);
        // Records the writer does not know would be copied blindly into the new file.
        if (!fault.isEmpty())
            ShowError(m_fileName + QStringLiteral(" cannot be appended to: its record %1 %2")
                                       .arg(faultRecord)
                                       .arg(fault));
    }
    list.viewOnly = m_viewOnly;
    // The listing is shown even in view-only mode; a view-only run then always ends with EAbort,
    // as a declined append does.
    if (!magFileQuestions().confirmAppend(list) || m_viewOnly)
        throw EAbort();
    // A payer reported twice is filed twice; only the user may want that (default No).
    if (sameFiler) {
        // The payer's group chooses the wording: a blank group means an original block, and any
        // other group a correction block.
        const QString group = Payer.ReturnGroup.trimmed().toUpper();
        const QString form = m_layout ? m_layout->formName() : m_typeOfReturn;
        const QString held = group.isEmpty()
                                 ? QStringLiteral("original %1 returns").arg(form)
                                 : QStringLiteral("%1 corrections (%2)").arg(form, group);
        const QString text =
            QStringLiteral("%1 already holds the %2 of %3 (TIN %4).\r\n\r\n"
                           "Append this payer's returns a second time?")
                .arg(m_fileName, held, FilerNameOnFile(sameFilerName), Payer.TIN.trimmed());
        // Any answer other than Yes cancels the whole command.
        if (MessageBoxTopmost(text, Caption, 4, 2, 4) != IDYES)
            throw EAbort();
    }
    m_appending = true;
    // Output keeps every byte except the last record, the old F record, which FinishFile writes
    // anew with the combined counts.
    m_appendBytes = size - RecordSize;
    // Kept so that BeginPayer can check each payer's year against the file.
    m_fileYear = fileYear;
}

void TMagBase::ListPayer(TMagFileListing& list, const TMagRecord& aRecord, int bCount, int gCount,
                         int cCount) const
{
    const QString type = textAt(aRecord, 26, 2).trimmed();
    QString marker;
    // The arrow marks a block only when it is this payer's original block: the same type of return
    // and TIN, and no G or C payees.
    if (gCount == 0 && cCount == 0 && !m_typeOfReturn.isEmpty() && type == m_typeOfReturn &&
        textAt(aRecord, 12, 9).trimmed() == Payer.TIN.trimmed()) {
        marker = QStringLiteral("==> ");
        list.filerOnFile = true;
    }
    list.payers.append({marker + textAt(aRecord, 53, 40).trimmed(),
                        aRecord.at(6) == '1' ? QStringLiteral("CFSP") : QString(),
                        textAt(aRecord, 2, 4).trimmed(), FormNameOfTypeOfReturn(type),
                        QString::number(bCount), gCount < 1 ? QString() : QString::number(gCount),
                        cCount < 1 ? QString() : QString::number(cCount)});
}

bool TMagBase::isSameFiler(const TMagRecord& aRecord, const QString& group) const
{
    // Unlike ListPayer, this compares the block's group with the payer's return group, so an
    // original block matches only an original run and a G block only a G run.
    return !m_typeOfReturn.isEmpty() && textAt(aRecord, 26, 2).trimmed() == m_typeOfReturn &&
           textAt(aRecord, 12, 9).trimmed() == Payer.TIN.trimmed() &&
           group == Payer.ReturnGroup.trimmed().toUpper();
}

void TMagBase::checkYear(const QString& fileYear) const
{
    const QString expected = Payer.PaymentYear.trimmed();
    // A payer without a payment year skips the check; otherwise the file's T-record year must
    // equal it after trimming.
    if (expected.isEmpty() || fileYear.trimmed() == expected)
        return;
    const QString folder = QDir::toNativeSeparators(QFileInfo(m_fileName).absolutePath());
    ShowErrorFmt(LoadStr(1027), {folder, fileYear, expected, fileYear});
}

void TMagBase::openOutput()
{
    // The file must still have the size the scan saw; otherwise the offset taken from the scan may
    // no longer fall on the F record.
    if (m_appending && QFileInfo(m_fileName).size() != m_appendBytes + RecordSize) {
        CloseFile();
        ShowError(m_fileName + QStringLiteral(" was changed while it was being read; try again"));
    }
    // A new file starts at offset 0, and an appended one at the start of the old F record.
    m_out.open(m_appending ? m_appendBytes : 0, retryOrAbort);
}

// --- writing -------------------------------------------------------------------------------

void TMagBase::BeginPayer()
{
    if (!m_out.isOpen())
        ShowError(QStringLiteral("The IRSTAX file is not open"));
    // Closes any payer still open, so calling BeginPayer twice in a row writes the first payer's C
    // and K records.
    EndPayer();
    if (m_appending)
        checkYear(m_fileYear);
    // Only a new file is empty here, since an appended file already holds its T record. The T
    // record carries sequence 1 itself, so m_sequence is set first and the A record takes 2;
    // FinishFile rewrites this T record later.
    if (m_out.pos() == 0) {
        TMagRecord transmitter;
        BuildTRecord(transmitter);
        m_sequence = 1;
        WriteRecord(transmitter);
    }
    m_blocks.clear();
    auto block = std::make_unique<PayerBlock>();
    // The first block is streamed: its B records go straight to the output after this A record,
    // and aOffset remembers where that A record starts, for the patch in EndPayer.
    block->streamed = true;
    block->aOffset = m_out.pos();
    TMagRecord payer;
    // The combined federal/state mark is set once the payer's payees are known (EndPayer).
    BuildARecord(payer, false);
    ++m_payerCount;
    WriteRecord(payer);
    m_blocks.push_back(std::move(block));
    m_inPayer = true;
}

TMagBase::PayerBlock& TMagBase::blockFor(const QString& indicator)
{
    PayerBlock& first = *m_blocks.front();
    // A payer's first payee claims the streamed block, whatever its indicator. Payees with another
    // indicator get held blocks, one per indicator, each filed under its own A record. For
    // example, indicators blank, G, blank, G yield the streamed blank block and one held G block.
    if (!first.claimed) {
        first.claimed = true;
        first.indicator = indicator;
        return first;
    }
    for (const auto& block : m_blocks)
        if (block->indicator == indicator)
            return *block;
    auto block = std::make_unique<PayerBlock>();
    block->claimed = true;
    block->indicator = indicator;
    m_blocks.push_back(std::move(block));
    return *m_blocks.back();
}

bool TMagBase::combinedFederalState() const
{
    return m_layout && m_layout->combinedFederalState && Payer.CombinedFederalState;
}

void TMagBase::WritePayee()
{
    if (!m_inPayer)
        ShowError(QStringLiteral("No payer record has been written"));
    checkAmounts();
    const QString indicator = Payee.CorrectedIndicator.trimmed().toUpper();
    PayerBlock& block = blockFor(indicator);
    // A state code is used only for combined federal/state filing and only within 1-99; any other
    // value writes no code and adds nothing to the K totals.
    const int code = combinedFederalState() && Payee.StateCode > 0 && Payee.StateCode < 100
                         ? Payee.StateCode
                         : 0;
    TMagRecord record;
    BuildBRecord(record, code);

    ++block.payees;
    ++m_filePayeeCount;
    // All 16 amounts are totalled, though only 14 of them are written.
    for (std::size_t i = 0; i < block.totals.size(); ++i)
        block.totals[i] += Payee.Amounts[i];
    if (code > 0) {
        block.coded = true;
        StateTotal& state = block.states[std::size_t(code)];
        ++state.payees;
        for (std::size_t i = 0; i < state.amounts.size(); ++i)
            state.amounts[i] += Payee.Amounts[i];
        state.stateTax += Payee.StateTaxWithheld;
        state.localTax += Payee.LocalTaxWithheld;
    }
    // Streamed records are numbered now; held records are numbered only when EndPayer writes them
    // after their block's A record.
    if (block.streamed) {
        record.putCount(500, 8, ++m_sequence);
        WriteRecord(record);
    } else {
        block.kept.append(record.data(), RecordSize);
    }
}

QString TMagBase::boxName(std::size_t index) const
{
    if (m_layout)
        for (const TIrsAmount& amount : m_layout->amounts)
            if (AmountIndex(amount.code) == int(index))
                return QStringLiteral("box %1 (%2)").arg(amount.box, amount.field);
    // Without a layout entry, the label comes from the index: index 9, for example, gives "amount
    // A".
    return QStringLiteral("amount %1").arg(QLatin1Char("123456789ABCDEFG"[index]));
}

void TMagBase::checkAmounts()
{
    auto refuse = [this](const QString& fault, const QString& box, Money amount,
                         const QString& reason) {
        const QString form = m_layout ? m_layout->formName() : QStringLiteral("IRS");
        QString who = Payee.Name1.trimmed();
        if (who.isEmpty())
            who = QStringLiteral("(no name)");
        QString identity = QStringLiteral("TIN ") + Payee.TIN.trimmed();
        if (Payee.RecordNumber > 0)
            identity += QStringLiteral(", record %1").arg(Payee.RecordNumber);
        const QString text =
            QStringLiteral("The %1 return of %2 (%3) has %4 in %5: %6.\r\n\r\n%7 "
                           "The file was not written; correct the return and "
                           "write the file again")
                .arg(form, who, identity, fault, box, amount.toDisplayText(), reason);
        // The output is dropped before the error, so no partial file replaces the old one.
        CloseFile();
        ShowError(text);
    };
    const QString negative = QStringLiteral("a negative amount");
    const QString noSign = QStringLiteral("The IRS file cannot carry a negative amount there.");
    const QString tooWide = QStringLiteral("an amount too large for the IRS file");
    // The message counts one digit fewer for a negative amount, because the sign takes a position.
    auto widthReason = [](Money amount) {
        return QStringLiteral("The IRS file carries at most %1 digits there; no digit is dropped.")
            .arg(amount.isNegative() ? MagAmountWidth - 1 : MagAmountWidth);
    };
    const bool signedAmounts = m_layout && m_layout->signedAmounts;
    // All 16 amounts are checked for sign, but only the 14 written ones for width; F and G are
    // never written, so their size does not matter.
    for (std::size_t i = 0; i < Payee.Amounts.size(); ++i) {
        const Money amount = Payee.Amounts[i];
        if (amount.isNegative() && !signedAmounts)
            refuse(negative, boxName(i), amount, noSign);
        if (i < std::size_t(WrittenAmounts) && !TMagRecord::centsFit(MagAmountWidth, amount))
            refuse(tooWide, boxName(i), amount, widthReason(amount));
    }
    const std::pair<const char*, Money> taxes[] = {
        {"state income tax withheld", Payee.StateTaxWithheld},
        {"local income tax withheld", Payee.LocalTaxWithheld}};
    // The taxes may never be negative, even with signed amounts; their width matters only when the
    // layout writes them.
    for (const auto& [box, amount] : taxes) {
        if (amount.isNegative())
            refuse(negative, QLatin1String(box), amount, noSign);
        if (m_layout && m_layout->stateLocalTax && !TMagRecord::centsFit(MagAmountWidth, amount))
            refuse(tooWide, QLatin1String(box), amount, widthReason(amount));
    }
}

void TMagBase::EndPayer()
{
    if (!m_inPayer)
        return;
    // Blocks close in creation order: the streamed block's C and K records follow its B records
    // directly, then each held block is written whole as its A record, B records, C and K.
    for (const auto& block : m_blocks) {
        if (block->streamed) {
            // Sets, in the A record already written, the mark that BuildARecord puts at position
            // 6; aOffset+5 is that byte.
            if (block->coded)
                patchByte(block->aOffset + 5, '1');
        } else {
            TMagRecord payer;
            // A held block's A record is built only now, when its coded mark is known, and it
            // counts as another payer in the F record.
            BuildARecord(payer, block->coded);
            ++m_payerCount;
            WriteRecord(payer);
            TMagRecord payee;
            for (qsizetype at = 0; at < block->kept.size(); at += RecordSize) {
                std::memcpy(payee.data(), block->kept.constData() + at, RecordSize);
                // Held B records were built without numbers; they are numbered here in the order
                // they were kept.
                payee.putCount(500, 8, ++m_sequence);
                WriteRecord(payee);
            }
            block->kept.clear();
        }
        endBlock(*block);
    }
    m_blocks.clear();
    m_inPayer = false;
}

void TMagBase::endBlock(PayerBlock& block)
{
    TMagRecord record;
    BuildCRecord(record, block);
    WriteRecord(record);
    // K records go out in ascending state code, one for each state that had a payee; code 0 never
    // gets a K record.
    for (int code = 1; code < int(block.states.size()); ++code) {
        if (block.states[std::size_t(code)].payees == 0)
            continue;
        BuildKRecord(record, block, code);
        WriteRecord(record);
    }
}

void TMagBase::FinishFile()
{
    if (!m_out.isOpen())
        ShowError(QStringLiteral("The IRSTAX file is not open"));
    // Without a BeginPayer, EndPayer does nothing, and only the F and T records are written.
    EndPayer();
    TMagRecord record;
    BuildFRecord(record);
    WriteRecord(record);
    // The transmitter record counts the payees of the whole file, known only now.
    BuildTRecord(record);
    // The T record written first at offset 0 held the payee count known at that time; overwriting
    // it in place leaves every other record's bytes as they are.
    if (!m_out.seek(0))
        failWrite();
    WriteRecord(record);
    if (!m_out.commit())
        failWrite();
}

void TMagBase::CloseFile()
{
    // Called from the destructor, Open, failWrite and the amount check; it drops uncommitted
    // output and forgets any open payer.
    m_out.cancel();
    m_blocks.clear();
    m_inPayer = false;
}

void TMagBase::WriteRecord(const TMagRecord& record)
{
    writeBytes(record.data(), RecordSize);
}

void TMagBase::writeBytes(const char* data, qint64 size)
{
    if (m_out.isOpen() && !m_out.write(data, size))
        failWrite();
}

void TMagBase::patchByte(qint64 offset, char ch)
{
    // Returns to the end afterwards, so the next WriteRecord goes after the last record.
    const qint64 end = m_out.pos();
    if (!m_out.seek(offset) || !m_out.write(&ch, 1) || !m_out.seek(end))
        failWrite();
}

void TMagBase::failWrite()
{
    // The temporary file goes; the previous file was never touched.
    CloseFile();
    ShowError(QStringLiteral("Failed to write to ") + m_fileName);
}

// --- records -------------------------------------------------------------------------------

void TMagBase::BuildTRecord(TMagRecord& r) const
{
    const TMagTransmitter& t = Transmitter;
    r.clear();
    r.putChar(1, 'T');
    r.putFitted(2, 4, t.PaymentYear);
    // Position 6 holds 'P' for prior-year data, 28 holds 'T' for a test file and 29 holds '1' for
    // a foreign transmitter; each is blank otherwise.
    if (t.PriorYearData)
        r.putChar(6, 'P');
    r.putFitted(7, 9, t.TIN);
    r.putFitted(16, 5, t.ControlCode);
    if (t.TestFile)
        r.putChar(28, 'T');
    if (t.Foreign)
        r.putChar(29, '1');
    r.putFitted(30, 40, t.Name);
    r.putFitted(70, 40, t.Name2);
    r.putFitted(110, 40, t.CompanyName);
    r.putFitted(150, 40, t.CompanyName2);
    r.putFitted(190, 40, t.CompanyAddress);
    r.putFitted(230, 40, t.CompanyCity);
    r.putFitted(270, 2, t.CompanyState);
    r.putFitted(272, 9, t.CompanyZip);
    // The payee count covers the whole file, including the existing payees of an appended file; it
    // is final only when FinishFile rebuilds this record.
    r.putCount(296, 8, m_filePayeeCount);
    r.putFitted(304, 40, t.ContactName);
    r.putFitted(344, 15, TelephoneDigits(t.ContactTelephone));
    r.putFitted(359, 50, t.ContactEmail);
    r.putCount(500, 8, 1);
    r.putChar(518, 'V');
    r.putFitted(519, 40, orDefault(Vendor.Name, MagVendorName));
    r.putFitted(559, 40, orDefault(Vendor.Address, MagVendorAddress));
    r.putFitted(599, 40, orDefault(Vendor.City, MagVendorCity));
    r.putFitted(639, 2, orDefault(Vendor.State, MagVendorState));
    r.putFitted(641, 9, orDefault(Vendor.Zip, MagVendorZip));
    r.putFitted(650, 40, orDefault(Vendor.ContactName, MagVendorContact));
    // The number is reduced to digits before the blank test, so one made only of punctuation falls
    // back to the configured number.
    r.putFitted(
        690, 15,
        TelephoneDigits(orDefault(TelephoneDigits(Vendor.ContactTelephone), MagVendorTelephone)));
}

void TMagBase::BuildARecord(TMagRecord& r, bool coded)
{
    const TMagPayer& p = Payer;
    r.clear();
    r.putChar(1, 'A');
    r.putFitted(2, 4, p.PaymentYear);
    // coded is false for the streamed block; patchByte fills it in later.
    if (coded)
        r.putChar(6, '1');
    r.putFitted(12, 9, p.TIN);
    r.putFitted(21, 4, p.NameControl);
    if (p.LastFiling)
        r.putChar(25, '1');
    r.putFitted(26, 2, m_typeOfReturn);
    r.putFitted(28, 14, m_amountCodes);
    if (p.Foreign)
        r.putChar(52, '1');
    r.putFitted(53, 40, p.Name1);
    r.putFitted(93, 40, p.Name2);
    r.putChar(133, p.TransferAgent ? '1' : '0');
    r.putFitted(134, 40, p.Address);
    // A foreign payer's single address line takes the place of the city, state and ZIP fields,
    // positions 174 to 224.
    if (p.Foreign) {
        r.putFitted(174, 51, p.ForeignLine);
    } else {
        r.putFitted(174, 40, p.City);
        r.putFitted(214, 2, p.State);
        r.putFitted(216, 9, p.Zip);
    }
    r.putFitted(225, 15, TelephoneDigits(p.Telephone));
    // Every A record takes the next sequence number when it is built, so it must be written
    // straight after being built.
    r.putCount(500, 8, ++m_sequence);
}

void TMagBase::BuildBRecord(TMagRecord& r, int stateCode) const
{
    const TMagPayee& p = Payee;
    r.clear();
    r.putChar(1, 'B');
    r.putFitted(2, 4, p.PaymentYear);
    // The corrected indicator, blank for an original, is also what blockFor groups the payees by.
    r.putFitted(6, 1, p.CorrectedIndicator);
    r.putFitted(7, 4, p.NameControl);
    const QString tinType = p.TINType.trimmed();
    // "EIN" gives 1 and "SSN" gives 2, in any case; any other TIN type leaves position 11 blank.
    if (tinType.compare(u"EIN", Qt::CaseInsensitive) == 0)
        r.putChar(11, '1');
    else if (tinType.compare(u"SSN", Qt::CaseInsensitive) == 0)
        r.putChar(11, '2');
    r.putFitted(12, 9, p.TIN);
    r.putFitted(21, 20, p.Account);
    r.putFitted(41, 4, p.OfficeCode);
    // Amount i starts at MagFirstAmountAt + i * MagAmountWidth; amount A (i = 9), for example,
    // starts nine widths after amount 1.
    for (int i = 0; i < WrittenAmounts; ++i)
        r.putCents(MagFirstAmountAt + MagAmountWidth * i, MagAmountWidth,
                   p.Amounts[std::size_t(i)]);
    if (p.Foreign)
        r.putChar(247, '1');
    r.putFitted(248, 40, p.Name1);
    r.putFitted(288, 40, p.Name2);
    r.putFitted(368, 40, p.Address);
    if (p.Foreign) {
        r.putFitted(448, 51, p.ForeignLine);
    } else {
        r.putFitted(448, 40, p.City);
        r.putFitted(488, 2, p.State);
        r.putFitted(490, 9, p.Zip);
    }
    // The form-specific part is copied as given, from position 544 to the last data position.
    r.copyRange(p.TypePart, 544, TMagRecord::LastDataPosition);
    if (m_layout && m_layout->stateLocalTax) {
        r.putCents(MagStateTaxAt, MagAmountWidth, p.StateTaxWithheld);
        r.putCents(MagLocalTaxAt, MagAmountWidth, p.LocalTaxWithheld);
    }
    // Without a state code, positions 747-748 stay blank.
    if (stateCode > 0)
        r.putCount(747, 2, stateCode);
}

void TMagBase::BuildCRecord(TMagRecord& r, const PayerBlock& block)
{
    r.clear();
    r.putChar(1, 'C');
    // The count and totals cover one block, which is less than the whole payer when that payer has
    // more than one block.
    r.putCount(2, 8, block.payees);
    for (int i = 0; i < WrittenAmounts; ++i)
        r.putCents(16 + 18 * i, 18, block.totals[std::size_t(i)]);
    r.putCount(500, 8, ++m_sequence);
}

void TMagBase::BuildKRecord(TMagRecord& r, const PayerBlock& block, int code)
{
    const StateTotal& state = block.states[std::size_t(code)];
    r.clear();
    r.putChar(1, 'K');
    r.putCount(2, 8, state.payees);
    for (int i = 0; i < WrittenAmounts; ++i)
        r.putCents(16 + 18 * i, 18, state.amounts[std::size_t(i)]);
    r.putCount(500, 8, ++m_sequence);
    r.putCents(707, 18, state.stateTax);
    r.putCents(725, 18, state.localTax);
    r.putCount(747, 2, code);
}

void TMagBase::BuildFRecord(TMagRecord& r)
{
    r.clear();
    r.putChar(1, 'F');
    // The payer count includes the A records of an appended file and one A record for each held
    // block.
    r.putCount(2, 8, m_payerCount);
    // Positions 10-30 are filled with zeros.
    r.putCount(10, 21, 0);
    // The payee count of the whole file, as in the T record.
    r.putCount(50, 8, m_filePayeeCount);
    r.putCount(500, 8, ++m_sequence);
}
