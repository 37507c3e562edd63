/*
 * Exercises the 1099-MISC return rules against one client's return table in an in-memory database,
 * and the bit set that records which TIN-matching ids a run has taken. The save checks, the
 * defaults of a new return, the carried last address, the creation and update stamp and the
 * normalising of the delivery point are each tested. The fixture puts a row in insert, fills it
 * through start or insertDefaults, and reads it back through field and addressOfRow. The BulkTinId
 * draws come from the process-wide generator. Tests that seed it with a fixed value reseed it from
 * the clock at their end, so later tests do not draw the fixed sequence.
 */
#include "forms/ReturnRules.h"

#include "core/Money.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSet>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Values = std::vector<std::pair<const char*, QVariant>>;

// Shared by every TIN case below, so that each TIN refusal is checked for the same caption,
// whatever its message.
const char* const kTinCaption = "Taxpayer ID Error!";

// The city line, state, ZIP code, its extension and the foreign city line, in that order.
QStringList addressOf(const TLastAddress& last)
{
    // Ordered as addressOfRow reads the row, so the two lists compare element by element. The TIN
    // type is left out here and compared on its own.
    return {last.city, last.state, last.zip, last.zipExt, last.street3};
}

// A fresh 1099-MISC return table of one client, created from its definition, and the rules of
// that return type.
class ReturnRulesTest : public QyTest
{
protected:
    // misc binds to the catalog's descriptor, which is dereferenced without a check, so ftMISC
    // must be in the catalog. rules is built from misc, which works only because misc is declared
    // before rules and members initialise in declaration order.
    ReturnRulesTest() : misc(*FormDescriptorOf(ftMISC)), rules(misc)
    {
        db.openInMemory();
        // The definition maker takes the client id, and the table is named by the type's code
        // followed by that id. The Table opened next must build the same name to find it.
        db.createTable(ReturnTableDefinitionOf(misc.tableCode)(clientId));
        returns = std::make_unique<Table>(db, misc.tableCode + clientId);
        returns->open();
    }

    // A new return in insert, as the window holds it while the user types: one with a complete
    // domestic recipient, then the case's values.
    void start(const Values& values)
    {
        // Discards the previous case's unposted row, so each case starts from a fresh new row
        // rather than editing the last one.
        returns->cancel();
        returns->insert();
        set({{"TINType", "SSN"},
             {"TIN", "123456789"},
             {"Name1", "JOHN Q PUBLIC"},
             {"Street", "12 ELM STREET"},
             {"City", "CHAMPAIGN"},
             {"State", "IL"},
             {"Zip", "61820"}});
        set(values);
    }

    // Returns on file with the TIN-matching ids 1 to last.
    void fileReturnsWithIds(qint64 last)
    {
        // Ids are consecutive, so with last = 100000 every id from 1 to 100000 is on file. Any
        // draw at or below 100000 then lands on a taken id.
        for (qint64 id = 1; id <= last; ++id) {
            returns->insert();
            field("Id").setAsString(clientId);
            field("BulkTinId").setAsInteger(id);
            returns->post();
        }
    }

    // Pairs are applied in order, so a later pair for the same field overrides an earlier one.
    // start relies on this to let a case blank or change a field of the default recipient.
    void set(const Values& values)
    {
        for (const auto& [name, value] : values)
            field(name).setValue(value);
    }

    // Reads the current record of returns, which is whatever row insert, edit or positioning last
    // made current.
    Field& field(const char* name) { return returns->fieldByName(QLatin1String(name)); }

    QStringList addressOfRow()
    {
        QStringList address;
        for (const char* name : {"City", "State", "Zip", "ZipExt", "Street3"})
            address << field(name).asString();
        return address;
    }

    const QString clientId = QStringLiteral("1001");
    const TFormDescriptor& misc;
    const TReturnRules rules;
    Database db;
    std::unique_ptr<Table> returns;
};

