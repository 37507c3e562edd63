#pragma once

#include <QString>

// The help file of both programs' help contexts is a Windows help file that is not installed
// here: its contents and its topics ("What's this?", F1) say so, naming the file (and the topic).
void ShowHelpContents(const QString& caption);
void ShowHelpTopic(int topic);
