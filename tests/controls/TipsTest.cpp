/*
 * Tests the tip-of-the-day component: its built-in tip list, its ShowAtStart and LastTip settings
 * under a registry key, and the tip window it opens. The fixture configures the tips for this
 * program and holds a Registry on the same key, so tests can seed and inspect those settings. run
 * installs a dialog hook that catches the TTipForm, records the tip shown first and lets the test
 * drive the form. It then clicks Close, so execute completes without a person.
 */
#include "controls/Tips.h"
#include "common/DialogRunner.h"
#include "controls/TipWindow.h"
#include "platform/Registry.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>

namespace {

const QString key = QStringLiteral("QUILLARY\\Tips");

class TipsTest : public QyTest
{
protected:
    TipsTest() { SetupQuillaryTips(tips); }

    // Runs the tips window, letting drive act on it; returns what the window showed first.
    QString run(std::function<void(TTipForm&)> drive = {})
    {
        QString first;
        ScopedDialogHook hook(QStringLiteral("TTipForm"), [&](QDialog& d) {
            auto& form = static_cast<TTipForm&>(d);
            // This is read before drive runs, so it is the tip the form opened on.
            first = form.tipLabel()->text();
            if (drive)
                drive(form);
            form.closeButton()->click();
            return int(QDialog::Accepted);
        });
        EXPECT_TRUE(tips.execute());
        return first;
    }