TEST_F(ReturnRulesTest, SaveChecksInTheirOrder)
{
    struct Case
    {
        const char* name;
        bool clientFilesCorrections;
        Values values;
        const char* field; // nullptr: the return may be saved
        const char* message;
        const char* caption; // empty: an error box
    };
    const char* const correction = "You must specify either a type \"G\" or type \"C\" correction";
    const char* const noTin = "If the taxpayer id is not available, select a TIN Type of N/A.";
    const char* const tinWithNA =
        "A TIN Type of SSN or EIN is required when the taxpayer id is known.";
    // The cases follow the order of the checks: where two fields fail, the expected field is the
    // one whose check comes first. For example, TIN and Name1 both blank give TIN for a client
    // that files no corrections, but CorrectedG for one that does, because the correction check
    // runs before the TIN check.
    const Case cases[] = {
        {"a complete return", false, {}, nullptr, nullptr, nullptr},
        {"correcting client, neither G nor C", true, {}, "CorrectedG", correction, ""},
        {"correcting client, a G correction",
         true,
         {{"CorrectedG", true}},
         nullptr,
         nullptr,
         nullptr},
        {"correcting client, a C correction",
         true,
         {{"CorrectedC", true}},
         nullptr,
         nullptr,
         nullptr},
        {"the correction comes before the TIN",
         true,
         {{"TIN", ""}, {"Name1", ""}},
         "CorrectedG",
         correction,
         ""},
        {"a correction needs no name, street or state",
         true,
         {{"CorrectedG", true}, {"Name1", ""}, {"Street", ""}, {"State", ""}},
         nullptr,
         nullptr,
         nullptr},
        {"the TIN of a correction is still checked",
         true,
         {{"CorrectedC", true}, {"TIN", "1234567"}},
         "TIN",
         "The Taxpayer ID of an SSN must be nine digits; \"1234567\" is not.",
         kTinCaption},
        {"no TIN with SSN", false, {{"TIN", ""}}, "TIN", noTin, kTinCaption},
        {"a TIN of blanks only", false, {{"TIN", "   "}}, "TIN", noTin, kTinCaption},
        {"no TIN with N/A", false, {{"TIN", ""}, {"TINType", "N/A"}}, nullptr, nullptr, nullptr},
        {"a TIN with N/A", false, {{"TINType", "N/A"}}, "TINType", tinWithNA, kTinCaption},
        {"seven-digit SSN",
         false,
         {{"TIN", "1234567"}},
         "TIN",
         "The Taxpayer ID of an SSN must be nine digits; \"1234567\" is not.",
         kTinCaption},
        {"two-digit EIN",
         false,
         {{"TINType", "EIN"}, {"TIN", "12"}},
         "TIN",
         "The Taxpayer ID of an EIN must be nine digits; \"12\" is not.",
         kTinCaption},
        {"letters in an EIN",
         false,
         {{"TINType", "EIN"}, {"TIN", "12345678A"}},
         "TIN",
         "The Taxpayer ID of an EIN must be nine digits; \"12345678A\" is not.",
         kTinCaption},
        {"nine-digit EIN",
         false,
         {{"TINType", "EIN"}, {"TIN", "987654321"}},
         nullptr,
         nullptr,
         nullptr},
        {"the TIN comes before the name",
         false,
         {{"TIN", ""}, {"Name1", ""}},
         "TIN",
         noTin,
         kTinCaption},
        {"name of blanks only",
         false,
         {{"Name1", " "}},
         "Name1",
         "Field \"Name Line 1\" requires input",
         ""},
        {"the name comes before the street",
         false,
         {{"Name1", ""}, {"Street", ""}},
         "Name1",
         "Field \"Name Line 1\" requires input",
         ""},
        {"the street comes before the state",
         false,
         {{"Street", ""}, {"State", ""}},
         "Street",
         "Field \"Street Address\" requires input",
         ""},
        {"domestic without state",
         false,
         {{"State", ""}},
         "State",
         "Field \"State\" requires input",
         ""},
        {"foreign without state",
         false,
         {{"Foreign", true}, {"State", ""}, {"Street3", "TORONTO ON M5V CANADA"}},
         nullptr,
         nullptr,
         nullptr},
        {"foreign still needs the name",
         false,
         {{"Foreign", true}, {"State", ""}, {"Name1", ""}},
         "Name1",
         "Field \"Name Line 1\" requires input",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.values);
        // The second argument is the client's correction setting, not a field of the row. An empty
        // optional means the save may go on; otherwise the result holds the first refusal's field,
        // message and caption.
        const RuleResult refusal = rules.check(*returns, c.clientFilesCorrections);
        // The assertion aborts the test when the presence of a refusal is not as expected, so
        // refusal-> is reached only when a refusal exists.
        ASSERT_EQ(c.field != nullptr, refusal.has_value());
        if (refusal) {
            EXPECT_EQ(QLatin1String(c.field), refusal->field);
            EXPECT_EQ(QLatin1String(c.message), refusal->message);
            EXPECT_EQ(QLatin1String(c.caption), refusal->caption);
        }
        EXPECT_EQ(TableState::Insert, returns->state()) << "the return stays as it was typed";
    }
}

