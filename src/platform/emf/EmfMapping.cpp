/*
 * Holds a device context's coordinate state and composes it into one transform from logical units
 * to reference-device pixels. The fixed mapping modes take their scale from the
 * pixels-per-millimetre resolution, with y pointing up. The isotropic and anisotropic modes take
 * it from the viewport extent over the window extent. page() maps world space to device pixels,
 * toDevice() applies the world transform before it, and hundredthsMmPerUnit() reads the unit size
 * back out of that result.
 */
#include "EmfMapping.h"

#include <cmath>

// A resolution that is not positive on both axes becomes 1 pixel per millimetre, so fixedScale
// never scales by zero.
EmfMapping::EmfMapping(const QSizeF& pixelsPerMm)
    : m_pixelsPerMm(pixelsPerMm.width() > 0 && pixelsPerMm.height() > 0 ? pixelsPerMm
                                                                        : QSizeF(1, 1))
{
}

QSizeF EmfMapping::fixedScale() const
{
    // Millimetres per logical unit of the fixed modes; their y axis points up.
    double mm = 0;
    switch (EmfMapMode(m_mapMode)) {
    case EmfMapMode::LoMetric:
        mm = 0.1;
        break;
    case EmfMapMode::HiMetric:
        mm = 0.01;
        break;
    case EmfMapMode::LoEnglish:
        mm = 0.254;
        break;
    case EmfMapMode::HiEnglish:
        mm = 0.0254;
        break;
    case EmfMapMode::Twips:
        mm = 25.4 / 1440;
        break;
    default:
        return QSizeF(1, 1);
    }
    // Example: LoMetric at 4 px/mm gives (0.4, -0.4), so one unit is 0.4 pixels right and 0.4
    // pixels up.
    return QSizeF(mm * m_pixelsPerMm.width(), -mm * m_pixelsPerMm.height());
}

void EmfMapping::setMapMode(quint32 mode)
{
    if (mode < quint32(EmfMapMode::Text) || mode > quint32(EmfMapMode::Anisotropic))
        return;
    const bool scalable =
        mode == quint32(EmfMapMode::Isotropic) || mode == quint32(EmfMapMode::Anisotropic);
    const bool wasScalable = m_mapMode == quint32(EmfMapMode::Isotropic) ||
                             m_mapMode == quint32(EmfMapMode::Anisotropic);
    if (scalable && !wasScalable) {
        // Entering a scalable mode starts from the scale in force (isotropic from LoMetric),
        // so a file that sets only one extent still maps sensibly.
        if (mode == quint32(EmfMapMode::Isotropic))
            m_mapMode = quint32(EmfMapMode::LoMetric);
        // fixedScale reads m_mapMode, so here it sees LoMetric for isotropic and the previous mode
        // for anisotropic. A window extent of 1 with a viewport extent of that scale makes page()
        // reproduce the old scale.
        const QSizeF scale = fixedScale();
        m_windowExt = QSizeF(1, 1);
        m_viewportExt = scale;
    }
    m_mapMode = mode;
}

void EmfMapping::setWindowExt(const QSizeF& extent)
{
    if (m_mapMode == quint32(EmfMapMode::Isotropic) ||
        m_mapMode == quint32(EmfMapMode::Anisotropic))
        m_windowExt = extent;
}

void EmfMapping::setViewportExt(const QSizeF& extent)
{
    if (m_mapMode == quint32(EmfMapMode::Isotropic) ||
        m_mapMode == quint32(EmfMapMode::Anisotropic))
        m_viewportExt = extent;
}

namespace {
// A zero denominator yields 1, so the extent is left as it was rather than divided by zero.
double ratio(qint32 num, qint32 denom)
{
    return denom == 0 ? 1.0 : double(num) / denom;
}
} // namespace

void EmfMapping::scaleWindowExt(const EmfScaleParams& s)
{
    setWindowExt(QSizeF(m_windowExt.width() * ratio(s.xNum, s.xDenom),
                        m_windowExt.height() * ratio(s.yNum, s.yDenom)));
}

void EmfMapping::scaleViewportExt(const EmfScaleParams& s)
{
    setViewportExt(QSizeF(m_viewportExt.width() * ratio(s.xNum, s.xDenom),
                          m_viewportExt.height() * ratio(s.yNum, s.yDenom)));
}

void EmfMapping::modifyWorldTransform(const QTransform& xform, quint32 mode)
{
    switch (EmfXformMode(mode)) {
    case EmfXformMode::Identity:
        m_world.reset();
        break;
    case EmfXformMode::LeftMultiply:
        m_world = xform * m_world;
        break;
    case EmfXformMode::RightMultiply:
        m_world = m_world * xform;
        break;
    case EmfXformMode::Set:
        m_world = xform;
        break;
    }
}

QTransform EmfMapping::page() const
{
    double sx = 1, sy = 1;
    if (m_mapMode == quint32(EmfMapMode::Isotropic) ||
        m_mapMode == quint32(EmfMapMode::Anisotropic)) {
        // A near-zero window extent counts as 1, and so does a near-zero result. Isotropic keeps
        // each axis's sign but uses the smaller magnitude on both. Example: window (100,100) and
        // viewport (200,-50) give (2, -0.5), which becomes (0.5, -0.5).
        const auto safe = [](double v) { return qFuzzyIsNull(v) ? 1.0 : v; };
        sx = m_viewportExt.width() / safe(m_windowExt.width());
        sy = m_viewportExt.height() / safe(m_windowExt.height());
        if (qFuzzyIsNull(sx))
            sx = 1;
        if (qFuzzyIsNull(sy))
            sy = 1;
        if (m_mapMode == quint32(EmfMapMode::Isotropic)) {
            const double s = qMin(qAbs(sx), qAbs(sy));
            sx = sx < 0 ? -s : s;
            sy = sy < 0 ? -s : s;
        }
    } else {
        const QSizeF s = fixedScale();
        sx = s.width();
        sy = s.height();
    }
    return QTransform(sx, 0, 0, sy, m_viewportOrg.x() - m_windowOrg.x() * sx,
                      m_viewportOrg.y() - m_windowOrg.y() * sy);
}

QSizeF EmfMapping::hundredthsMmPerUnit() const
{
    const QTransform t = toDevice();
    // Each number is the length of a mapped unit axis, so rotation and shear do not change it.
    // Dividing by pixels per mm and multiplying by 100 gives hundredths of a millimetre.
    const double ux = std::hypot(t.m11(), t.m12());
    const double uy = std::hypot(t.m21(), t.m22());
    return QSizeF(100 * ux / m_pixelsPerMm.width(), 100 * uy / m_pixelsPerMm.height());
}
