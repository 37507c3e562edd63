#pragma once

#include <QTimer>
#include <QWidget>

// The clip of the progress windows: a sheet carried from one folder to the other, played once or
// in a loop while a long run goes.
class TFileCopyClip : public QWidget
{
public:
    // lastFrame: the frame at which the sheet lands; one loop shows frames 0 to lastFrame.
    explicit TFileCopyClip(int lastFrame, QWidget* parent = nullptr);

    void play(bool repeat);
    void stop() { m_timer.stop(); }
    bool running() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void advance();

    QTimer m_timer;
    int m_lastFrame;
    int m_frame = 0;
    bool m_repeat = true;
};
