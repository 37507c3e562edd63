/*
 * Tests that runCommand catches each kind of error, shows the matching prompt and returns false,
 * and that it returns true when the command ends normally. ScriptedPrompter expects its prompts in
 * this order, so the EAbort case shows that an abort prompts nothing.
 */
#include "core/CommandGuard.h"
#include "core/Exceptions.h"
#include "core/UserError.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

namespace {

// A runtime_error subclass that only the translator added below recognises.
struct EngineLike : std::runtime_error
{
    EngineLike() : std::runtime_error("engine -7") {}
};

TEST(CommandGuard, EachErrorKindEndsTheCommand)
{
    ScriptedPrompter prompts;
    prompts.expect("Error", "Stop.", {IDOK}, IDOK)
        .expect("Import failed!", "Line 3 holds bad data", {IDOK}, IDOK)
        .expect("Error", "disk full", {IDOK}, IDOK)
        .expect("Error", "Record is locked by another user!", {IDOK}, IDOK);

    bool after = false;
    EXPECT_FALSE(runCommand([&] {
        // The prompt shows this text with a full stop added, and the command ends here, so the
        // next line never runs.
        ShowError("Stop");
        after = true;
    }));
    EXPECT_FALSE(after) << "nothing after ShowError runs";
    EXPECT_FALSE(runCommand([] { throw EAbort(); })) << "silent";
    EXPECT_FALSE(runCommand([] { throw EBadImportData(QStringLiteral("Line 3 holds bad data")); }));
    EXPECT_FALSE(runCommand([] { throw std::runtime_error("disk full"); }));

    // The translator shows its own prompt and returns true to mark the error as handled; it
    // returns false for errors of any other type.
    addErrorTranslator([](const std::exception& error) {
        if (!dynamic_cast<const EngineLike*>(&error))
            return false;
        Prompt prompt;
        prompt.caption = QStringLiteral("Error");
        prompt.text = QStringLiteral("Record is locked by another user!");
        prompt.buttons = {IDOK};
        prompter().show(prompt);
        return true;
    });
    EXPECT_FALSE(runCommand([] { throw EngineLike(); }));
    // Removed again so that later commands get only the default handling.
    clearErrorTranslators();
    EXPECT_TRUE(runCommand([] {}));
}

} // namespace
