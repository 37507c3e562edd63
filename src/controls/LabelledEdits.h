#pragma once

#include "core/Exceptions.h"

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

// Refusals of the labelled controls (label in another parent or on another window).
class ELabelError : public EQyError
{
public:
    using EQyError::EQyError;
};

enum class TLabelPosition { lpCustom, lpTop, lpLeft, lpBottom, lpRight };

// The caption shown for a label text: a colon is appended unless there is one already.
QString LabelCaption(const QString& text, bool colon);
// The top left corner of a label of the given size beside the control's rectangle (both in the
// parent's coordinates); lpCustom keeps the label where it is.
QPoint LabelPlacement(TLabelPosition position, const QRect& control, const QSize& label, int margin,
                      const QPoint& current);

// The label of the labelled controls: it can look disabled while staying readable.
class TEnhLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TEnhLabel(QWidget* parent = nullptr);

    QColor disabledColor() const { return m_disabledColor; }
    void setDisabledColor(const QColor& color);
    bool disabledLook() const { return m_disabledLook; }
    // The disabled look paints the caption in DisabledColor and ignores clicks.
    void setDisabledLook(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void applyColor();
    QColor m_disabledColor;
    bool m_disabledLook = false;
    QPalette m_enabledPalette;
    bool m_hadOwnPalette = false;
};

// The label handling shared by TLblEdit and TLblComboBox: creation, caption, placement,
// attaching a label of the window, and the label following the control's state.
class TLabelLink : public QObject
{
    Q_OBJECT
public:
    explicit TLabelLink(QWidget* control);
    ~TLabelLink() override;

    QString labelText() const;
    void setLabelText(const QString& text);
    TLabelPosition labelPos() const { return m_position; }
    void setLabelPos(TLabelPosition position);
    int labelMargin() const { return m_margin; }
    void setLabelMargin(int margin);
    bool labelColon() const { return m_colon; }
    void setLabelColon(bool colon);
    QLabel* labelComponent() const { return m_label; }
    void setLabelComponent(QLabel* label);

    void placeLabel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createLabel();
    void watch(QLabel* label);
    void releaseLabel();
    void followVisibility();
    void followEnabled();
    void controlRenamed(const QString& name);

    QWidget* m_control;
    QPointer<QLabel> m_label;
    bool m_ownLabel = false;
    TLabelPosition m_position = TLabelPosition::lpLeft;
    int m_margin = 8;
    bool m_colon = true;
    bool m_placing = false;
    bool m_shownOnce = false;
    QString m_controlName;
};

// An edit with a caption label beside it.
class TLblEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TLblEdit(QWidget* parent = nullptr);

    QString labelText() const { return m_link.labelText(); }
    void setLabelText(const QString& text) { m_link.setLabelText(text); }
    TLabelPosition labelPos() const { return m_link.labelPos(); }
    void setLabelPos(TLabelPosition position) { m_link.setLabelPos(position); }
    int labelMargin() const { return m_link.labelMargin(); }
    void setLabelMargin(int margin) { m_link.setLabelMargin(margin); }
    bool labelColon() const { return m_link.labelColon(); }
    void setLabelColon(bool colon) { m_link.setLabelColon(colon); }
    QLabel* labelComponent() const { return m_link.labelComponent(); }
    void setLabelComponent(QLabel* label) { m_link.setLabelComponent(label); }

private:
    TLabelLink m_link;
};

// A combo box with a caption label beside it.
class TLblComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TLblComboBox(QWidget* parent = nullptr);

    QString labelText() const { return m_link.labelText(); }
    void setLabelText(const QString& text) { m_link.setLabelText(text); }
    TLabelPosition labelPos() const { return m_link.labelPos(); }
    void setLabelPos(TLabelPosition position) { m_link.setLabelPos(position); }
    int labelMargin() const { return m_link.labelMargin(); }
    void setLabelMargin(int margin) { m_link.setLabelMargin(margin); }
    bool labelColon() const { return m_link.labelColon(); }
    void setLabelColon(bool colon) { m_link.setLabelColon(colon); }
    QLabel* labelComponent() const { return m_link.labelComponent(); }
    void setLabelComponent(QLabel* label) { m_link.setLabelComponent(label); }

private:
    TLabelLink m_link;
};
