#pragma once

#include <QString>

class QWidget;
class QAction;

// A hint has a short part, shown beside the control ("~" breaks the line), and a long part,
// shown in the main window's Messages pane: "short|long".
QString HintShortPart(const QString& hint);
QString HintLongPart(const QString& hint);
void SetHint(QWidget* widget, const QString& hint);
void SetHint(QAction* action, const QString& hint);
