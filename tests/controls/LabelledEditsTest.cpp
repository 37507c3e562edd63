/*
 * Tests TLblEdit and TLblComboBox, controls that carry a caption label. The caption label sits in
 * the control's window rather than inside the control. Each test builds a fresh Form, so no label
 * or setting carries over from one case to the next. The tests change the caption, colon, margin
 * and position through the control, then read the label back through labelComponent() and check
 * its text, name, parent, buddy, placement and enabled look. The later tests attach existing
 * QLabels with setLabelComponent, covering both the labels the control takes over and the ones it
 * refuses with an ELabelError.
 */
#include "controls/LabelledEdits.h"
#include "support/TestEnvironment.h"

#include <QTest>
#include <functional>
#include <memory>

namespace {

// A window with one labelled edit, as the preferences dialog lays them out.
struct Form
{
    // The edit is a child of window, so destroying window through the unique_ptr also destroys the
    // edit. That is why edit can stay a raw pointer.
    Form()
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        edit = new TLblEdit(window.get());
        edit->setObjectName(QStringLiteral("edName"));
        // The placement tests compute their expected label corners from this rectangle: x 150, y
        // 60, 120 wide and 21 high.
        edit->setGeometry(150, 60, 120, 21);
    }
    // Returns null until a caption is set or a label is attached.
    QLabel* label() const { return edit->labelComponent(); }

    std::unique_ptr<QWidget> window;
    TLblEdit* edit;
};

TEST(LblEdit, CaptionColonRules)
{
    // text is what setLabelText receives, caption is what the label then shows, and reads is what
    // labelText() returns afterwards.
    struct Case
    {
        const char* name;
        const char* text;
        bool colon;
        const char* caption;
        const char* reads;
    };
    // With the colon on, a trailing colon is neither doubled in the caption nor returned by
    // labelText(), so "Name:" reads back as "Name". With the colon off the text passes through
    // unchanged. An empty text gets no colon.
    const Case cases[] = {
        {"colon appended", "Name", true, "Name:", "Name"},
        {"colon not doubled", "Name:", true, "Name:", "Name"},
        {"colon off", "Name", false, "Name", "Name"},
        {"colon off keeps a typed colon", "Name:", false, "Name:", "Name:"},
        {"empty text gets no colon", "", true, "", ""},
    };
    // The colon flag is set before the text here; SwitchingTheColonReappliesTheCaption covers the
    // opposite order.
    for (const Case& c : cases) {
        Form form;
        form.edit->setLabelColon(c.colon);
        form.edit->setLabelText(QString::fromUtf8(c.text));
        ASSERT_NE(nullptr, form.label()) << c.name;
        EXPECT_EQ(QString::fromUtf8(c.caption), form.label()->text()) << c.name;
        EXPECT_EQ(QString::fromUtf8(c.reads), form.edit->labelText()) << c.name;
    }
}

TEST(LblEdit, SwitchingTheColonReappliesTheCaption)
{
    Form form;
    form.edit->setLabelText(QStringLiteral("Payer"));
    form.edit->setLabelColon(false);
    EXPECT_EQ(QStringLiteral("Payer"), form.label()->text());
    // Turning the colon on rewrites the caption that already exists from the stored text, not only
    // captions set later.
    form.edit->setLabelColon(true);
    EXPECT_EQ(QStringLiteral("Payer:"), form.label()->text());
}

TEST(LblEdit, CreatedLabelBelongsBesideTheControl)
{
    Form form;
    EXPECT_EQ(nullptr, form.label());
    form.edit->setLabelText(QStringLiteral("Name"));
    auto* label = qobject_cast<TEnhLabel*>(form.label());
    ASSERT_NE(nullptr, label);
    // The created label is named "el_" followed by the control's object name.
    EXPECT_EQ(QStringLiteral("el_edName"), label->objectName());
    EXPECT_EQ(form.window.get(), label->parentWidget());
    EXPECT_EQ(form.edit, label->buddy());

    // Renaming the control renames a label that still carries the derived name. Once the label has
    // been renamed by hand, further control renames leave it alone.
    form.edit->setObjectName(QStringLiteral("edPayer"));
    EXPECT_EQ(QStringLiteral("el_edPayer"), label->objectName());
    label->setObjectName(QStringLiteral("lbOwn"));
    form.edit->setObjectName(QStringLiteral("edOther"));
    EXPECT_EQ(QStringLiteral("lbOwn"), label->objectName());

    // Although the window is the label's parent, deleting the edit also destroys the label, which
    // the QPointer then shows as null.
    QPointer<QLabel> watch(label);
    delete form.edit;
    EXPECT_TRUE(watch.isNull());
}

