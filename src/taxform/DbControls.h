#pragma once

#include "DataSource.h"
#include "common/FieldBinding.h"
#include "forms/DateFacts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <functional>

class Field;
class QCalendarWidget;

// Shared by the data-aware controls: the field they show and the source they show it from. How
// a control shows its field and writes the edit back is the binding every editor uses.
class TFieldLink : public TDataLink
{
public:
    TFieldLink(QWidget* control, TDataSource* source, const QString& fieldName,
               FieldBinding::Kind kind);
    ~TFieldLink() override;
    TDataSource* dataSource() const { return m_source; }
    QString fieldName() const { return m_binding.field; }
    // The field of the current record; nullptr while the table is closed or has no such field.
    Field* field() const;
    bool editing() const;
    // The source takes what the user types or chooses (TDataSource::acceptsInput); a control
    // without a source is a plain one.
    bool takesInput() const;
    // Binds the control to another field of the same source (the city box of a foreign address
    // shows the foreign address line); the control shows the new field at once.
    void setFieldName(const QString& fieldName);

    // Shows the current record's field again, dropping what was typed and not written.
    virtual void reload() = 0;

protected:
    virtual void fieldRebound() {}
    void showField() const { m_binding.show(field()); }
    // Writes the control's value through the source's text routine of the field.
    void writeField(Field& value) const;
    // A refused write shows the record's value again.
    bool writeGuarded(const std::function<void()>& write);
    QPointer<TDataSource> m_source;
    FieldBinding m_binding;
};

// A data-aware edit. Typing into a browsed record starts editing it; the text is written into
// the record when the edit is left for another control (not for a menu), and before a post. A text
// the field refuses stays in the edit, selected and focused, until it is corrected or the record's
// changes are cancelled; the record keeps its value meanwhile. While its source takes no input (an
// empty table before New) the edit is read-only and a typed key beeps, so nothing typed is dropped
// unheard.
class TDBEdit : public QLineEdit, public TFieldLink
{
    Q_OBJECT
public:
    TDBEdit(TDataSource* source, const QString& fieldName, QWidget* parent = nullptr);

    // A capitalising edit: its text is upper-cased, or, with normal case, its words may be
    // capitalised while typed.
    bool isUCEdit() const { return m_ucEdit; }
    void setUCEdit(bool on) { m_ucEdit = on; }
    bool upperCase() const { return m_upperCase; }
    void setUpperCase(bool on) { m_upperCase = on; }
    bool capitalizeFirst() const { return m_capitalizeFirst; }
    void setCapitalizeFirst(bool on) { m_capitalizeFirst = on; }
    QString pictureMask() const { return m_mask; }
    void setPictureMask(const QString& mask);
    // A box that only shows its field, whatever the source's state.
    void setShowOnly(bool on);

    void reload() override;
    void commit() override;
    bool dirty() const { return m_dirty; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void fieldRebound() override { reload(); }

private:
    void typed(const QString& text);
    [[noreturn]] void refuseText();
    // A menu opened over the edit does not leave it: the edit is left once the focus goes on
    // from the menu to another control, and then leaves as if the focus had gone there at once.
    void awaitExitFromMenu();
    QMetaObject::Connection m_exitFromMenu;
    // The editing finished while a menu had the focus, not yet said to the edit's watchers.
    bool m_finishOwed = false;

    bool m_ucEdit = false;
    bool m_upperCase = false;
    bool m_capitalizeFirst = false;
    bool m_showOnly = false;
    bool m_dirty = false;
    // Set while the error of a typed value shows: a command that runs from the error box's event
    // loop (a click on OK, say) ends instead of posting the record without the value.
    bool m_reporting = false;
    // The text shown was refused and has not changed since.
    bool m_refused = false;
    QString m_mask;
    bool m_refusalsHeard = false;
};

// A data-aware date box: a date typed as month/day/year, or picked from the calendar its button
// opens, read and shown by the field's date facts. A text that is no date, or a day the box does
// not take, is refused and the record keeps its date.
class TDBDateEdit : public TDBEdit
{
    Q_OBJECT
public:
    TDBDateEdit(TDataSource* source, const QString& fieldName, const TDateFacts& facts,
                QWidget* parent = nullptr);
    const TDateFacts& facts() const { return m_facts; }
    void reload() override;
    // Opens the calendar on the box's date (today's month without one), within the box's days.
    void showCalendar();
    QCalendarWidget* calendar() const { return m_calendar; }
    // As picking a day in the calendar: the box takes it and writes it into the record.
    void pick(const QDate& date);

private:
    TDateFacts m_facts;
    QCalendarWidget* m_calendar = nullptr;
};

// A data-aware check box of a Boolean field, written as it is clicked; a click changes nothing
// while its source takes no input.
class TDBCheckBox : public QCheckBox, public TFieldLink
{
    Q_OBJECT
public:
    TDBCheckBox(TDataSource* source, const QString& fieldName, QWidget* parent = nullptr);
    void reload() override;
    void commit() override {}

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void toggledByUser();
};

// A data-aware list: a drop-down list of fixed items, or an editable list of look-up ids. While
// its source takes no input it neither drops down nor changes its choice, and its text is
// read-only.
class TDBComboBox : public QComboBox, public TFieldLink
{
    Q_OBJECT
public:
    TDBComboBox(TDataSource* source, const QString& fieldName, bool editable,
                QWidget* parent = nullptr);
    void setUpperCase(bool on) { m_upperCase = on; }
    void setMaxLength(int length);
    // A list whose items store codes of their own: item i stores codes[i].
    void setItemCodes(const QStringList& codes);
    // The clear key (Delete or Backspace) empties the choice of a list that may stay empty.
    void setClearable(bool on) { m_clearable = on; }
    bool clearable() const { return m_clearable; }
    void reload() override;
    void commit() override;
    // A look-up list's answer to a typed code that is not among its items: it returns to let
    // the code stand, or ends the edit (a silent abort). Without one any code is taken.
    std::function<void(TDBComboBox& box, const QString& code)> onNotInList;
    bool dirty() const { return m_dirty; }

    // An entry of a look-up list: the code the box takes, shown in the list beside its name.
    void addLookupItem(const QString& code, const QString& name);
    static constexpr int NameRole = Qt::UserRole + 1;
    // A narrow box (a two-letter state code) drops a list wide enough to read every entry.
    void showPopup() override;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void chosen(int index);
    void typed(const QString& text);
    bool m_upperCase = false;
    bool m_clearable = false;
    bool m_dirty = false;
};