TEST_F(ReturnRulesTest, NewReturnStartsWithItsDefaults)
{
    // The aggregate's order is city, state, ZIP, extension, foreign line, then TIN type.
    const TLastAddress saved{"CHAMPAIGN", "IL", "61820", "1234", "TORONTO ON M5V CANADA", "EIN"};
    TLastAddress blankType = saved;
    blankType.tinType = QStringLiteral("   ");
    TLastAddress notAvailable = saved;
    notAvailable.tinType = QStringLiteral("N/A");
    // Five empty strings: what addressOfRow gives when no address was copied.
    const QStringList none{"", "", "", "", ""};
    struct Case
    {
        const char* name;
        TLastAddress last;
        bool repeat;
        QStringList address; // as addressOf() orders it
        const char* tinType;
    };
    // The TIN type is carried whether or not the address is repeated, but a TIN type of blanks
    // falls back to SSN, as does an empty TLastAddress for the client's first return. N/A is
    // carried as it is.
    const Case cases[] = {
        {"first return of the client", TLastAddress{}, true, none, "SSN"},
        {"the last address repeated", saved, true, addressOf(saved), "EIN"},
        {"the address not repeated, the TIN type still is", saved, false, none, "EIN"},
        {"a last TIN type of blanks", blankType, false, none, "SSN"},
        {"a last TIN type of N/A", notAvailable, false, none, "N/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        returns->cancel();
        returns->insert();
        // The arguments are the client id, the last saved address, and whether that address is
        // copied into the new row.
        rules.insertDefaults(*returns, clientId, c.last, c.repeat);

        EXPECT_EQ(clientId, field("Id").asString());
        EXPECT_EQ(c.address, addressOfRow());
        EXPECT_EQ(QLatin1String(c.tinType), field("TINType").asString());
        EXPECT_EQ(QString(), field("BulkTinResult").asString());
        const qint64 id = field("BulkTinId").asInteger();
        // Every drawn id must fall in 1 to 9999999, whatever the address.
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 9999999);
        // Of these flags only Summary and Mag start true. Each must be stored, not left null.
        const std::pair<const char*, bool> flags[] = {
            {"CorrectedG", false}, {"CorrectedC", false}, {"Void", false},   {"Printed", false},
            {"Summary", true},     {"Mag", true},         {"Foreign", false}};
        for (const auto& [name, value] : flags) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(field(name).isNull());
            EXPECT_EQ(value, field(name).asBool());
        }
        // Stored as false and 0, not left empty, so that sums and filters count them.
        for (const TFormField& own : misc.fields) {
            SCOPED_TRACE(own.field.toStdString());
            const Field& value = returns->fieldByName(own.field);
            if (own.kind == TFormField::Kind::Check) {
                EXPECT_FALSE(value.isNull());
                EXPECT_FALSE(value.asBool());
            } else if (own.kind == TFormField::Kind::Amount) {
                EXPECT_FALSE(value.isNull());
                EXPECT_EQ(Money(), value.asMoney());
            }
        }
    }
    // Discards the last case's unposted row.
    returns->cancel();
}

TEST_F(ReturnRulesTest, NewReturnIdIsFreeInTheTable)
{
    // With ids 1 to 100,000 on file, a draw that ignored the table would land among them once
    // in a hundred; two thousand draws never would by chance.
    constexpr qint64 onFile = 100000;
    // The 100000 rows are committed before any draw, so the draws see them as on file.
    db.startTransaction();
    fileReturnsWithIds(onFile);
    db.commit();

    constexpr int draws = 2000;
    QSet<qint64> drawn;
    for (int i = 0; i < draws; ++i) {
        returns->insert();
        rules.insertDefaults(*returns, clientId, TLastAddress{}, false);
        const qint64 id = field("BulkTinId").asInteger();
        // Every id from 1 to 100000 is taken, so a draw that consulted the table must land above
        // 100000.
        ASSERT_GT(id, onFile) << "draw " << i;
        ASSERT_LE(id, 9999999) << "draw " << i;
        drawn.insert(id);
        returns->post(); // the next draws avoid it too
    }
    // 2000 distinct values: no draw repeated an id that an earlier iteration had posted.
    EXPECT_EQ(draws, drawn.size());
}

