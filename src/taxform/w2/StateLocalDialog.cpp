/*
 * Builds the State/Local reporting filter for a print session. Two editable combo boxes,
 * uppercased as the user types, hold the filter as trimmed uppercase text, and a static Matches
 * tests a return's two state and locality slots against it. SetTable supplies the database, table
 * and client id that Load uses to fill both lists with the table's distinct codes in sorted order.
 * Clear, and Esc while Clear is enabled, empty the filter. OK accepts and Cancel ends with
 * Aborted; the caller reads FilterState and FilterLocality afterwards.
 */
#include "StateLocalDialog.h"

#include "common/EntryKeyFilter.h"
#include "core/ScopedCursor.h"
#include "db/Database.h"
#include "db/Query.h"
#include "platform/Sound.h"
#include "shell/Hints.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// Codes are compared trimmed and uppercased on both sides, so " oh" matches "OH".
QString normal(const QString& text)
{
    return text.trimmed().toUpper();
}

// The edit's maximum length caps typed codes: 2 characters for the state box, 7 for the locality
// box.
QComboBox* codeBox(QWidget* parent, const char* name, int length)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setMaxLength(length);
    // textEdited fires only for user typing, so the setText below does not trigger it again; the
    // cursor is put back because setText moves it to the end.
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box, [box](const QString& text) {
        const int at = box->lineEdit()->cursorPosition();
        box->lineEdit()->setText(text.toUpper());
        box->lineEdit()->setCursorPosition(at);
    });
    return box;
}

// Adds a code to a sorted list unless it holds it already.
void addSorted(QComboBox* box, const QString& value)
{
    const QString code = value.trimmed();
    if (code.isEmpty() || box->findText(code) >= 0)
        return;
    // Linear search for the first item not less than the code: adding "MI" to "CA", "NY" inserts
    // it at index 1. The comparison is QString's code-unit order, so it is case-sensitive.
    int at = 0;
    while (at < box->count() && box->itemText(at) < code)
        ++at;
    box->insertItem(at, code);
}

} // namespace

