/*
 * Builds the filer fields, address blocks and telephone line that printed forms take from the
 * current Client row, and keeps the recipient and employee address books in step with the returns.
 * The Filer field methods choose between a client field and its corporate twin through filerField,
 * while the address blocks always read the client's own fields, close up empty lines with closeUp
 * and cut the city line to 32 or 40 characters. Saving copies a return's listed columns into the
 * book row keyed by TIN. Filling copies a looked-up book entry back into a return and leaves it in
 * edit or insert state for the caller to post. Every method reads and writes the rows that the
 * Client, Recipient, Employee and return tables are positioned on when it is called.
 */
#include "DataModule.h"

#include "core/Exceptions.h"
#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "platform/Sound.h"

namespace {

// The client's own field, or its corporate twin when the client reports its corporate identity.
Field& filerField(Table& client, const char* name, const char* corporate)
{
    // CorporateApplies is read afresh on each call, so every Filer field follows the client row
    // the Client cursor is on at that moment.
    const bool useCorporate = client.fieldByName(QStringLiteral("CorporateApplies")).asBool();
    return client.fieldByName(QLatin1String(useCorporate ? corporate : name));
}

void closeUp(TClientAddressRecord& r)
{
    // The pointers let the loops below shift the five named members as if they were an array.
    QString* lines[5] = {&r.Line1, &r.Line2, &r.Line3, &r.Line4, &r.Line5};
    // Each empty line, from the top, lets the lines below it move up one place.
    for (int line = 0; line < 4; ++line) {
        for (int pass = 0; pass < 4 - line; ++pass) {
            if (!lines[line]->isEmpty())
                break;
            for (int i = line; i < 4; ++i)
                *lines[i] = *lines[i + 1];
            lines[4]->clear();
        }
    }
}

bool valuesEqual(const Field& a, const Field& b)
{
    // When either side is Boolean, the two are compared as truth values. Every other pair is
    // compared by its string form.
    if (a.type() == FieldType::Boolean || b.type() == FieldType::Boolean)
        return a.asBool() == b.asBool();
    return a.asString() == b.asString();
}

} // namespace

// Each Filer field reads the named client field, or its Corporate twin when CorporateApplies is
// set. The address blocks below do not make this choice: they use the client's own fields.
bool TQYDM::FilerForeign()
{
    return filerField(Client, "Foreign", "CorporateForeign").asBool();
}

QString TQYDM::FilerName1()
{
    return filerField(Client, "Name1", "CorporateName1").asString();
}

QString TQYDM::FilerName2()
{
    return filerField(Client, "Name2", "CorporateName2").asString();
}

bool TQYDM::FilerTransferAgent()
{
    return filerField(Client, "TransferAgent", "CorporateTransferAgent").asBool();
}

QString TQYDM::FilerStreet1()
{
    return filerField(Client, "Street1", "CorporateStreet1").asString();
}

QString TQYDM::FilerStreet3()
{
    return filerField(Client, "Street3", "CorporateStreet3").asString();
}

QString TQYDM::FilerCity()
{
    return filerField(Client, "City", "CorporateCity").asString();
}

QString TQYDM::FilerState()
{
    return filerField(Client, "State", "CorporateState").asString();
}

QString TQYDM::FilerZip()
{
    return filerField(Client, "Zip", "CorporateZip").asString();
}

QString TQYDM::FilerZipExt()
{
    return filerField(Client, "ZipExt", "CorporateZipExt").asString();
}

// The last line of the client's own address: Street3 abroad, else the city line of the width.
QString TQYDM::clientCityLine(int width, TextLetters letters)
{
    const auto field = [this, letters](const char* name) {
        return FieldText(&Client, QLatin1String(name), letters);
    };
    // The client's own Foreign flag decides here, not FilerForeign. A client reporting a corporate
    // identity still gets its own last line.
    if (Client.fieldByName(QStringLiteral("Foreign")).asBool())
        return TrimText(field("Street3"));
    const QString city = field("City");
    const QString state = field("State");
    const QString zip = field("Zip");
    const QString ext = field("ZipExt");
    // Any width other than 32 takes the 40-character form.
    return TrimText(width == 32 ? CityStateZip32(city, state, zip, ext)
                                : CityStateZip40(city, state, zip, ext));
}