TEST(LblEdit, LabelPlacement)
{
    struct Case
    {
        const char* name;
        TLabelPosition position;
        int margin;
        // Expected corner from the edit's rectangle (150, 60, 120 x 21) and the label's size.
        std::function<QPoint(QSize)> expected;
    };
    // Left with margin 8 puts the label's right edge at 150 - 8 = 142. Top puts its bottom edge at
    // 60 - 8 = 52. Bottom places it at y 60 + 21 + 2 = 83, and right places it at x 150 + 120 + 5
    // = 275. Left and right use y 63 whatever the label's height.
    const Case cases[] = {
        {"left", TLabelPosition::lpLeft, 8,
         [](QSize s) { return QPoint(150 - s.width() - 8, 63); }},
        {"top", TLabelPosition::lpTop, 8, [](QSize s) { return QPoint(150, 60 - s.height() - 8); }},
        {"bottom", TLabelPosition::lpBottom, 2, [](QSize) { return QPoint(150, 60 + 21 + 2); }},
        {"right", TLabelPosition::lpRight, 5, [](QSize) { return QPoint(150 + 120 + 5, 63); }},
        {"left, no margin", TLabelPosition::lpLeft, 0,
         [](QSize s) { return QPoint(150 - s.width(), 63); }},
    };
    for (const Case& c : cases) {
        Form form;
        // The text comes first so that the margin and position act on a label that already exists.
        form.edit->setLabelText(QStringLiteral("Recipient name"));
        form.edit->setLabelMargin(c.margin);
        form.edit->setLabelPos(c.position);
        // The expectation takes the label's real size, because the caption's width depends on the
        // font.
        EXPECT_EQ(c.expected(form.label()->size()), form.label()->pos()) << c.name;
    }
}

TEST(LblEdit, LabelFollowsTheControl)
{
    Form form;
    form.edit->setLabelText(QStringLiteral("Name"));
    form.window->show();
    ASSERT_TRUE(form.label()->isVisible());

    // The label follows a move using the default left position and margin 8: x = 200 - width - 8,
    // y = 103.
    form.edit->move(200, 100);
    EXPECT_EQ(QPoint(200 - form.label()->width() - 8, 103), form.label()->pos());
    form.edit->hide();
    EXPECT_FALSE(form.label()->isVisible());
    form.edit->show();
    EXPECT_TRUE(form.label()->isVisible());

    // A longer caption makes the label wider and moves it to keep the margin.
    const int before = form.label()->width();
    form.edit->setLabelText(QStringLiteral("Name of the recipient"));
    EXPECT_GT(form.label()->width(), before);
    // After the label is widened, its right edge stays at 200 - 8 = 192.
    EXPECT_EQ(200 - 8, form.label()->geometry().left() + form.label()->width());

    // lpCustom stops the label from following: a label moved by hand to 5,5 stays there when the
    // edit moves.
    form.edit->setLabelPos(TLabelPosition::lpCustom);
    form.label()->move(5, 5);
    form.edit->move(250, 150);
    EXPECT_EQ(QPoint(5, 5), form.label()->pos());
}

TEST(LblEdit, DisabledLookAndClicks)
{
    Form form;
    form.edit->setLabelText(QStringLiteral("Name"));
    auto* label = qobject_cast<TEnhLabel*>(form.label());
    auto* other = new QLineEdit(form.window.get());
    form.window->show();
    // The window must be active for the focus checks after the clicks to mean anything.
    QApplication::setActiveWindow(form.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.window.get()));
    const QColor enabledColor = label->palette().color(QPalette::WindowText);
    label->setDisabledColor(QColor(10, 20, 30));

    // Disabling the edit disables a TEnhLabel only in its look. The label stays enabled but paints
    // with the disabled colour, and a click on it leaves focus where it was.
    form.edit->setEnabled(false);
    EXPECT_TRUE(label->disabledLook());
    EXPECT_TRUE(label->isEnabled());
    EXPECT_EQ(QColor(10, 20, 30), label->palette().color(QPalette::WindowText));
    other->setFocus();
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(other->hasFocus());

    // Re-enabling restores the earlier WindowText colour, and a click then moves focus to the
    // buddy edit.
    form.edit->setEnabled(true);
    EXPECT_FALSE(label->disabledLook());
    EXPECT_EQ(enabledColor, label->palette().color(QPalette::WindowText));
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(form.edit->hasFocus());
}