TfmStateLocalDialog::TfmStateLocalDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmStateLocalDialog"));
    setWindowTitle(QStringLiteral("State/Local Reporting Filter"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    edState = codeBox(this, "edState", 2);
    edLocal = codeBox(this, "edLocal", 7);
    auto* stateLabel = new QLabel(QStringLiteral("Reporting &State:"), this);
    stateLabel->setBuddy(edState);
    auto* localLabel = new QLabel(QStringLiteral("&Locality:"), this);
    localLabel->setBuddy(edLocal);
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setPlainText(
        QStringLiteral("To restrict this session to a specific reporting state and/or locality, \n"
                       "enter them above.  Otherwise, leave these fields blank.  If desired, \n"
                       "you can use the \"Load\" button below to fetch an up-to-date list of \n"
                       "this employer's reporting states and localities."));
    memo->setMinimumSize(460, 78);
    bOkay = new QPushButton(QStringLiteral("OK"), this);
    bOkay->setObjectName(QStringLiteral("bOkay"));
    bOkay->setDefault(true);
    bClear = new QPushButton(QStringLiteral("Clear"), this);
    bClear->setObjectName(QStringLiteral("bClear"));
    // Clear starts disabled and is enabled only by a Load that finds codes.
    bClear->setEnabled(false);
    SetHint(bClear, QStringLiteral("Clears reporting states and localities"));
    bAbort = new QPushButton(QStringLiteral("Cancel"), this);
    bAbort->setObjectName(QStringLiteral("bAbort"));
    SetHint(bAbort, QStringLiteral("Cancels this print session"));
    bLoad = new QPushButton(QStringLiteral("Load"), this);
    bLoad->setObjectName(QStringLiteral("bLoad"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(stateLabel, 0, 0);
    grid->addWidget(edState, 0, 1);
    grid->addWidget(localLabel, 1, 0);
    grid->addWidget(edLocal, 1, 1);
    grid->addWidget(memo, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {bOkay, bClear, bAbort, bLoad})
        buttons->addWidget(b);
    grid->addLayout(buttons, 3, 0, 1, 2);
    edState->setMinimumWidth(80);
    edLocal->setMinimumWidth(120);

    connect(bOkay, &QPushButton::clicked, this, &QDialog::accept);
    // Cancel makes exec return Aborted rather than QDialog::Rejected.
    connect(bAbort, &QPushButton::clicked, this, [this] { done(Aborted); });
    connect(bClear, &QPushButton::clicked, this, &TfmStateLocalDialog::bClearClick);
    connect(bLoad, &QPushButton::clicked, this, &TfmStateLocalDialog::bLoadClick);
    InstallEntryKeys(this, PointerOnKey::Stays);
    Reset();
}

void TfmStateLocalDialog::SetTable(Database* database, const QString& tableName,
                                   const QString& clientId)
{
    m_database = database;
    m_tableName = tableName;
    m_clientId = clientId;
}

QString TfmStateLocalDialog::FilterState() const
{
    return normal(edState->currentText());
}

QString TfmStateLocalDialog::FilterLocality() const
{
    return normal(edLocal->currentText());
}

bool TfmStateLocalDialog::Matches(const QString& state1, const QString& state2,
                                  const QString& local1, const QString& local2) const
{
    // Uses the boxes' current text as the filter.
    return Matches(FilterState(), FilterLocality(), state1, state2, local1, local2);
}

bool TfmStateLocalDialog::Matches(const QString& filterState, const QString& filterLocality,
                                  const QString& state1, const QString& state2,
                                  const QString& local1, const QString& local2)
{
    const QString state = normal(filterState), locality = normal(filterLocality);
    // An empty filter passes every return.
    if (state.isEmpty() && locality.isEmpty())
        return true;
    // A state filter alone matches when either state slot holds it, and a locality filter alone
    // works the same way for the locality slots.
    if (locality.isEmpty())
        return normal(state1) == state || normal(state2) == state;
    if (state.isEmpty())
        return normal(local1) == locality || normal(local2) == locality;
    // A state of one slot never pairs with the locality of the other.
    return (normal(state1) == state && normal(local1) == locality) ||
           (normal(state2) == state && normal(local2) == locality);
}

void TfmStateLocalDialog::Reset()
{
    // clear removes the items and setEditText empties the typed text, so nothing remains that
    // could act as a filter.
    edState->clear();
    edState->setEditText(QString());
    edLocal->clear();
    edLocal->setEditText(QString());
    bClear->setEnabled(false);
}

void TfmStateLocalDialog::bClearClick()
{
    Reset();
    edState->setFocus();
}

void TfmStateLocalDialog::bLoadClick()
{
    // Resetting first means a Load replaces the lists instead of adding to them.
    Reset();
    const auto finish = [this] {
        edState->setFocus();
        // The popup opens on the state list when it has codes, otherwise on the locality list.
        bClear->setEnabled(edState->count() > 0 || edLocal->count() > 0);
        if (edState->count() > 0)
            edState->showPopup();
        else if (edLocal->count() > 0)
            edLocal->showPopup();
    };
    // With no database, an invalid table name or a missing table, the lists stay empty and only
    // finish runs.
    if (!m_database || !Database::isValidName(m_tableName) ||
        !m_database->tableExists(m_tableName)) {
        finish();
        return;
    }
    {
        // The hourglass lasts only as long as the query, ending before any popup opens.
        ScopedCursor hourglass;
        // The table name is the window's own (its code and a checked client id), never typed.
        Query query(*m_database,
                    QStringLiteral("SELECT DISTINCT State1, Local1, State2, Local2 FROM ") +
                        m_tableName);
        query.exec();
        // Each row can add two codes to each list; duplicates across rows and slots collapse in
        // addSorted.
        while (query.next()) {
            addSorted(edState, query.value(0).toString());
            addSorted(edLocal, query.value(1).toString());
            addSorted(edState, query.value(2).toString());
            addSorted(edLocal, query.value(3).toString());
        }
    }
    // Adding items to an empty editable combo box makes the first one current, so the text is
    // emptied again to keep Load from setting a filter.
    edState->setEditText(QString());
    edLocal->setEditText(QString());
    finish();
}

void TfmStateLocalDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen())
        move(screen->geometry().width() / 4, screen->geometry().height() / 3);
    raise();
    activateWindow();
    // The hint is rebuilt on every show so it names the client id most recently given to SetTable.
    SetHint(bLoad, QStringLiteral("Loads reporting states and localities for client \"") +
                       m_clientId + QStringLiteral("\"|"));
    edState->setFocus();
    Sound::play(Sound::Kind::Default);
}

void TfmStateLocalDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc empties the filter while there is one to clear, and keeps the dialog open.
    if (event->key() == Qt::Key_Escape && bClear->isEnabled()) {
        bClearClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
