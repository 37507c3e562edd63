// What each type's form says of its entry window's boxes and of the state numbers and filer
// lines of its printed copies, held for every descriptor: a type listed below has the facts
// its form states; every type's facts name boxes it has, and the state numbers of a type not
// listed are printed nowhere.
#include "forms/DateFacts.h"
#include "forms/FormDescriptor.h"
#include "support/FormTypeParamName.h"

#include <QSet>
#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

namespace boxfacts {

// How many characters of state + "/" + payer state number a copy keeps: 0 the whole text;
// none where the copy prints no state number.
using Cut = std::optional<int>;

struct TypeFacts
{
    int formType;
    const char* openControl = nullptr; // the control focused when its window opens
    const char* payerHint = nullptr;   // the hint of the payer's box and memo
    std::optional<int> longMemoPoints; // the payer memo's size for five lines (0: 10 points)
    std::vector<std::pair<const char*, int>> calendars; // a date box, its year list's first year
    Cut token, paper, laser, fourUp, dot;               // the state numbers of each copy
    int imageFilerWidth = 0; // the characters of the images' filer lines (0: whole)
    QStringList alignment;   // the names filled with X on the alignment sample; empty: as usual
};

const QStringList kAddressAlignment{"Name1", "Name2", "Street"};

const TypeFacts kFacts[] = {
    {.formType = ftA,
     .openControl = "edTIN",
     .payerHint = "Click here to edit LENDER information|",
     .longMemoPoints = 8,
     .calendars = {{"edAcquired", 2009}},
     .alignment = kAddressAlignment},
    {.formType = ftB,
     .openControl = "coTINType",
     .payerHint = "Click here to edit PAYER information|",
     .longMemoPoints = 0,
     .calendars = {{"edSale", 2009}},
     .alignment = kAddressAlignment},
    {.formType = ftC,
     .openControl = "coTINType",
     .payerHint = "Click here to edit CREDITOR information|",
     .longMemoPoints = 9,
     .calendars = {{"edCanceled", 2009}},
     .alignment = kAddressAlignment},
    {.formType = ftCAP,
     .openControl = "edTIN",
     .payerHint = "Click here to edit CORPORATE information|",
     .longMemoPoints = 8,
     .calendars = {{"edBox1", 2009}},
     .alignment = kAddressAlignment},
    {.formType = ftDIV,
     .openControl = "edTIN",
     .payerHint = "Click here to edit PAYER information|",
     .longMemoPoints = 0,
     .alignment = kAddressAlignment},
    // The image's token keeps 15 characters; Copy A prints the number whole, smaller.
    {.formType = ftMISC, .token = 15, .paper = 0, .laser = 16, .dot = 13},
    {.formType = ftLTC, .calendars = {{"edCertified", 1998}}},
    {.formType = ftQ, .payerHint = "Click here to edit PAYER information|"},
    // The images and the 4-UP sheet print the number whole; Copy A and the raw forms cut it.
    {.formType = ftR,
     .payerHint = "Click here to edit PAYER information|",
     .longMemoPoints = 0,
     .token = 0,
     .paper = 15,
     .laser = 15,
     .fourUp = 0,
     .dot = 13},
    {.formType = ft1098,
     .payerHint = "Click here to edit LENDER information|",
     .calendars = {{"edFrom", 2010}, {"edTo", 2010}}},
    {.formType = ft1098C,
     .payerHint = "Click here to edit DONEE information|",
     .calendars = {{"edBox1", 2010}, {"edBox4b", 2010}}},
    {.formType = ft5498,
     .payerHint = "Click here to edit TRUSTEE information|",
     .calendars = {{"ed12a", 2009}}},
    {.formType = ftW2G,
     .payerHint = "Click here to edit PAYER information|",
     .calendars = {{"edBox4", 1992}},
     .laser = 14,
     .dot = 9,
     .imageFilerWidth = 35},
    {.formType = ftG, .payerHint = "Click here to edit PAYER information|"},
    {.formType = ftH, .payerHint = "Click here to edit ISSUER/PROVIDER information|"},
    {.formType = ftPATR, .payerHint = "Click here to edit PAYER information|"},
    {.formType = ftS, .payerHint = "Click here to edit FILER information|"},
    {.formType = ftSA, .payerHint = "Click here to edit PAYER information|"},
    {.formType = ft1098E, .payerHint = "Click here to edit LENDER information|"},
    {.formType = ft1098T, .payerHint = "Click here to edit FILER information|"},
    {.formType = ft5498ESA, .payerHint = "Click here to edit TRUSTEE/ISSUER information|"},
    {.formType = ft5498SA, .payerHint = "Click here to edit TRUSTEE information|"},
    {.formType = ft3921, .payerHint = "Click here to edit TRANSFEROR information|"},
    {.formType = ft3922, .payerHint = "Click here to edit CORPORATION information|"},
    {.formType = ftW2, .payerHint = "Click here to edit EMPLOYER information|"},
    {.formType = ftW2C, .payerHint = "Click here to edit EMPLOYER information|"},
};

const TypeFacts& factsOf(int formType)
{
    static const TypeFacts none{.formType = -1};
    const auto listed = std::find_if(std::begin(kFacts), std::end(kFacts),
                                     [&](const TypeFacts& f) { return f.formType == formType; });
    return listed == std::end(kFacts) ? none : *listed;
}

class EveryDescriptorBoxFacts : public ::testing::TestWithParam<int>
{
protected:
    const TFormDescriptor& d = *FormDescriptorOf(GetParam());
    const TypeFacts& facts = factsOf(GetParam());

