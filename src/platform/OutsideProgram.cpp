/*
 * Checks a path from the settings and starts it as a detached process, or hands it to a
 * replaceable starter. start() runs check() itself, so nothing that is not Ready is ever started.
 */
#include "OutsideProgram.h"

#include <QFileInfo>
#include <QProcess>

namespace OutsideProgram {

namespace {

Starter& starter()
{
    static Starter instance;
    return instance;
}

} // namespace

State check(const QString& path)
{
    // A path of only blanks counts as not set.
    if (path.trimmed().isEmpty())
        return State::NotSet;
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile())
        return State::Missing;
    if (!file.isExecutable())
        return State::NotExecutable;
    return State::Ready;
}

bool start(const QString& path, const QStringList& arguments)
{
    if (check(path) != State::Ready)
        return false;
    // The program goes by its absolute path, and QProcess gives it its own folder as working
    // folder.
    const QString program = QFileInfo(path).absoluteFilePath();
    if (starter())
        return starter()(program, arguments);
    return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
}

void setStarter(Starter replacement)
{
    starter() = std::move(replacement);
}

} // namespace OutsideProgram
