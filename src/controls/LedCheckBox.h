#pragma once

#include <QColor>
#include <QWidget>

// The LED colour for a check state (0 unchecked, 1 checked, 2 grey): the grey state lies
// halfway between the unlit and the lit colour (each part moved 50/99 of the way, rounded).
QColor LedColor(const QColor& lit, const QColor& unlit, int state);
// Where the LED sits in a control of the given size: x 1 to 14, 13 pixels high, centred.
QRect LedRect(const QSize& controlSize);

// A control that toggles on a click, on space and on its caption's accelerator, showing a
// pressed look while the mouse button or space is held.
class TTogglerBase : public QWidget
{
    Q_OBJECT
public:
    explicit TTogglerBase(QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    // "&" marks the accelerator character, as on buttons.
    void setCaption(const QString& caption);
    bool pressedLook() const { return m_pressed; }

    QSize sizeHint() const override { return {113, 17}; }

Q_SIGNALS:
    void clicked();

protected:
    virtual void toggle() {}
    void setPressedLook(bool pressed);

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_caption;
    int m_shortcutId = 0;
    bool m_pressed = false;
    bool m_mouseDown = false;
    bool m_spaceDown = false;
};

// A toggler with a check state; a change of state repaints and fires clicked().
class TCheckBoxBase : public TTogglerBase
{
    Q_OBJECT
public:
    explicit TCheckBoxBase(QWidget* parent = nullptr);

    int state() const { return m_state; }
    // 0 unchecked, 1 checked, 2 grey.
    void setState(int state);
    bool checked() const { return m_state == 1; }
    void setChecked(bool checked) { setState(checked ? 1 : 0); }

protected:
    void toggle() override { setChecked(!checked()); }

private:
    int m_state = 0;
};

enum class TLEDShape { Round, Square };

// The on/off settings of the preferences: a caption beside a lit or unlit LED.
class TLEDCheckBox : public TCheckBoxBase
{
    Q_OBJECT
public:
    explicit TLEDCheckBox(QWidget* parent = nullptr);

    TLEDShape shape() const { return m_shape; }
    void setShape(TLEDShape shape);
    QColor litColor() const { return m_lit; }
    void setLitColor(const QColor& color);
    QColor unlitColor() const { return m_unlit; }
    void setUnlitColor(const QColor& color);
    // When set, a disabled control draws its caption as an enabled one does.
    bool ignoreEnabled() const { return m_ignoreEnabled; }
    void setIgnoreEnabled(bool ignore);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TLEDShape m_shape = TLEDShape::Square;
    QColor m_lit{Qt::red};
    QColor m_unlit{128, 0, 0};
    bool m_ignoreEnabled = false;
};