    const TFormBox* box(const QString& name) const
    {
        for (const TFormBox& b : d.boxes)
            if (b.name == name)
                return &b;
        return nullptr;
    }
    const TBoxControl* control(const QString& name) const
    {
        for (const TFormBox& b : d.boxes)
            for (const TBoxControl& c : b.controls)
                if (c.name == name)
                    return &c;
        return nullptr;
    }
};

// The window opens with the focus in a box of its own, the one its form names.
TEST_P(EveryDescriptorBoxFacts, OpensWithTheFocusInTheBoxItsFormNames)
{
    if (!d.hasBoxes())
        GTEST_SKIP() << "no window";
    const QString opened =
        d.screen.openControl.isEmpty() ? d.screen.firstControl : d.screen.openControl;
    EXPECT_NE(nullptr, control(opened)) << opened.toStdString();
    EXPECT_NE(nullptr, control(d.screen.firstControl)) << "where the commands leave the focus";
    if (facts.openControl) {
        EXPECT_EQ(QString::fromLatin1(facts.openControl), opened);
    }
}

// The payer's box says whom a click on it edits, in the form's word.
TEST_P(EveryDescriptorBoxFacts, PayerBoxNamesWhomAClickEdits)
{
    const TFormBox* payer = box(QStringLiteral("pnPayerInformation"));
    if (!payer)
        GTEST_SKIP() << "no payer box";
    if (facts.payerHint) {
        EXPECT_EQ(QString::fromLatin1(facts.payerHint), payer->hint);
    } else if (!payer->hint.isEmpty()) {
        EXPECT_TRUE(payer->hint.startsWith("Click here to edit ") &&
                    payer->hint.endsWith(" information|"))
            << payer->hint.toStdString();
    }
    if (facts.longMemoPoints) {
        EXPECT_EQ(*facts.longMemoPoints, d.screen.payerMemoLongPoints);
    }
}

// A date box's calendar lists the years from the one its form names to at least the tax year;
// a listed type's other date boxes have the calendar's own year box.
TEST_P(EveryDescriptorBoxFacts, CalendarsListTheYearsTheFormNames)
{
    const int taxYear = TaxYearNumber();
    for (const TFormBox& b : d.boxes)
        for (const TBoxControl& c : b.controls) {
            if (c.kind != TBoxKind::Date)
                continue;
            SCOPED_TRACE(c.name.toStdString());
            const TFormField* own = d.field(c.field);
            ASSERT_NE(nullptr, own);
            const TDateFacts& date = own->date;
            const auto stated =
                std::find_if(facts.calendars.begin(), facts.calendars.end(),
                             [&](const auto& calendar) { return c.name == calendar.first; });
            if (stated != facts.calendars.end()) {
                ASSERT_TRUE(date.yearListFrom.has_value());
                EXPECT_EQ(stated->second, taxYear + *date.yearListFrom);
            } else if (facts.formType >= 0) {
                EXPECT_FALSE(date.yearListFrom.has_value());
            }
            if (date.yearListFrom && date.latest) {
                EXPECT_LE(*date.yearListFrom, 0) << "the list starts by the tax year";
                EXPECT_GE(date.latest->in(taxYear).year(), taxYear) << "and reaches it";
            }
        }
    for (const auto& [name, year] : facts.calendars)
        EXPECT_NE(nullptr, control(QLatin1String(name))) << name;
}

// Each copy keeps of state + "/" + payer state number what its form says, and a type whose
// form prints no state number has it on no copy.
TEST_P(EveryDescriptorBoxFacts, StateNumbersKeepWhatEachCopyAllows)
{
    const auto expectCuts = [](const char* copy, const std::vector<int>& cuts, const Cut& stated) {
        SCOPED_TRACE(copy);
        if (!stated) {
            EXPECT_TRUE(cuts.empty());
            return;
        }
        EXPECT_FALSE(cuts.empty());
        for (int cut : cuts)
            EXPECT_EQ(*stated, cut);
    };
    std::vector<int> tokens, paper;
    for (const TFormToken& t : d.tokens)
        if (t.kind == TFormToken::Kind::StateSlash && !t.value)
            tokens.push_back(t.cut);
    for (const TPrintItem& item : d.printItems)
        if (item.kind == TPrintItem::Kind::StateSlash && !item.value)
            paper.push_back(item.index);
    const auto raw = [](const std::vector<TRawItem>& items) {
        std::vector<int> cuts;
        for (const TRawItem& item : items)
            if (item.kind == TRawItem::Kind::StateSlash && !item.value)
                cuts.push_back(item.index);
        return cuts;
    };
    expectCuts("images", tokens, facts.token);
    expectCuts("Copy A", paper, facts.paper);
    expectCuts("laser", raw(d.raw.laser), facts.laser);
    expectCuts("4-UP", raw(d.raw.laserFourUp), facts.fourUp);
    expectCuts("dot matrix", raw(d.raw.dot), facts.dot);
}

// The images cut the filer's lines where the form's box is narrow.
TEST_P(EveryDescriptorBoxFacts, ImagesCutTheFilerLinesWhereTheFormSays)
{
    EXPECT_EQ(facts.imageFilerWidth, d.print.imageFilerWidth);
}

// The dot-matrix alignment sample fills the name and address lines its form lists.
TEST_P(EveryDescriptorBoxFacts, AlignmentSampleFillsTheLinesTheFormLists)
{
    if (!facts.alignment.isEmpty()) {
        EXPECT_EQ(facts.alignment, d.raw.alignmentNames);
    }
}

// The controls and boxes that a type's traits name are its own.
TEST_P(EveryDescriptorBoxFacts, TraitsNameItsOwnBoxes)
{
    const TFormTraits& t = d.traits;
    QStringList controls = t.homeOnExit;
    for (const TFocusCaption& caption : t.focusCaptions) {
        controls << caption.control;
        EXPECT_NE(nullptr, box(caption.box)) << caption.box.toStdString();
    }
    for (const TFocusSign& sign : t.focusSigns) {
        const TFormBox* signBox = box(sign.box);
        ASSERT_NE(nullptr, signBox) << sign.box.toStdString();
        EXPECT_TRUE(QRect(QPoint(0, 0), signBox->bounds.size()).contains(sign.bounds));
        for (const auto& [control, text] : sign.signs) {
            controls << control;
            EXPECT_FALSE(text.isEmpty());
        }
    }
    for (const TFocusNotice& notice : t.focusNotices) {
        controls << notice.control;
        if (!notice.whenControl.isEmpty())
            controls << notice.whenControl;
        EXPECT_FALSE(notice.text.isEmpty());
    }
    for (const QString& name : controls)
        EXPECT_NE(nullptr, control(name)) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(ReturnTypes, EveryDescriptorBoxFacts, ::testing::Range(0, ReturnTypeCount),
                         FormTypeParamName);

} // namespace boxfacts
