/*
 * Checks a queue of field-exit handlers tied to an owner object. Queued handlers run later from
 * the event loop in queue order, unless runPending runs them first. The fixture's leave helper
 * queues a lambda that appends its field to ran and can throw EAbort, so each test reads the order
 * of runs from ran. The tests expect runPending to stop at a handler that throws, handlers dropped
 * by discard never to run, and nothing to run once the owner is destroyed.
 */
#include "common/FieldExitQueue.h"
#include "core/Exceptions.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>

#include <memory>

namespace {

class FieldExits : public QyTest
{
protected:
    // Queues a handler that notes its field when it runs, and refuses when asked to.
    void leave(FieldExitQueue& exits, const QString& field, bool refuse = false)
    {
        // The lambda captures this, so ran must outlive every queued handler; each queue here
        // lives only inside a test body.
        exits.queue([this, field, refuse] {
            ran << field;
            if (refuse)
                throw EAbort();
        });
    }
    QStringList ran;
};

TEST_F(FieldExits, RunAMomentAfterTheFieldsWereLeftInTheirOrder)
{
    QObject owner;
    FieldExitQueue exits(&owner);
    leave(exits, "id");
    leave(exits, "name");
    EXPECT_EQ(QStringList(), ran) << "not inside the focus change";
    EXPECT_FALSE(exits.isEmpty());
    // Before this call ran stays empty although both handlers are queued; the event loop turn is
    // what runs them.
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList({"id", "name"}), ran);
    EXPECT_TRUE(exits.isEmpty());
}

TEST_F(FieldExits, ACommandRunsThemFirstAndEachRunsOnce)
{
    QObject owner;
    FieldExitQueue exits(&owner);
    leave(exits, "id");
    leave(exits, "name");
    // runPending runs id and name at once, so the later event loop turn must not run them again;
    // command then lands after them.
    exits.runPending();
    ran << "command";
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList({"id", "name", "command"}), ran);
}

TEST_F(FieldExits, ARefusalStopsTheCommandAndTheLaterOnesStillRun)
{
    QObject owner;
    FieldExitQueue exits(&owner);
    leave(exits, "id", true);
    leave(exits, "name");
    // The id handler throws, so runPending passes EAbort on before name runs, and name stays
    // queued for the event loop.
    EXPECT_THROW(exits.runPending(), EAbort);
    EXPECT_EQ(QStringList({"id"}), ran);
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList({"id", "name"}), ran) << "the refused one does not run again";
}

TEST_F(FieldExits, DiscardedOnesNeverRun)
{
    QObject owner;
    FieldExitQueue exits(&owner);
    leave(exits, "id");
    exits.discard();
    EXPECT_TRUE(exits.isEmpty());
    leave(exits, "name");
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList({"name"}), ran);
}

TEST_F(FieldExits, NoneRunsAfterItsOwnerHasGone)
{
    auto owner = std::make_unique<QObject>();
    FieldExitQueue exits(owner.get());
    leave(exits, "id");
    // Destroying the owner before the event loop turns must cancel the queued run, so ran stays
    // empty.
    owner.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList(), ran);
}

} // namespace