// A run that adds many returns in one transaction reads the ids on file once: its draws still
// avoid them, and avoid one another when the generator repeats itself.
TEST_F(ReturnRulesTest, ARunsNewReturnIdsAreFreeInTheTable)
{
    constexpr qint64 onFile = 100000;
    db.startTransaction();
    fileReturnsWithIds(onFile);
    QSet<qint64> drawn;
    {
        // The batch is built on the table inside the open transaction and lives for this scope
        // only, which ends before the commit.
        const TBulkTinIdBatch run(*returns);
        constexpr int draws = 1000;
        // The second half replays the first half's numbers.
        for (int i = 0; i < 2 * draws; ++i) {
            // Reseeding at i = 0 and i = 1000 makes draws 1000 to 1999 replay the generator's
            // first 1000 numbers. Only the batch's own record of what it handed out can keep them
            // apart.
            if (i % draws == 0)
                ProcessRandom().seed(2010);
            returns->insert();
            rules.insertDefaults(*returns, clientId, TLastAddress{}, false);
            const qint64 id = field("BulkTinId").asInteger();
            ASSERT_GT(id, onFile) << "draw " << i;
            ASSERT_LE(id, 9999999) << "draw " << i;
            drawn.insert(id);
            returns->post();
        }
        // 2000 distinct ids means every replayed number was drawn again to a free id.
        EXPECT_EQ(2 * draws, drawn.size());
    }
    db.commit();
    // Reseeded from the clock so that later tests do not inherit the fixed seed.
    ProcessRandom().seed(quint32(QDateTime::currentMSecsSinceEpoch()));
}

