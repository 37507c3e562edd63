#pragma once

#include <QBrush>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>

#include <memory>

// One drawing call as it reached the paint engine, with the painter's transform applied so
// that every geometry is in device pixels.
struct PaintOp
{
    enum class Kind { Path, Polygon, Polyline, Line, Rect, Ellipse, Text, Image };
    Kind kind = Kind::Path;
    QPainterPath shape; // device pixels; for text, empty
    QPen pen;
    QBrush brush;
    qreal penWidth = 0; // device pixels (0 for a cosmetic one-pixel pen)
    QString text;
    QPointF origin;  // text: the left end of the baseline
    qreal em = 0;    // text: character height in device pixels
    qreal angle = 0; // text: direction of the baseline in degrees, clockwise on screen
    QString family;

    QRectF bounds() const { return shape.boundingRect(); }
};

// A paint device that keeps every call instead of drawing, for checking where a player puts
// its lines and texts.
class RecordingPaintDevice : public QPaintDevice
{
public:
    explicit RecordingPaintDevice(QSize size);
    ~RecordingPaintDevice() override;

    QPaintEngine* paintEngine() const override;
    const QList<PaintOp>& ops() const;
    QList<PaintOp> ops(PaintOp::Kind kind) const;
    QStringList texts() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    std::unique_ptr<QPaintEngine> m_engine;
};
