#include "DbControls.h"

#include "core/Exceptions.h"

#include "common/EntryKeyFilter.h"
#include "controls/CalendarYearList.h"
#include "core/CommandGuard.h"
#include "core/PictureMask.h"
#include "core/ScopedValue.h"
#include "core/TextFields.h"
#include "db/Table.h"
#include "platform/Sound.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <algorithm>

TFieldLink::TFieldLink(QWidget* control, TDataSource* source, const QString& fieldName,
                       FieldBinding::Kind kind)
    : m_source(source)
{
    m_binding.widget = control;
    m_binding.field = fieldName;
    m_binding.kind = kind;
    if (source)
        source->addLink(this);
}

TFieldLink::~TFieldLink()
{
    if (m_source)
        m_source->removeLink(this);
}

Field* TFieldLink::field() const
{
    Table* table = m_source ? m_source->DataSet() : nullptr;
    if (!table || !table->isActive())
        return nullptr;
    return table->findField(m_binding.field);
}

void TFieldLink::setFieldName(const QString& fieldName)
{
    if (m_binding.field == fieldName)
        return;
    m_binding.field = fieldName;
    fieldRebound();
}

void TFieldLink::writeField(Field& value) const
{
    m_binding.write(
        value, [this](Field& field, const QString& text) { m_source->setFieldText(field, text); });
}

bool TFieldLink::writeGuarded(const std::function<void()>& write)
{
    return FieldBinding::writeGuarded(write, [this] { reload(); });
}

bool TFieldLink::takesInput() const
{
    return !m_source || m_source->acceptsInput();
}

bool TFieldLink::editing() const
{
    Table* table = m_source ? m_source->DataSet() : nullptr;
    return table && (table->state() == TableState::Edit || table->state() == TableState::Insert);
}

namespace {

// A key that puts a character into a box or takes one out of it.
bool isTypingKey(const QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    return !event->text().isEmpty() && event->text().at(0).isPrint();
}

// A box that takes no input yet answers a key as a picture answers a character it refuses.
void refuseKey(QKeyEvent* event)
{
    Sound::play(Sound::Kind::Default);
    event->accept();
}

} // namespace

// --- TDBEdit -------------------------------------------------------------------------------

TDBEdit::TDBEdit(TDataSource* source, const QString& fieldName, QWidget* parent)
    : QLineEdit(parent), TFieldLink(this, source, fieldName, FieldBinding::Kind::Text)
{
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::typed);
    connect(this, &QLineEdit::editingFinished, this, [this] { m_finishOwed = false; });
    if (source) {
        connect(source, &TDataSource::dataChange, this, [this] {
            if (!m_dirty)
                reload();
        });
        // A post or a cancel ends the edit: what the record holds is shown again.
        connect(source, &TDataSource::stateChange, this, [this] {
            if (!editing())
                m_dirty = false;
            if (!m_dirty)
                reload();
        });
    }
    reload();
}

void TDBEdit::setPictureMask(const QString& mask)
{
    m_mask = mask;
    const QString pattern = PictureMaskPattern(mask);
    setValidator(pattern.isEmpty()
                     ? nullptr
                     : new QRegularExpressionValidator(QRegularExpression(pattern), this));
    if (!m_refusalsHeard) {
        BeepOnRefusedInput(this);
        m_refusalsHeard = true;
    }
}

void TDBEdit::setShowOnly(bool on)
{
    m_showOnly = on;
    reload();
}

void TDBEdit::reload()
{
    m_dirty = false;
    m_refused = false;
    showField();
    setModified(false);
    setReadOnly(m_showOnly || !takesInput());
}

