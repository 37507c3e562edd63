#pragma once

#include <QtGlobal>

class QFileDevice;

// Asks the system to start writing a range of an open file to disk now, without waiting, so
// that a large file synced at its end waits only for what was written last. A hint: where the
// system cannot, nothing happens, and the final sync still decides.
void StartWriteback(QFileDevice& file, qint64 offset, qint64 length);
