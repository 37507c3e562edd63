#include "Sound.h"

#include <QApplication>

namespace {
std::function<void(Sound::Kind)>& sink()
{
    static std::function<void(Sound::Kind)> s;
    return s;
}
} // namespace

namespace Sound {

void play(Kind kind)
{
    if (sink()) {
        sink()(kind);
        return;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

void setSink(std::function<void(Kind)> s)
{
    sink() = std::move(s);
}

} // namespace Sound