void TQYDM::addressBlock(TClientAddressRecord& r, bool keepFiveLines, int width,
                         TextLetters letters)
{
    const auto line = [this, letters](const char* name) {
        // Each field is converted to the requested letters before it is trimmed. The width cut in
        // clientCityLine therefore applies to the converted text.
        return TrimText(FieldText(&Client, QLatin1String(name), letters));
    };
    r.Line1 = line("Name1");
    r.Line2 = line("Name2");
    r.Line3 = line("Street1");
    r.Line4 = line("Street2");
    r.Line5 = clientCityLine(width, letters);
    // Closing up first means Line5 holds text only when all five source lines have text.
    closeUp(r);
    // With keepFiveLines false and all five lines filled, Name2 is dropped and the lines below
    // move up, leaving four lines. With fewer filled lines, the record stays as closeUp arranged
    // it.
    if (!keepFiveLines && !r.Line5.isEmpty()) {
        r.Line2 = r.Line3;
        r.Line3 = r.Line4;
        r.Line4 = r.Line5;
        r.Line5.clear();
    }
}

void TQYDM::FilerAddressBlock(TClientAddressRecord& record, bool keepFiveLines, TextLetters letters)
{
    addressBlock(record, keepFiveLines, 32, letters);
}

void TQYDM::FilerAddressBlock40(TClientAddressRecord& record, bool keepFiveLines,
                                TextLetters letters)
{
    addressBlock(record, keepFiveLines, 40, letters);
}

void TQYDM::shortAddress(TClientAddressRecord& r, int width, TextLetters letters)
{
    // Only Line1 to Line3 are set. Line4 and Line5 keep what the record held before, and empty
    // lines are not closed up.
    r.Line1 = TrimText(FieldText(&Client, QStringLiteral("Name1"), letters));
    r.Line2 = TrimText(FieldText(&Client, QStringLiteral("Street1"), letters));
    r.Line3 = clientCityLine(width, letters);
}

void TQYDM::FilerShortAddress(TClientAddressRecord& record, TextLetters letters)
{
    // The unsuffixed short address gives the 40-character city line, while the unsuffixed
    // FilerAddressBlock gives 32.
    shortAddress(record, 40, letters);
}

void TQYDM::FilerShortAddress32(TClientAddressRecord& record, TextLetters letters)
{
    shortAddress(record, 32, letters);
}

QString TQYDM::FilerTelephoneLine(bool enabled, TextLetters letters)
{
    if (!enabled)
        return QString();
    // The telephone is used as held, without trimming; only the contact is trimmed.
    const QString telephone = FieldText(&Client, QStringLiteral("TelephoneForQuestions"), letters);
    const QString contact =
        TrimText(FieldText(&Client, QStringLiteral("ContactForQuestions"), letters));
    // With PrintContact set and a contact given, the result is the telephone, a slash and the
    // contact, cut to 40 characters: "555-0100" and "Payroll" give "555-0100/Payroll". Otherwise
    // the result is "Telephone: " plus the telephone, with no cut.
    if (Client.fieldByName(QStringLiteral("PrintContact")).asBool() && !contact.isEmpty())
        return (telephone + QLatin1Char('/') + contact).left(40);
    return QStringLiteral("Telephone: ") + telephone;
}

const QStringList& TQYDM::RecipientColumns()
{
    // The same list drives both the comparison and the copy in saveToBook and fillFromBook. A
    // column missing from either table is skipped, not treated as an error.
    static const QStringList columns = {
        QStringLiteral("TIN"),           QStringLiteral("TINType"),
        QStringLiteral("Name1"),         QStringLiteral("Name2"),
        QStringLiteral("NameControl"),   QStringLiteral("Foreign"),
        QStringLiteral("Street"),        QStringLiteral("Street2"),
        QStringLiteral("Street3"),       QStringLiteral("Apartment"),
        QStringLiteral("City"),          QStringLiteral("State"),
        QStringLiteral("Zip"),           QStringLiteral("ZipExt"),
        QStringLiteral("DeliveryPoint"), QStringLiteral("BulkTinResult")};
    return columns;
}

const QStringList& TQYDM::EmployeeColumns()
{
    static const QStringList columns = {
        QStringLiteral("TIN"),          QStringLiteral("TINType"),
        QStringLiteral("FirstName"),    QStringLiteral("MiddleInitial"),
        QStringLiteral("LastName"),     QStringLiteral("Suffix"),
        QStringLiteral("Foreign"),      QStringLiteral("Street"),
        QStringLiteral("Street2"),      QStringLiteral("City"),
        QStringLiteral("State"),        QStringLiteral("Zip"),
        QStringLiteral("ZipExt"),       QStringLiteral("DeliveryPoint"),
        QStringLiteral("ForeignState"), QStringLiteral("ForeignPostalCode"),
        QStringLiteral("CountryCode")};
    return columns;
}

