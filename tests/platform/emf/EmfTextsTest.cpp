/*
 * Checks the text listing built on a read document. emfTextItems gives each wide-text record with
 * the font and alignment in effect at that point, following selections and saved and restored
 * state. emfTokens gives the distinct texts that start with "~", upper-cased and in first-seen
 * order. Documents come from EmfWriter and are read back; a stored drawing from another program is
 * checked as well.
 */
#include "EmfTestSupport.h"

#include "platform/emf/EmfTexts.h"
#include "platform/emf/EmfWriter.h"

#include <QFile>

namespace {

TEST(EmfTextsTest, ListsWideTextsWithTheirFontAndAlignment)
{
    EmfWriter writer(EmfRectL{0, 0, 10000, 5000});
    const quint32 arial = writer.createFont(logFont("Arial", -300));
    const quint32 tax = writer.createFont(logFont("ZORVTaxFont", -250));
    writer.selectObject(arial);
    writer.setTextAlign(EmfAlign::Baseline);
    writer.textOut({100, 200}, "Payer's name");
    // Saving before the font and alignment change lets the restore bring back Arial and Baseline
    // for the third text, even though the tax font is deleted afterwards.
    writer.saveDC();
    writer.selectObject(tax);
    writer.setTextAlign(EmfAlign::Right | EmfAlign::Top);
    writer.textOut({900, 300}, "~C");
    writer.restoreDC();
    writer.deleteObject(tax);
    writer.textOut({100, 400}, "~r.1");

    const QList<EmfTextItem> items = emfTextItems(readOrFail(writer.finish()));
    ASSERT_EQ(3, items.size());
    EXPECT_EQ(QStringLiteral("Payer's name"), items[0].text);
    EXPECT_EQ(QPoint(100, 200), items[0].reference);
    EXPECT_EQ(QStringLiteral("Arial"), items[0].font.faceName);
    EXPECT_EQ(EmfAlign::Baseline, items[0].textAlign);
    EXPECT_EQ(QStringLiteral("ZORVTaxFont"), items[1].font.faceName);
    EXPECT_EQ(-250, items[1].font.height);
    EXPECT_EQ(EmfAlign::Right | EmfAlign::Top, items[1].textAlign);
    EXPECT_EQ(QStringLiteral("Arial"), items[2].font.faceName) << "restored with the state";
    EXPECT_EQ(EmfAlign::Baseline, items[2].textAlign);
    EXPECT_LT(items[1].recordIndex, items[2].recordIndex);
}

struct TokenCase
{
    const char* text;
    const char* token; // empty: not a token
};

const TokenCase kTokens[] = {
    {"~R.1", "~R.1"}, {"~f.6", "~F.6"},                // compared upper-cased
    {"~", "~"},       {"~ADFT", "~ADFT"}, {" ~X", ""}, // only a first character "~" makes a token
    {"Box 1~", ""},   {"", ""},
};

TEST(EmfTextsTest, TokenIsTheWholeTextUpperCasedWhenItStartsWithTilde)
{
    for (const TokenCase& c : kTokens) {
        SCOPED_TRACE(c.text);
        EmfTextItem item;
        item.text = QString::fromLatin1(c.text);
        EXPECT_EQ(QString::fromLatin1(c.token), item.token());
        // isToken must agree with a non-empty token.
        EXPECT_EQ(*c.token != 0, item.isToken());
    }
}

TEST(EmfTextsTest, TokensOnceEachInOrderFromWideTextsOnly)
{
    EmfWriter writer(EmfRectL{0, 0, 10000, 5000});
    writer.textOut({0, 0}, "~F.1");
    writer.textOut({0, 100}, "Copy B");
    writer.textOut({0, 200}, "~ansi");
    writer.textOut({0, 300}, "~r.1");
    writer.textOut({0, 400}, "~F.1");
    QByteArray bytes = writer.finish();
    // Make the third text an 8-bit text record: the token scheme reads wide texts only.
    const EmfDocument written = readOrFail(bytes);
    const QList<EmfRecord> texts = recordsOf(written, EmfType::ExtTextOutW);
    setU32(bytes, texts[2].offset, quint32(EmfType::ExtTextOutA));

    const EmfDocument doc = readOrFail(bytes);
    // "~ansi" drops out as an 8-bit record, the second "~F.1" is a duplicate, and "~r.1" comes
    // back upper-cased. The items also leave out the 8-bit record, so 4 of the 5 texts are listed.
    EXPECT_EQ((QStringList{"~F.1", "~R.1"}), emfTokens(doc));
    EXPECT_EQ(4, emfTextItems(doc).size());
}

TEST(EmfTextsTest, FindsTheTextOfTheLibreOfficeDrawing)
{
    QFile file(QStringLiteral(QY_EMF_TEST_DATA "/libreoffice-form.emf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const EmfDocument doc = readOrFail(file.readAll());
    const QList<EmfTextItem> items = emfTextItems(doc);
    ASSERT_EQ(1, items.size());
    EXPECT_EQ(QStringLiteral("~R.1"), items[0].text);
    EXPECT_EQ(QPoint(2200, 5649), items[0].reference);
    EXPECT_EQ(QStringLiteral("Arial"), items[0].font.faceName);
    EXPECT_EQ(-494, items[0].font.height);
    EXPECT_EQ(EmfAlign::Baseline, items[0].textAlign);
    EXPECT_EQ((QStringList{"~R.1"}), emfTokens(doc));
}

} // namespace
