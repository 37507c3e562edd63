#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

// The knob's face: a circle of diameter min(width - 3, height - 3), leaving room for the
// shadow 3 pixels down and right.
struct KnobFace
{
    QRect bounds;
    int radius = 0;
    QPoint centre;
};
KnobFace RotaryKnobFace(const QSize& size);

// The dial angle of the pointer offset (dx, dy) from the centre (y downwards), in degrees
// clockwise from straight down.
int KnobDialAngle(int dx, int dy);
// The position for a dial angle: the arc from 35 to 325 degrees spans Min to Max; the dead
// zone below the centre gives Min or Max.
int KnobPositionForAngle(int angle, int min, int max);
// The indicator dot's centre and radius for a position.
QPoint KnobIndicatorCentre(const KnobFace& face, int position, int min, int max);
int KnobIndicatorRadius(int faceRadius);

// A control that holds a position between Min and Max and sets it from the pointer. It takes
// the focus by tab so that a dialog's keyboard users reach it too: the arrow keys step it,
// Home and End take Min and Max.
class TRangeControl : public QWidget
{
    Q_OBJECT
public:
    explicit TRangeControl(QWidget* parent = nullptr);

    int min() const { return m_min; }
    void setMin(int min);
    int max() const { return m_max; }
    void setMax(int max);
    int position() const { return m_position; }
    void setPosition(int position);
    // A control (an edit or a label) whose text shows the position.
    QWidget* control() const { return m_control; }
    void setControl(QWidget* control);

Q_SIGNALS:
    void changed();

protected:
    // True when a press at the point grabs the control.
    virtual bool hitTest(const QPoint& point) const { return rect().contains(point); }
    virtual int positionAt(const QPoint& point) const = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void keepRange();
    void showPosition();

    int m_min = 0;
    int m_max = 10;
    int m_position = 5;
    QPointer<QWidget> m_control;
    bool m_captured = false;
};

// The delay knob of the print dialog: a shaded dial whose light swings a little with each
// repaint.
class TRotaryKnob : public TRangeControl
{
    Q_OBJECT
public:
    explicit TRotaryKnob(QWidget* parent = nullptr);

    QColor indicatorColor() const { return m_indicator; }
    void setIndicatorColor(const QColor& color);
    int lightPhase() const { return m_phase; }

    QSize sizeHint() const override { return {30, 30}; }

protected:
    bool hitTest(const QPoint& point) const override;
    int positionAt(const QPoint& point) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_indicator{Qt::red};
    int m_phase = 0;
    int m_phaseStep = 2;
};