void TDBEdit::typed(const QString& text)
{
    m_refused = false;
    int cursor = cursorPosition();
    QString shown = text;
    // The length limit cuts a character typed or pasted at the end between its two halves.
    DropLoneSurrogates(shown, &cursor);
    if (m_upperCase)
        shown = shown.toUpper();
    else if (m_capitalizeFirst)
        shown = CapitalizeWords(shown, true);
    if (!m_dirty) {
        // Starting the edit shows the record afresh; what was typed goes on top of it.
        if (!m_source || !m_source->autoEdit()) {
            reload();
            return;
        }
        m_dirty = true;
    }
    if (shown != QLineEdit::text())
        setText(shown);
    setCursorPosition(cursor);
    setModified(true);
}

void TDBEdit::commit()
{
    if (m_reporting)
        throw EAbort();
    if (!m_dirty)
        return;
    Field* f = field();
    if (!f || !editing()) {
        reload();
        return;
    }
    try {
        writeField(*f);
    } catch (const EAbort&) {
        reload();
        throw;
    } catch (const std::exception&) {
        refuseText();
    }
    reload();
}

void TDBEdit::refuseText()
{
    // The error shows here, once, and the command that wanted the value (leaving the edit,
    // posting) ends. What was typed stays to be corrected, where the typing goes on.
    m_refused = true;
    {
        ScopedValue reporting(m_reporting, true);
        runCommand([] { throw; });
    }
    setFocus(Qt::OtherFocusReason);
    selectAll();
    throw EAbort();
}

void TDBEdit::focusInEvent(QFocusEvent* event)
{
    disconnect(m_exitFromMenu);
    QLineEdit::focusInEvent(event);
}

void TDBEdit::focusOutEvent(QFocusEvent* event)
{
    // What is typed is read, and an amount formatted, when the user leaves the edit: a menu
    // opened meanwhile would put the next digit after the cents. Nor does the edit say to its
    // watchers that its editing finished (the marks an amount clears at zero, for one).
    const Qt::FocusReason reason = event->reason();
    if (!m_reporting && FocusLentToMenu(reason)) {
        {
            const QSignalBlocker quiet(this);
            QLineEdit::focusOutEvent(event);
        }
        // The line edit says it once per edit: it is said when the edit is left.
        m_finishOwed = true;
        awaitExitFromMenu();
        return;
    }
    QLineEdit::focusOutEvent(event);
    if (m_reporting)
        return;
    // A question coming up does not leave the edit: a refused text is refused again only when
    // the user leaves it.
    if (m_refused && reason == Qt::ActiveWindowFocusReason)
        return;
    if (m_finishOwed) {
        m_finishOwed = false;
        if (hasAcceptableInput())
            Q_EMIT editingFinished();
    }
    runCommand([this] { commit(); });
}

void TDBEdit::awaitExitFromMenu()
{
    disconnect(m_exitFromMenu);
    m_exitFromMenu =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (!now || now == this || IsMenuFocus(now))
                return;
            disconnect(m_exitFromMenu);
            // Every watcher of the edit's exit (the window's box rules too) sees it leave.
            QFocusEvent left(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(this, &left);
        });
}

void TDBEdit::keyPressEvent(QKeyEvent* event)
{
    if (!m_showOnly && !takesInput() && isTypingKey(event)) {
        refuseKey(event);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// --- TDBDateEdit ---------------------------------------------------------------------------

namespace {

// The calendar button's face: an ellipsis.
QIcon ellipsisIcon(const QFont& font)
{
    QPixmap face(16, 16);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setFont(font);
    painter.drawText(face.rect(), Qt::AlignCenter, QStringLiteral("..."));
    return QIcon(face);
}

} // namespace

TDBDateEdit::TDBDateEdit(TDataSource* source, const QString& fieldName, const TDateFacts& facts,
                         QWidget* parent)
    : TDBEdit(source, fieldName, parent), m_facts(facts)
{
    setMaxLength(10);
    setPlaceholderText(facts.picture.toUpper());
    if (source)
        source->setSetText(fieldName, [facts](Field& field, const QString& text) {
            const TBoxDateRead read = ReadBoxDate(text, facts);
            if (!read.ok())
                throw EQyError(read.refusal);
            if (IsNoDate(read.date))
                field.clear();
            else
                field.setAsDate(read.date);
        });
    m_calendar = new QCalendarWidget(this);
    m_calendar->setWindowFlags(Qt::Popup);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    const int year = TaxYearNumber();
    if (facts.earliest)
        m_calendar->setMinimumDate(facts.earliest->in(year));
    if (facts.latest)
        m_calendar->setMaximumDate(facts.latest->in(year));
    if (facts.yearListFrom)
        InstallYearList(m_calendar, year + *facts.yearListFrom,
                        facts.latest ? facts.latest->in(year).year() : year + 1);
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& date) {
        m_calendar->hide();
        pick(date);
    });
    QAction* button = addAction(ellipsisIcon(font()), QLineEdit::TrailingPosition);
    button->setObjectName(QStringLiteral("calendarButton"));
    connect(button, &QAction::triggered, this, [this] { showCalendar(); });
    reload();
}

