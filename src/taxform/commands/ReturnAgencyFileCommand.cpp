// The agency-file command of the entry windows: the frame of the IRS file and the wage files
// around the family's part.

#include "ReturnAgencyFileCommand.h"

#include "taxform/ReturnEntryWindow.h"

#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "datastore/DataModule.h"
#include "efile/AgencyFileRun.h"

#include <QScopeGuard>

void TReturnAgencyFileCommand::run(const std::function<TAgencyFileCommand(TQYDM& dm)>& family)
{
    // The run starts only from a window at rest, as the menu item is offered (a shortcut can
    // come while a return is being edited or another command runs).
    if (m_window.Busy() || !m_window.txForm().isActive() ||
        m_window.txForm().state() != TableState::Browse)
        return;
    TQYDM* dm = m_window.dataModule();
    if (!dm)
        throw EQyError(QStringLiteral("The data module is not open"));
    const TAgencyFileCommand command = family(*dm);
    TAgencyFileCommand framed = command;
    framed.chooseOptions = [this, &command](const ReportableCounts& counts) {
        if (command.chooseOptions(counts))
            return true;
        m_window.focusControl(m_window.Descriptor().screen.firstControl);
        return false;
    };
    ::RunAgencyFileCommand(
        *dm, ctx().CurrentClientId, m_window.txForm(), framed,
        [this](const std::function<void(const TMagFileEvents&)>& write) { runFrame(write); });
}

void TReturnAgencyFileCommand::runFrame(const std::function<void(const TMagFileEvents&)>& write)
{
    auto batch = m_window.begin(TTaxChild::Activity::RunningBatch);
    bool restored = false;
    const auto restore = [this, &restored, &batch] {
        if (std::exchange(restored, true))
            return;
        batch.restore();
        m_window.shell().hideMeter();
        if (m_window.txForm().state() == TableState::Edit ||
            m_window.txForm().state() == TableState::Insert)
            m_window.txForm().cancel();
        m_window.UpdateToolbar();
    };
    const auto frame = qScopeGuard([this, &restore] {
        try {
            restore();
        } catch (const std::exception&) {
            // The flag and the meter are back; the table keeps whatever state it has.
        }
        m_window.focusControl(m_window.Descriptor().screen.firstControl);
    });

    TMagFileEvents events;
    events.opened = [this](const QString&) { m_window.shell().startMeter(m_window.RecordCount()); };
    events.progress = [this](int done, int total) { m_window.shell().moveMeter(done, total); };
    events.closed = restore;
    write(events);
}
