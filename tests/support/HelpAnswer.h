#pragma once

#include "support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QDialog>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A window's Help button is there and enabled, and a click answers as every Help of the
// program does: with the box of the help topic.
inline void ExpectHelpOpensTopic(QWidget& window, const char* buttonName, int topic)
{
    auto* help = window.findChild<QAbstractButton*>(QLatin1String(buttonName));
    ASSERT_NE(nullptr, help) << window.objectName().toStdString() << " has no " << buttonName;
    EXPECT_TRUE(help->isEnabled()) << window.objectName().toStdString();
    EXPECT_TRUE(help->text().contains(QLatin1String("Help"))) << window.objectName().toStdString();
    ScriptedPrompter prompts;
    prompts.expect(QStringLiteral("What's this?"),
                   QStringLiteral("The help file QYTFP10.CHM (topic %1) is not available on this "
                                  "workstation.")
                       .arg(topic),
                   {IDOK}, IDOK);
    help->click();
    EXPECT_TRUE(prompts.allAnswered()) << window.objectName().toStdString();
}

// A dialog made afresh, the name of its Help button and the topic that button opens.
struct HelpButtonCase
{
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
    const char* button;
    int topic;
};

// Each dialog of the table answers its Help button with its topic.
inline void ExpectEachHelpOpensItsTopic(const std::vector<HelpButtonCase>& cases)
{
    for (const HelpButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QDialog> dialog = c.make();
        ExpectHelpOpensTopic(*dialog, c.button, c.topic);
    }
}