void TQYDM::saveToBook(Table& returns, Table& book, const QString& indexName,
                       const QStringList& columns, const QStringList& required)
{
    // A closed table or a blank required value returns at once and leaves the book untouched; for
    // example, a return with a TIN but a blank Name1 saves nothing.
    if (!returns.isActive() || !book.isActive())
        return;
    for (const QString& name : required) {
        Field* field = returns.findField(name);
        if (!field || TrimText(field->asString()).isEmpty())
            return;
    }
    try {
        book.setIndexName(indexName);
        // The entry is found by TIN alone through the given index. Two returns with the same TIN
        // share one entry, and the later save overwrites the earlier one.
        const bool found = book.findKey({returns.fieldByName(QStringLiteral("TIN")).asString()});
        if (found) {
            bool same = true;
            for (const QString& name : columns) {
                const Field* source = returns.findField(name);
                const Field* target = book.findField(name);
                if (source && target && !valuesEqual(*source, *target)) {
                    same = false;
                    break;
                }
            }
            // When every column present in both tables already matches, the entry is not edited
            // and nothing is posted.
            if (same)
                return;
            book.edit();
        } else {
            book.append();
        }
        for (const QString& name : columns) {
            Field* source = returns.findField(name);
            Field* target = book.findField(name);
            if (!source || !target)
                continue;
            // A column that cannot be assigned is skipped, and the remaining columns are still
            // written.
            try {
                target->assign(*source);
            } catch (const std::exception&) {
            }
        }
        book.post();
    } catch (const std::exception&) {
        // The return is posted already; the address book stays as it was.
        if (book.state() == TableState::Edit || book.state() == TableState::Insert)
            book.cancel();
    }
}

void TQYDM::SaveRecipient(Table& returns, qint64 counter)
{
    // The counter plays no part; the book entry is keyed by TIN.
    Q_UNUSED(counter);
    saveToBook(returns, Recipient, QStringLiteral("RECIPIENT"), RecipientColumns(),
               {QStringLiteral("TIN"), QStringLiteral("Name1")});
}

void TQYDM::SaveEmployee(Table& w2, qint64 counter)
{
    Q_UNUSED(counter);
    saveToBook(w2, Employee, QStringLiteral("EMPLOYEE"), EmployeeColumns(),
               {QStringLiteral("TIN"), QStringLiteral("LastName"), QStringLiteral("FirstName")});
}

bool TQYDM::fillFromBook(Table& returns, Table& book, const QString& title, const QString& warning,
                         const QStringList& columns)
{
    // A closed book, no installed lookupEntry, or a cancelled look-up each return false before the
    // return is touched.
    if (!book.isActive() || !lookupEntry || !lookupEntry(book, title))
        return false;
    // A browsing return gets a new row. A return already in Insert is filled without asking. A
    // return in Edit is overwritten only when the user answers Yes.
    if (returns.state() == TableState::Browse)
        returns.insert();
    else if (returns.state() == TableState::Edit &&
             MessageBoxTopmost(warning, QStringLiteral("Warning"), 4, 2, 3) != IDYES)
        return false;
    // Stops when the insert did not leave the table in Insert, or when the table was in any other
    // state.
    if (returns.state() != TableState::Edit && returns.state() != TableState::Insert)
        return false;
    for (const QString& name : columns) {
        Field* target = returns.findField(name);
        Field* source = book.findField(name);
        // Fields are only assigned here, and an assignment error is not caught. The return stays
        // in Edit or Insert for the caller to post or cancel.
        if (target && source)
            target->assign(*source);
    }
    return true;
}

bool TQYDM::FillFromRecipient(Table& returns)
{
    const bool copied = fillFromBook(
        returns, Recipient, QStringLiteral("Lookup..."),
        QStringLiteral("You are currently in an \"Edit\" mode!\r\n\r\nTaxpayer information will be "
                       "overwritten!\r\n\r\nAre you sure?"),
        RecipientColumns());
    if (!copied)
        return false;
    // Only tables whose upper-cased name starts with T00A or T00W get the withholding message.
    // Other tables leave the shell message as it was.
    const QString table = returns.tableName().toUpper();
    if (table.startsWith(QLatin1String("T00A")) || table.startsWith(QLatin1String("T00W"))) {
        // The message names the recipient from the book entry the look-up left the cursor on.
        if (Recipient.fieldByName(QStringLiteral("Withhold")).asBool()) {
            Sound::play(Sound::Kind::Default);
            ctx().shell().setMessageColor(0xFF0000);
            ctx().shell().setMessage(QStringLiteral("STATE W/H REQUIRED FOR ") +
                                     Recipient.fieldByName(QStringLiteral("Name1")).asString());
        } else {
            ctx().shell().clearMessage();
        }
    }
    return true;
}

bool TQYDM::FillFromEmployee(Table& w2)
{
    return fillFromBook(
        w2, Employee, QStringLiteral("Lookup..."),
        QStringLiteral("You are currently in an \"Edit\" mode!\r\n\r\nEmployee information "
                       "will be overwritten!\r\n\r\nAre you sure?"),
        EmployeeColumns());
}
