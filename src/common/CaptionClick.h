#pragma once

class QWidget;

// A click on a caption (a label, a group's frame) focuses the control it names, while that
// control is enabled and shown; a label's accelerator names the same control.
void FocusOnCaptionClick(QWidget* caption, QWidget* control);
