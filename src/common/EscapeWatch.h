#pragma once

#include <QObject>

#include <functional>

// Notes an Escape key pressed anywhere in the program while a long command runs on the
// user-interface thread and lets pending events through now and then; the command asks
// whether to stop when it looks.
class TEscapeWatch : public QObject
{
public:
    TEscapeWatch();
    ~TEscapeWatch() override;

    // Lets pending events through; when Escape was pressed since the last look, asks confirm
    // (the watch stands aside meanwhile, so the box takes its own keys) and gives its answer.
    bool stopRequested(const std::function<bool()>& confirm);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_pressed = false;
};