    // Opens the same key the configured tips use, so the tests see what the tips read and write.
    Registry registry{key};
    TTips tips;
};

TEST_F(TipsTest, FortyTwoDistinctTips)
{
    const QStringList all = QuillaryTips();
    ASSERT_EQ(42, all.size());
    // Building a set drops duplicates, so a size of 42 proves every tip is distinct.
    EXPECT_EQ(42, QSet<QString>(all.begin(), all.end()).size());
    for (const QString& tip : all) {
        EXPECT_FALSE(tip.trimmed().isEmpty());
        EXPECT_FALSE(tip.contains(QLatin1Char('\n'))) << tip;
    }
    EXPECT_EQ(QStringLiteral("Quillary's Tip of the Day"), tips.title());
    EXPECT_EQ(QStringLiteral("Tax Form Preparation for"), tips.header());
    EXPECT_EQ(key, tips.registryKey());
}

TEST_F(TipsTest, DefaultsOfAnUnsetInstance)
{
    TTips plain;
    // Without SetupQuillaryTips, a TTips keeps these generic values.
    EXPECT_EQ(QStringLiteral("ZORV\\Tips"), plain.registryKey());
    EXPECT_EQ(QStringLiteral("Tip of the Day"), plain.title());
    EXPECT_EQ(QStringLiteral("Header information area"), plain.header());
}

TEST_F(TipsTest, ReadSettings)
{
    struct Case
    {
        const char* name;
        int showAtStart; // -1: not stored
        int lastTip;     // -1: not stored
        bool show;
        int first;
    };
    // A stored LastTip n starts the next run at n + 1, so 41 gives 42 here, and 65535 wraps to 0.
    // With nothing stored, the window shows and starts at 0.
    const Case cases[] = {
        {"first start: shown, first tip", -1, -1, true, 0},
        {"switched off", 0, 5, false, 6},
        {"switched on", 1, 0, true, 1},
        {"after the last of 42", 1, 41, true, 42},
        {"16-bit wrap", 1, 65535, true, 0},
    };
    for (const Case& c : cases) {
        // Clears the key's values so each case starts from only what it writes.
        registry.eraseKey(QString());
        if (c.showAtStart >= 0)
            registry.writeBool(QString(), QStringLiteral("ShowAtStart"), c.showAtStart != 0);
        if (c.lastTip >= 0)
            registry.writeInteger(QString(), QStringLiteral("LastTip"), c.lastTip);
        EXPECT_EQ(c.show, tips.readSettings()) << c.name;
        EXPECT_EQ(c.first, tips.firstTip()) << c.name;
        // Reading must leave the key in place, even when the case wrote nothing.
        EXPECT_TRUE(registry.keyExists()) << c.name;
    }
}

TEST_F(TipsTest, RotatesFromRunToRun)
{
    // LastTip 41 makes the first tip 42, which the form wraps to tip 0 of 42; closing then stores
    // 0 as the last tip shown.
    registry.writeInteger(QString(), QStringLiteral("LastTip"), 41);
    ASSERT_TRUE(tips.readSettings());
    const QStringList all = QuillaryTips();
    EXPECT_EQ(all.at(0), run());
    EXPECT_EQ(0, registry.readInteger(QString(), QStringLiteral("LastTip"), -1));
    EXPECT_TRUE(registry.readBool(QString(), QStringLiteral("ShowAtStart"), false));

    tips.readSettings();
    // Next moves from tip 1 to tip 2, so the stored LastTip becomes 2, and the unchecked box
    // stores ShowAtStart false.
    EXPECT_EQ(all.at(1), run([&](TTipForm& form) {
                  form.nextButton()->click();
                  EXPECT_EQ(all.at(2), form.tipLabel()->text());
                  form.showAtStartBox()->setChecked(false);
              }));
    EXPECT_EQ(2, registry.readInteger(QString(), QStringLiteral("LastTip"), -1));
    EXPECT_FALSE(tips.readSettings());
    EXPECT_EQ(3, tips.firstTip());
}

TEST_F(TipsTest, WindowFromTheSettings)
{
    tips.setHeader(tips.header() + QStringLiteral(" 2010"));
    tips.setTipBackground(QColor(255, 255, 225));
    registry.writeBool(QString(), QStringLiteral("ShowAtStart"), false);
    run([](TTipForm& form) {
        EXPECT_EQ(QStringLiteral("Quillary's Tip of the Day"), form.windowTitle());
        EXPECT_EQ(QStringLiteral("Tax Form Preparation for 2010"), form.headerLabel()->text());
        EXPECT_TRUE(form.headerLabel()->font().bold());
        EXPECT_FALSE(form.showAtStartBox()->isChecked());
        EXPECT_EQ(QColor(255, 255, 225),
                  form.tipLabel()->parentWidget()->palette().color(QPalette::Window));
        EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(QSize(363, 234), form.size());
        EXPECT_TRUE(form.closeButton()->isDefault());
    });
}

TEST_F(TipsTest, NextTipWrapsAndFewTips)
{
    struct Case
    {
        const char* name;
        int count;
        int first;
        bool nextEnabled;
        const char* shown;
        const char* afterNext;
    };
    // The form takes the first index modulo the count, so 3 of 1 shows tip 0 and 3 of 2 shows tip
    // 1. Next is enabled only with two or more tips, and with none a fixed message shows.
    const Case cases[] = {
        {"no tips", 0, 7, false, "Sorry, there are no tips?", "Sorry, there are no tips?"},
        {"one tip", 1, 3, false, "tip 0", "tip 0"},
        {"two tips", 2, 3, true, "tip 1", "tip 0"},
        {"last of 42 wraps", 42, 41, true, "tip 41", "tip 0"},
    };
    for (const Case& c : cases) {
        QStringList list;
        for (int i = 0; i < c.count; ++i)
            list << QStringLiteral("tip %1").arg(i);
        TTipForm form;
        form.setTips(list, quint16(c.first));
        EXPECT_EQ(c.nextEnabled, form.nextButton()->isEnabled()) << c.name;
        EXPECT_EQ(QString::fromUtf8(c.shown), form.tipLabel()->text()) << c.name;
        // Next after the last tip wraps to tip 0.
        form.nextTip();
        EXPECT_EQ(QString::fromUtf8(c.afterNext), form.tipLabel()->text()) << c.name;
    }
}

} // namespace