void TDBDateEdit::reload()
{
    TDBEdit::reload();
    const Field* f = field();
    const QSignalBlocker block(this);
    setText(f && !IsNoDate(*f) ? BoxDateText(f->asDate(), m_facts) : QString());
    setModified(false);
}

void TDBDateEdit::showCalendar()
{
    const Field* f = field();
    const QDate shown = f && !IsNoDate(*f) ? f->asDate() : QDate::currentDate();
    m_calendar->setSelectedDate(shown);
    m_calendar->setCurrentPage(shown.year(), shown.month());
    m_calendar->move(mapToGlobal(rect().bottomLeft()));
    m_calendar->show();
}

void TDBDateEdit::pick(const QDate& date)
{
    if (isReadOnly())
        return;
    const QString text = BoxDateText(date, m_facts);
    setText(text);
    // As if typed: the record goes into edit, then takes the date at once.
    Q_EMIT textEdited(text);
    writeGuarded([this] { commit(); });
}

// --- TDBCheckBox ---------------------------------------------------------------------------

TDBCheckBox::TDBCheckBox(TDataSource* source, const QString& fieldName, QWidget* parent)
    : QCheckBox(parent), TFieldLink(this, source, fieldName, FieldBinding::Kind::Check)
{
    connect(this, &QCheckBox::clicked, this, &TDBCheckBox::toggledByUser);
    if (source) {
        connect(source, &TDataSource::dataChange, this, &TDBCheckBox::reload);
        connect(source, &TDataSource::stateChange, this, &TDBCheckBox::reload);
    }
    reload();
}

void TDBCheckBox::reload()
{
    const QSignalBlocker block(this);
    showField();
}

void TDBCheckBox::nextCheckState()
{
    if (takesInput())
        QCheckBox::nextCheckState();
}

void TDBCheckBox::keyPressEvent(QKeyEvent* event)
{
    if (!takesInput() && event->key() == Qt::Key_Space) {
        refuseKey(event);
        return;
    }
    QCheckBox::keyPressEvent(event);
}

void TDBCheckBox::toggledByUser()
{
    if (!m_source || !m_source->autoEdit()) {
        reload();
        return;
    }
    if (Field* f = field())
        writeGuarded([this, f] { writeField(*f); });
    reload();
}

// --- TDBComboBox ---------------------------------------------------------------------------

TDBComboBox::TDBComboBox(TDataSource* source, const QString& fieldName, bool editable,
                         QWidget* parent)
    : QComboBox(parent), TFieldLink(this, source, fieldName, FieldBinding::Kind::Choice)
{
    setEditable(editable);
    connect(this, &QComboBox::activated, this, &TDBComboBox::chosen);
    if (QLineEdit* edit = lineEdit()) {
        connect(edit, &QLineEdit::textEdited, this, &TDBComboBox::typed);
        // A double click drops the list down, as it does on the look-up boxes of the forms.
        edit->installEventFilter(this);
    }
    if (source) {
        connect(source, &TDataSource::dataChange, this, [this] {
            if (!m_dirty)
                reload();
        });
        connect(source, &TDataSource::stateChange, this, [this] {
            if (!editing())
                m_dirty = false;
            if (!m_dirty)
                reload();
        });
    }
    reload();
}

