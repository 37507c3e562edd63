/*
 * A caption label is tied to an edit or combo box through a TLabelLink that each labelled control
 * holds as a member. The link either creates its own TEnhLabel on the control's parent or adopts a
 * label already on the form, makes the control its buddy, and then filters events of both. Moves
 * and resizes place the label again, show, hide and enable changes of the control carry over to
 * it, and a press on it focuses the control. LabelPlacement computes the spot from the control's
 * geometry, and only a label sharing the control's parent is placed, shown or hidden.
 */
#include "LabelledEdits.h"

#include "core/ScopedValue.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>

namespace {
const QString labelPrefix = QStringLiteral("el_");
}

QString LabelCaption(const QString& text, bool colon)
{
    // A colon is added only when asked, when there is text and when it is not already there:
    // "Name" becomes "Name:" and "Name:" stays.
    if (colon && !text.isEmpty() && !text.endsWith(QLatin1Char(':')))
        return text + QLatin1Char(':');
    return text;
}

QPoint LabelPlacement(TLabelPosition position, const QRect& control, const QSize& label, int margin,
                      const QPoint& current)
{
    switch (position) {
    case TLabelPosition::lpTop:
        // Top and bottom line the label's left edge up with the control's, margin pixels away;
        // left and right keep the margin sideways and put the label 3 pixels below the control's
        // top. A control at 100, 50 of 80 x 20 with a 40 x 13 label and margin 4 gets it at 100,
        // 33 on top and at 56, 53 on the left.
        return {control.left(), control.top() - label.height() - margin};
    case TLabelPosition::lpBottom:
        return {control.left(), control.top() + control.height() + margin};
    case TLabelPosition::lpLeft:
        return {control.left() - label.width() - margin, control.top() + 3};
    case TLabelPosition::lpRight:
        return {control.left() + control.width() + margin, control.top() + 3};
    case TLabelPosition::lpCustom:
        break;
    }
    // lpCustom keeps the label where it is.
    return current;
}

// --- TEnhLabel ---

TEnhLabel::TEnhLabel(QWidget* parent)
    : QLabel(parent), m_disabledColor(QApplication::palette().color(QPalette::Dark))
{
}

void TEnhLabel::setDisabledColor(const QColor& color)
{
    if (color == m_disabledColor)
        return;
    m_disabledColor = color;
    // A new colour shows at once only while the label looks disabled.
    if (m_disabledLook)
        applyColor();
}

void TEnhLabel::setDisabledLook(bool on)
{
    if (on == m_disabledLook)
        return;
    if (on) {
        // The palette in use is saved on entering the disabled look, so that leaving it gives back
        // the label's own palette, or an empty one when it had none set.
        m_enabledPalette = palette();
        m_hadOwnPalette = testAttribute(Qt::WA_SetPalette);
    }
    m_disabledLook = on;
    applyColor();
}

void TEnhLabel::applyColor()
{
    if (m_disabledLook) {
        QPalette look = m_enabledPalette;
        look.setColor(QPalette::WindowText, m_disabledColor);
        setPalette(look);
    } else {
        setPalette(m_hadOwnPalette ? m_enabledPalette : QPalette());
    }
}

void TEnhLabel::mousePressEvent(QMouseEvent* event)
{
    // A label that looks disabled takes the press itself, so it neither focuses its buddy nor
    // hands the click on.
    if (m_disabledLook) {
        event->accept();
        return;
    }
    if (buddy() && event->button() == Qt::LeftButton)
        buddy()->setFocus(Qt::MouseFocusReason);
    QLabel::mousePressEvent(event);
}

// --- TLabelLink ---

TLabelLink::TLabelLink(QWidget* control) : m_control(control)
{
    m_control->installEventFilter(this);
    m_controlName = m_control->objectName();
    connect(m_control, &QObject::objectNameChanged, this, &TLabelLink::controlRenamed);
}

TLabelLink::~TLabelLink()
{
    // The label goes with its control; when the window goes, it takes the label along anyway.
    if (m_label)
        delete m_label.data();
}

QString TLabelLink::labelText() const
{
    if (!m_label)
        return QString();
    const QString caption = m_label->text();
    // The shown caption carries the colon when m_colon is set, so its last character is cut to
    // give the text as it was set.
    return m_colon ? caption.left(caption.size() - 1) : caption;
}

void TLabelLink::setLabelText(const QString& text)
{
    // The owned label is created on first use; an empty caption is not resized.
    if (!m_label)
        createLabel();
    m_label->setText(LabelCaption(text, m_colon));
    if (!m_label->text().isEmpty())
        m_label->adjustSize();
    placeLabel();
}

void TLabelLink::setLabelPos(TLabelPosition position)
{
    if (position == m_position)
        return;
    // A label on another parent cannot be placed relative to the control, so any position change
    // is refused for it.
    if (m_label && m_label->parentWidget() != m_control->parentWidget())
        throw ELabelError(QStringLiteral("Cannot set label position. Label parent is different "
                                         "from %1 parent.")
                              .arg(m_control->objectName()));
    m_position = position;
    placeLabel();
}

void TLabelLink::setLabelMargin(int margin)
{
    if (margin == m_margin)
        return;
    m_margin = margin;
    placeLabel();
}

void TLabelLink::setLabelColon(bool colon)
{
    if (colon == m_colon)
        return;
    // The text is read without the old colon before the flag changes, then written back with or
    // without one.
    const QString text = labelText();
    m_colon = colon;
    if (m_label)
        setLabelText(text);
}

