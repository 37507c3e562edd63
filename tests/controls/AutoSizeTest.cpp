/*
 * Checks TAutoSize, which gives a window a designed client size when it is first shown and then
 * leaves sizing to the user; only one may exist per window. The cases start the dialog smaller,
 * larger, or under a layout, and every one must open at 572 by 139 whatever size it had before.
 */
#include "controls/AutoSize.h"
#include "support/TestEnvironment.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

TEST(AutoSize, OpensAtTheDesignedClientSize)
{
    struct Case
    {
        const char* name;
        QSize before;
        bool withLayout;
    };
    const Case cases[] = {
        {"created smaller", QSize(100, 50), false},
        {"created larger", QSize(900, 700), false},
        {"laid out by its contents", QSize(), true},
    };
    for (const Case& c : cases) {
        QDialog dialog;
        if (c.withLayout) {
            auto* layout = new QVBoxLayout(&dialog);
            layout->addWidget(new QLabel(QStringLiteral("Transmitter Control Code"), &dialog));
            layout->addWidget(new QPushButton(QStringLiteral("OK"), &dialog));
        } else {
            dialog.resize(c.before);
        }
        // clientSizeFromMarker(570, 137) is expected to give 572 by 139, two pixels more each way.
        auto* keeper = new TAutoSize(&dialog, TAutoSize::clientSizeFromMarker(570, 137));
        EXPECT_EQ(QSize(572, 139), keeper->designedClientSize()) << c.name;
        // The size is applied only on show, so applied() is still false here.
        EXPECT_FALSE(keeper->applied()) << c.name;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << c.name;
        EXPECT_EQ(QSize(572, 139), dialog.size()) << c.name;
        EXPECT_EQ(QSize(572, 139), dialog.rect().size()) << c.name;
        EXPECT_TRUE(keeper->applied()) << c.name;

        // Once shown, the window is the user's to size.
        dialog.hide();
        // After the first show, a resize to 600 by 200 must survive hiding and showing again.
        dialog.resize(600, 200);
        dialog.show();
        EXPECT_EQ(QSize(600, 200), dialog.size()) << c.name;
    }
}

TEST(AutoSize, OnePerWindow)
{
    QWidget window;
    // The first keeper is made with new and no pointer is kept; the second must throw EQyError
    // with the message below.
    new TAutoSize(&window, QSize(200, 100));
    try {
        TAutoSize second(&window, QSize(300, 100));
        ADD_FAILURE() << "a second keeper was made";
    } catch (const EQyError& error) {
        EXPECT_EQ(QStringLiteral("A TAutoSize component already exists"), error.message());
    }
}

} // namespace
