#pragma once

#include "EmfTypes.h"

#include <QPointF>
#include <QSizeF>
#include <QTransform>

// The coordinate state of a device context: mapping mode, window and viewport, world
// transform. It turns the logical units of a record into pixels of the metafile's reference
// device, as a device context would. Writer and player share it so that the bounds one writes
// are where the other draws.
class EmfMapping
{
public:
    // pixelsPerMm: resolution of the reference device (the header's device size over its
    // millimetres), which gives the metric and English mapping modes their scale.
    explicit EmfMapping(const QSizeF& pixelsPerMm = QSizeF(1, 1));

    void setMapMode(quint32 mode);
    quint32 mapMode() const { return m_mapMode; }
    void setWindowOrg(const QPointF& origin) { m_windowOrg = origin; }
    void setViewportOrg(const QPointF& origin) { m_viewportOrg = origin; }
    // Extents count only in the isotropic and anisotropic modes, as in a device context.
    void setWindowExt(const QSizeF& extent);
    void setViewportExt(const QSizeF& extent);
    void scaleWindowExt(const EmfScaleParams& scale);
    void scaleViewportExt(const EmfScaleParams& scale);
    void setWorldTransform(const QTransform& xform) { m_world = xform; }
    void modifyWorldTransform(const QTransform& xform, quint32 mode);

    const QTransform& world() const { return m_world; }
    // World space to device pixels.
    QTransform page() const;
    // Logical units to device pixels: the world transform, then the page.
    QTransform toDevice() const { return m_world * page(); }
    // The size of one logical unit in .01 mm along each axis, for the text records' scales.
    QSizeF hundredthsMmPerUnit() const;

private:
    QSizeF fixedScale() const;

    QSizeF m_pixelsPerMm;
    quint32 m_mapMode = quint32(EmfMapMode::Text);
    QPointF m_windowOrg;
    QPointF m_viewportOrg;
    QSizeF m_windowExt{1, 1};
    QSizeF m_viewportExt{1, 1};
    QTransform m_world;
};
