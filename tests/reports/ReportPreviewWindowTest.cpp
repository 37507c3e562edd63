#include "reports/ReportPreviewWindow.h"
#include "common/DialogRunner.h"
#include "reports/ReportForm.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The preview runs as in the program, not answered by a hook.
class ReportPreviewWindowTest : public QyTest
{
protected:
    ReportPreviewWindowTest() : m_failing(setFallbackDialogHook({})) {}
    ~ReportPreviewWindowTest() override { setFallbackDialogHook(std::move(m_failing)); }

private:
    DialogHook m_failing;
};

// A report of three lines on one page.
void threeLines(TReport& report)
{
    report.title = QStringLiteral("Three Lines");
    auto at = std::make_shared<int>(0);
    report.data.first = [at] { *at = 0; };
    report.data.eof = [at] { return *at >= 3; };
    report.data.next = [at] { ++*at; };
    report.data.recordCount = [] { return 3; };
    TReportItem line;
    line.text = [at] { return QStringLiteral("Line %1").arg(*at + 1); };
    report.detail.items.push_back(line);
}

// Escape closes the preview wherever the focus is, as its Exit button does: in the page box it
// empties the box first, with a number typed there or without, and right after the preview
// comes up, whatever has the focus then.
TEST_F(ReportPreviewWindowTest, EscapeClosesThePreviewWhereverTheFocusIs)
{
    const struct
    {
        const char* name;
        const char* focus; // the control the user clicks first; none: as the preview came up
        const char* typed; // into the page box
    } cases[] = {
        {"the page box with a page typed", "edPage", "1"},
        {"the page box, empty", "edPage", ""},
        {"after a click on a button of the speed panel", "bFit", ""},
        {"as the preview came up", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReportForm form(QStringLiteral("rptThreeLines"));
        threeLines(form.Report);
        bool pressed = false;
        bool focused = false;
        QString typedText;
        QString afterEscape = QStringLiteral("not looked at");
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* preview = qobject_cast<TrptPreview*>(window);
                if (!preview || !preview->isVisible() || preview->Generating() ||
                    !preview->isActiveWindow())
                    continue;
                if (pressed) {
                    ADD_FAILURE() << "Escape left the preview open";
                    QTest::mouseClick(preview->bCancel, Qt::LeftButton);
                    return;
                }
                if (c.focus) {
                    auto* control = preview->findChild<QWidget*>(QLatin1String(c.focus));
                    QTest::mouseClick(control, Qt::LeftButton);
                    // The speed panel's buttons take no focus: it stays where it was.
                    focused = control->hasFocus() || control->focusPolicy() == Qt::NoFocus;
                } else {
                    focused = true;
                }
                QTest::keyClicks(static_cast<QWidget*>(nullptr), QLatin1String(c.typed));
                typedText = preview->edPage->text();
                pressed = true;
                QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
                afterEscape = preview->edPage->text();
            }
        });
        look.start();
        form.Preview(nullptr);
        look.stop();
        EXPECT_TRUE(pressed);
        EXPECT_TRUE(focused);
        if (c.focus && QLatin1String(c.focus) == QLatin1String("edPage")) {
            EXPECT_EQ(QLatin1String(c.typed), typedText);
            EXPECT_EQ(QString(), afterEscape) << "the page box is emptied first";
        }
    }
}

} // namespace