TEST(LblEdit, AttachingALabelOfTheWindow)
{
    Form form;
    form.edit->setLabelText(QStringLiteral("Own"));
    QPointer<QLabel> own(form.label());
    auto* given = new QLabel(QStringLiteral("Account:"), form.window.get());
    given->move(3, 4);

    // Attaching a label from the same window deletes the label the edit created and switches to
    // lpCustom, so the given label keeps its position 3,4. The unnamed label is renamed el_edName
    // and the edit becomes its buddy. Its trailing colon is read as colon on, with the text
    // "Account".
    form.edit->setLabelComponent(given);
    EXPECT_TRUE(own.isNull());
    EXPECT_EQ(given, form.label());
    EXPECT_EQ(TLabelPosition::lpCustom, form.edit->labelPos());
    EXPECT_EQ(QStringLiteral("el_edName"), given->objectName());
    EXPECT_EQ(form.edit, given->buddy());
    EXPECT_TRUE(form.edit->labelColon());
    EXPECT_EQ(QStringLiteral("Account"), form.edit->labelText());
    EXPECT_EQ(QPoint(3, 4), given->pos());

    // A plain label takes the disabled state itself.
    form.edit->setEnabled(false);
    // A plain QLabel, unlike a TEnhLabel, is really disabled along with the control.
    EXPECT_FALSE(given->isEnabled());
    form.edit->setEnabled(true);
    EXPECT_TRUE(given->isEnabled());

    // A named label without a colon keeps its name and switches the colon off.
    auto* plain = new QLabel(QStringLiteral("Account"), form.window.get());
    plain->setObjectName(QStringLiteral("lbAccount"));
    // A label that already has a name keeps it, and a caption without a trailing colon turns the
    // colon off.
    form.edit->setLabelComponent(plain);
    EXPECT_EQ(QStringLiteral("lbAccount"), plain->objectName());
    EXPECT_FALSE(form.edit->labelColon());
    EXPECT_EQ(QStringLiteral("Account"), form.edit->labelText());
}

TEST(LblEdit, AttachRefusals)
{
    Form form;
    auto* second = new TLblEdit(form.window.get());
    second->setObjectName(QStringLiteral("edSecond"));
    second->setLabelText(QStringLiteral("Second"));
    // The label of another labelled edit is not taken over.
    form.edit->setLabelComponent(second->labelComponent());
    // The refusal is silent: nothing is thrown, this edit stays without a label, and the second
    // edit remains the buddy.
    EXPECT_EQ(nullptr, form.label());
    EXPECT_EQ(second, second->labelComponent()->buddy());

    QWidget otherWindow;
    auto* foreign = new QLabel(QStringLiteral("Elsewhere"), &otherWindow);
    // A label from another window is refused with an ELabelError whose message names the control,
    // and nothing is attached.
    try {
        form.edit->setLabelComponent(foreign);
        ADD_FAILURE() << "a label of another window was attached";
    } catch (const ELabelError& error) {
        EXPECT_EQ(QStringLiteral("Cannot attach label to edName. Label and control must be on "
                                 "the same form!"),
                  error.message());
    }
    EXPECT_EQ(nullptr, form.label());
}

TEST(LblEdit, PositionRefusedForALabelInAnotherParent)
{
    Form form;
    auto* panel = new QWidget(form.window.get());
    auto* label = new QLabel(QStringLiteral("Inside"), panel);
    // A label inside a child panel of the same window is accepted in lpCustom, but asking for a
    // computed position then throws and lpCustom stays.
    form.edit->setLabelComponent(label);
    try {
        form.edit->setLabelPos(TLabelPosition::lpTop);
        ADD_FAILURE() << "position changed";
    } catch (const ELabelError& error) {
        EXPECT_EQ(QStringLiteral("Cannot set label position. Label parent is different from "
                                 "edName parent."),
                  error.message());
    }
    EXPECT_EQ(TLabelPosition::lpCustom, form.edit->labelPos());
}

TEST(LblComboBox, BehavesAsTheEdit)
{
    QWidget window;
    auto* combo = new TLblComboBox(&window);
    combo->setObjectName(QStringLiteral("cbState"));
    combo->setGeometry(100, 40, 80, 22);
    combo->setLabelPos(TLabelPosition::lpTop);
    combo->setLabelText(QStringLiteral("State"));
    QLabel* label = combo->labelComponent();
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(QStringLiteral("el_cbState"), label->objectName());
    EXPECT_EQ(QStringLiteral("State:"), label->text());
    // With the top position and the default margin of 8, the label's bottom edge ends 8 pixels
    // above y 40.
    EXPECT_EQ(QPoint(100, 40 - label->height() - 8), label->pos());

    // The label of an edit is another class's: a combo box may take it over.
    auto* edit = new TLblEdit(&window);
    edit->setLabelText(QStringLiteral("Edit"));
    // Unlike one edit taking another edit's label, a combo box takes over an edit's label and
    // becomes its buddy.
    combo->setLabelComponent(edit->labelComponent());
    EXPECT_EQ(combo, combo->labelComponent()->buddy());
}

} // namespace
