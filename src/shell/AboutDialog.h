#pragma once

#include <QDialog>

class QLabel;

// The about window: the splash screen while the program starts, and the about box of the Help
// menu (product, version, copyright line and reporting year).
class TqyAbout : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Splash, AboutBox };
    explicit TqyAbout(Mode mode, QWidget* parent = nullptr);
    Mode mode() const { return m_mode; }

private:
    Mode m_mode;
};