void TDBComboBox::setMaxLength(int length)
{
    if (QLineEdit* edit = lineEdit())
        edit->setMaxLength(length);
}

void TDBComboBox::setItemCodes(const QStringList& codes)
{
    m_binding.values = codes;
    reload();
}

void TDBComboBox::reload()
{
    m_dirty = false;
    const QSignalBlocker block(this);
    showField();
    if (QLineEdit* edit = lineEdit())
        edit->setReadOnly(!takesInput());
}

void TDBComboBox::typed(const QString& text)
{
    QLineEdit* edit = lineEdit();
    const int cursor = edit->cursorPosition();
    if (!m_dirty) {
        if (!m_source || !m_source->autoEdit()) {
            reload();
            return;
        }
        m_dirty = true;
    }
    const QString shown = m_upperCase ? text.toUpper() : text;
    edit->setText(shown);
    edit->setCursorPosition(cursor);
}

void TDBComboBox::chosen(int index)
{
    if (!m_dirty && (!m_source || !m_source->autoEdit())) {
        reload();
        return;
    }
    m_dirty = true;
    // Before the choice arrives here, the record may have been shown afresh: starting its edit
    // does so, and so does a box that follows this one (the CFSP box follows the state). The
    // box shows the choice again before writing it.
    if (index >= -1 && index < count()) {
        const QSignalBlocker block(this);
        setCurrentIndex(index);
    }
    writeGuarded([this] { commit(); });
}

void TDBComboBox::commit()
{
    if (!m_dirty)
        return;
    Field* f = field();
    if (!f || !editing()) {
        reload();
        return;
    }
    const QString text = currentText().trimmed();
    if (onNotInList && isEditable() && !text.isEmpty() && findText(text) < 0)
        onNotInList(*this, text); // ends the edit when the code is refused
    m_dirty = false;
    writeField(*f);
    reload();
}

bool TDBComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
        showPopup();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

namespace {

// Draws a look-up entry as two columns, the code in five characters and then its name.
class LookupItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString name = index.data(TDBComboBox::NameRole).toString();
        if (!name.isEmpty())
            option->text = option->text.leftJustified(5) + name;
    }
};

} // namespace

void TDBComboBox::addLookupItem(const QString& code, const QString& name)
{
    if (!view()->itemDelegate() || !dynamic_cast<LookupItemDelegate*>(view()->itemDelegate()))
        view()->setItemDelegate(new LookupItemDelegate(view()));
    addItem(code);
    setItemData(count() - 1, name, NameRole);
}

void TDBComboBox::keyPressEvent(QKeyEvent* event)
{
    // The keys that would change the choice change nothing; every other key goes on as ever.
    constexpr int choosing[] = {Qt::Key_Up,       Qt::Key_Down, Qt::Key_PageUp,
                                Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    if (!takesInput() && isTypingKey(event)) {
        refuseKey(event);
        return;
    }
    if (!takesInput() && std::ranges::find(choosing, event->key()) != std::end(choosing)) {
        event->accept();
        return;
    }
    if (m_clearable && !isEditable() && event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        event->accept();
        if (takesInput() && currentIndex() >= 0)
            chosen(-1);
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TDBComboBox::wheelEvent(QWheelEvent* event)
{
    if (!takesInput()) {
        event->accept();
        return;
    }
    QComboBox::wheelEvent(event);
}

void TDBComboBox::showPopup()
{
    if (!takesInput())
        return;
    QAbstractItemView* list = view();
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setMinimumWidth(list->sizeHintForColumn(0) + scrollBar + 2 * list->frameWidth());
    QComboBox::showPopup();
}

void TDBComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    writeGuarded([this] { commit(); });
}