void TLabelLink::setLabelComponent(QLabel* label)
{
    if (label == m_label)
        return;
    if (!label) {
        releaseLabel();
        return;
    }
    QWidget* buddy = label->buddy();
    // A label already captioning another control of the same class is left to it; this link drops
    // its own label and stays without one.
    if (buddy && buddy != m_control && buddy->metaObject() == m_control->metaObject()) {
        // Another control of this kind already captions itself with it.
        releaseLabel();
        return;
    }
    // An adopted label must be in the same top-level window as the control.
    if (label->window() != m_control->window())
        throw ELabelError(QStringLiteral("Cannot attach label to %1. Label and control must be "
                                         "on the same form!")
                              .arg(m_control->objectName()));
    releaseLabel();
    m_label = label;
    m_ownLabel = false;
    // An adopted label keeps its designed spot, since lpCustom stops placeLabel from moving it,
    // and whether it has a colon is read from its text.
    m_position = TLabelPosition::lpCustom;
    // It is named el_ plus the control's name only when it has no name of its own.
    if (label->objectName().isEmpty())
        label->setObjectName(labelPrefix + m_control->objectName());
    label->setBuddy(m_control);
    m_colon = label->text().endsWith(QLatin1Char(':'));
    watch(label);
    followEnabled();
}

void TLabelLink::createLabel()
{
    // The owned label is made on the control's parent, so placeLabel and followVisibility act on
    // it, and it starts hidden or shown as the control is.
    auto* label = new TEnhLabel(m_control->parentWidget());
    label->setObjectName(labelPrefix + m_control->objectName());
    label->setBuddy(m_control);
    m_label = label;
    m_ownLabel = true;
    watch(label);
    followVisibility();
    followEnabled();
}

void TLabelLink::watch(QLabel* label)
{
    label->installEventFilter(this);
}

void TLabelLink::releaseLabel()
{
    if (!m_label)
        return;
    m_label->removeEventFilter(this);
    if (m_ownLabel) {
        // An owned label is deleted; an adopted one is only unhooked, its buddy cleared only while
        // it still points at this control.
        delete m_label.data();
    } else if (m_label->buddy() == m_control) {
        m_label->setBuddy(nullptr);
    }
    m_label = nullptr;
    m_ownLabel = false;
}

void TLabelLink::placeLabel()
{
    // m_placing keeps a placement from starting another one while it runs.
    if (m_placing || !m_label || m_position == TLabelPosition::lpCustom)
        return;
    if (m_label->parentWidget() != m_control->parentWidget())
        return;
    ScopedValue placing(m_placing, true);
    m_label->move(LabelPlacement(m_position, m_control->geometry(), m_label->size(), m_margin,
                                 m_label->pos()));
}

void TLabelLink::followVisibility()
{
    QWidget* parent = m_control->parentWidget();
    if (!m_label || !parent || m_label->parentWidget() != parent)
        return;
    // The label follows whether the control would show within its parent, not whether the window
    // is up yet.
    m_label->setVisible(m_control->isVisibleTo(parent));
}

void TLabelLink::followEnabled()
{
    if (!m_label)
        return;
    const bool enabled = m_control->isEnabled();
    // A TEnhLabel stays enabled and only takes the disabled colour, which also makes it ignore
    // presses; any other label is itself disabled.
    if (auto* enhanced = qobject_cast<TEnhLabel*>(m_label.data()))
        enhanced->setDisabledLook(!enabled);
    else
        m_label->setEnabled(enabled);
}

void TLabelLink::controlRenamed(const QString& name)
{
    // Only a label still named after the old control name is renamed, so a label with a name of
    // its own keeps it.
    if (m_label && m_label->objectName() == labelPrefix + m_controlName)
        m_label->setObjectName(labelPrefix + name);
    m_controlName = name;
}

bool TLabelLink::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_control) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            placeLabel();
            break;
        case QEvent::Show:
            // followVisibility runs on every show; the resize, placement and enable check only on
            // the first.
            if (!m_shownOnce && m_label) {
                // The window is up: size and place the label once more, as designed.
                m_shownOnce = true;
                if (!m_label->text().isEmpty())
                    m_label->adjustSize();
                placeLabel();
                followEnabled();
            }
            followVisibility();
            break;
        case QEvent::Hide:
            followVisibility();
            break;
        case QEvent::EnabledChange:
            followEnabled();
            break;
        case QEvent::ParentChange:
            // Only an owned label moves with the control to its new parent; an adopted one stays
            // where the form put it.
            if (m_label && m_ownLabel) {
                m_label->setParent(m_control->parentWidget());
                followVisibility();
                placeLabel();
            }
            break;
        default:
            break;
        }
    } else if (watched == m_label) {
        switch (event->type()) {
        case QEvent::Resize:
            placeLabel();
            break;
        case QEvent::FontChange:
            // A new font changes the caption's size, so the label is resized and placed again.
            if (!m_label->text().isEmpty())
                m_label->adjustSize();
            placeLabel();
            break;
        case QEvent::MouseButtonPress:
            // A plain label focuses its control too; the enhanced one does it itself.
            if (!qobject_cast<TEnhLabel*>(m_label.data()) && m_label->isEnabled())
                m_control->setFocus(Qt::MouseFocusReason);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- TLblEdit, TLblComboBox ---

TLblEdit::TLblEdit(QWidget* parent) : QLineEdit(parent), m_link(this) {}

// Each labelled control hands itself to its link, which hooks its events from construction on.
TLblComboBox::TLblComboBox(QWidget* parent) : QComboBox(parent), m_link(this) {}
