#pragma once

#include "core/Exceptions.h"

#include <QObject>
#include <QSize>

class QWidget;

// Gives a window exactly its designed client size the first time it is shown, whatever the
// frame and caption of the running desktop; afterwards it does nothing more.
class TAutoSize : public QObject
{
    Q_OBJECT
public:
    // One per window; a second one fails with "A TAutoSize component already exists".
    TAutoSize(QWidget* window, QSize designedClientSize);

    // The designed size as the 2 x 2 marker at the client's bottom-right corner records it.
    static QSize clientSizeFromMarker(int markerLeft, int markerTop)
    {
        return {markerLeft + 2, markerTop + 2};
    }

    QSize designedClientSize() const { return m_size; }
    bool applied() const { return m_applied; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QSize m_size;
    bool m_applied = false;
};
