#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>

// A push button whose face the subclass draws entirely; it is told whether the button is
// pressed in the current paint.
class TButtonBase : public QPushButton
{
    Q_OBJECT
public:
    explicit TButtonBase(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    virtual void drawButton(QPainter& painter, bool pressed) = 0;
};

// Where the shadow and the face go: released, the face sits at the top left with the shadow
// ShadowOffset down and right of it; pressed, the face takes the shadow's place (no shadow).
struct ShadowButtonLayout
{
    QRect shadow; // empty while pressed
    QRect face;
};
ShadowButtonLayout ShadowButtonGeometry(const QSize& size, int shadowOffset, bool pressed);

// The flat prior-tab and next-tab button with a drop shadow.
class TShadowButton : public TButtonBase
{
    Q_OBJECT
public:
    explicit TShadowButton(QWidget* parent = nullptr);

    QColor borderColor() const { return m_border; }
    void setBorderColor(const QColor& color);
    QColor faceColor() const { return m_face; }
    void setFaceColor(const QColor& color);
    QColor shadowColor() const { return m_shadow; }
    void setShadowColor(const QColor& color);
    int shadowOffset() const { return m_offset; }
    // A negative offset is stored as 0.
    void setShadowOffset(int offset);
    // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
    Qt::Alignment textAlignment() const { return m_alignment; }
    void setTextAlignment(Qt::Alignment alignment);
    QPixmap bitmap() const { return m_bitmap; }
    void setBitmap(const QPixmap& bitmap);

protected:
    void drawButton(QPainter& painter, bool pressed) override;

private:
    QColor m_border{Qt::black};
    QColor m_face{Qt::white};
    QColor m_shadow;
    int m_offset = 4;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    QPixmap m_bitmap;
};

enum class TabStep { Prior, Next };
// The prior-tab and next-tab button of the tabbed editors: an arrow on a shadowed face, never
// the dialog's default button. The window names it, gives its hint and connects it.
TShadowButton* NewTabStepButton(TabStep step, QWidget* parent);