// A run's draws at both ends of the range: an end free in the table is given, one on file is
// drawn again.
TEST_F(ReturnRulesTest, ARunsDrawsReachBothEndsOfTheRange)
{
    struct Case
    {
        const char* name;
        quint32 seed; // its first draw is the end
        qint64 end;
    };
    const Case cases[] = {{"lowest", 8652190, 1}, {"highest", 9644533, 9999999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checks the case itself: the seed's first bounded(9999999), plus one, must equal the end,
        // so the draw below hits that end on its first try.
        ASSERT_EQ(c.end, qint64(QRandomGenerator(c.seed).bounded(9999999)) + 1);
        // In the free pass the end must be given as drawn. In the on-file pass it must be redrawn
        // to another id in range.
        for (const bool onFile : {false, true}) {
            SCOPED_TRACE(onFile ? "on file" : "free");
            // Each pass runs in a transaction that is rolled back at its end, so the row filed for
            // the on-file pass is gone before the next pass or case.
            db.startTransaction();
            if (onFile) {
                returns->insert();
                field("Id").setAsString(clientId);
                field("BulkTinId").setAsInteger(c.end);
                returns->post();
            }
            {
                const TBulkTinIdBatch run(*returns);
                // Seeding just before insertDefaults makes insertDefaults' first draw the end.
                ProcessRandom().seed(c.seed);
                returns->insert();
                rules.insertDefaults(*returns, clientId, TLastAddress{}, false);
                const qint64 id = field("BulkTinId").asInteger();
                // The id equals the end exactly when the end is free.
                EXPECT_EQ(!onFile, id == c.end) << id;
                EXPECT_GE(id, 1);
                EXPECT_LE(id, 9999999);
                returns->cancel();
            }
            db.rollback();
        }
    }
    ProcessRandom().seed(quint32(QDateTime::currentMSecsSinceEpoch()));
}

// The ids a run has taken: each once, both ends of the range, nothing outside it, and the same
// memory from the first id to the last, however many returns the table holds.
TEST(BulkTinIdSet, TakesEachIdOnceWithinTheRange)
{
    TBulkTinIdSet set;
    const qsizetype bytes = set.bytes();
    // 10,000,000 bits, one for each id from 0 to 9999999, fill 1,250,000 bytes. The extra 8 bytes
    // allow one 64-bit word of rounding.
    EXPECT_LE(bytes, 1250000 + 8) << "one bit an id";
    struct Case
    {
        const char* name;
        qint64 id;
        bool inRange;
    };
    // 63 and 64 lie on either side of a 64-bit word boundary, so an error in the word or bit index
    // shows there. 0, -5 and 10000000 are outside the range.
    const Case cases[] = {
        {"lowest", 1, true},
        {"highest", 9999999, true},
        {"a word's last bit", 63, true},
        {"the next word's", 64, true},
        {"none", 0, false},
        {"below", -5, false},
        {"past the highest", 10000000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(set.taken(c.id));
        // take reports true both for a newly taken id and for an id out of range. So the second
        // take returns false only for an id in range.
        EXPECT_TRUE(set.take(c.id));
        EXPECT_EQ(c.inRange, set.taken(c.id));
        EXPECT_EQ(!c.inRange, set.take(c.id)) << "an id is taken once";
    }
    // The neighbours of the ids taken stay free, which shows that each take sets a single bit.
    for (const qint64 neighbour : {qint64(2), qint64(62), qint64(65), qint64(9999998)})
        EXPECT_FALSE(set.taken(neighbour)) << neighbour;

    // Takes every id in the range. The size must not change, so the set is allocated in full from
    // the start.
    for (qint64 id = 1; id <= TBulkTinIdSet::Highest; ++id)
        set.take(id);
    EXPECT_TRUE(set.taken(5000000));
    EXPECT_FALSE(set.take(5000000));
    EXPECT_EQ(bytes, set.bytes());
}

TEST_F(ReturnRulesTest, LastAddressFollowsTheSavedReturn)
{
    const TLastAddress before{"CHAMPAIGN", "IL", "61820", "1234", "LONDON W1", "EIN"};
    struct Case
    {
        const char* name;
        Values values;
        QStringList address; // as addressOf() orders it
        const char* tinType;
    };
    // A domestic return replaces the city, state, ZIP and extension but keeps the previous foreign
    // line. A foreign one replaces only the foreign line: its City of X is not carried. The TIN
    // type follows the saved row: SSN from start's recipient, or N/A.
    const Case cases[] = {
        {"domestic return",
         {{"City", "URBANA"}, {"State", "OH"}, {"Zip", "43078"}, {"ZipExt", ""}},
         {"URBANA", "OH", "43078", "", "LONDON W1"},
         "SSN"},
        {"foreign return: the domestic city line stays",
         {{"Foreign", true},
          {"Street3", "TORONTO ON M5V CANADA"},
          {"City", "X"},
          {"State", ""},
          {"TINType", "N/A"},
          {"TIN", ""}},
         {"CHAMPAIGN", "IL", "61820", "1234", "TORONTO ON M5V CANADA"},
         "N/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.values);
        // Posted first, so lastAddressAfter reads a saved return, as it does after a save.
        returns->post();
        const TLastAddress after = TReturnRules::lastAddressAfter(*returns, before);
        EXPECT_EQ(c.address, addressOf(after));
        EXPECT_EQ(QLatin1String(c.tinType), after.tinType);
    }
}

TEST_F(ReturnRulesTest, StampNamesWhoSavedAndWhen)
{
    const QDateTime created(QDate(2011, 1, 3), QTime(8, 0));
    const QDateTime now(QDate(2011, 1, 14), QTime(9, 30, 15));
    struct Case
    {
        const char* name;
        bool onFile; // false: a new return
        const char* user;
        const char* creator;
        QDateTime createDate;
        const char* updater;
    };
    // A user name longer than 15 characters is cut to its first 15 characters for both creator and
    // updater. An edited return keeps its CreateUser and CreateDate and takes only the new
    // UpdateUser and UpdateDate.
    const Case cases[] = {
        {"new return", false, "JSMITH", "JSMITH", now, "JSMITH"},
        {"edited return keeps its creation", true, "MJONES", "JSMITH", created, "MJONES"},
        {"new return, user cut to 15", false, "ADMINISTRATOR-OF-ACCOUNTS", "ADMINISTRATOR-O", now,
         "ADMINISTRATOR-O"},
        {"edited return, user cut to 15", true, "ADMINISTRATOR-OF-ACCOUNTS", "JSMITH", created,
         "ADMINISTRATOR-O"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({});
        // The row is filed with a creator stamp and then put in edit, so stamp sees a return on
        // file rather than one in insert.
        if (c.onFile) {
            set({{"CreateUser", "JSMITH"},
                 {"CreateDate", created},
                 {"UpdateUser", "JSMITH"},
                 {"UpdateDate", created}});
            returns->post();
            returns->edit();
        }
        TReturnRules::stamp(*returns, QLatin1String(c.user), now);
        EXPECT_EQ(QLatin1String(c.creator), field("CreateUser").asString());
        EXPECT_EQ(c.createDate, field("CreateDate").asDateTime());
        EXPECT_EQ(QLatin1String(c.updater), field("UpdateUser").asString());
        EXPECT_EQ(now, field("UpdateDate").asDateTime());
    }
    returns->cancel();
}

TEST_F(ReturnRulesTest, NormaliseGivesTheDeliveryPointTwoDigits)
{
    struct Case
    {
        const char* name;
        const char* typed;
        const char* stored;
    };
    // A single digit, even after a leading blank, is padded with a zero to two digits. An empty
    // value and a value of blanks only are stored as typed.
    const Case cases[] = {
        {"one digit", "7", "07"},    {"one digit after a blank", " 7", "07"},
        {"two digits", "12", "12"},  {"blank", "", ""},
        {"blanks only", "  ", "  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({{"DeliveryPoint", c.typed}});
        // Changes the row in place while it is still in insert.
        TReturnRules::normalise(*returns);
        EXPECT_EQ(QLatin1String(c.stored), field("DeliveryPoint").asString());
    }
    returns->cancel();
}

} // namespace
