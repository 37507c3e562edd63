/*
 * Keeps an in-memory memo record with edit, cancel and post. It also runs the notes window for a
 * TMemoDialog, which hands its settings to a TMemodg and reports whether it was accepted.
 */
#include "NotesDialog.h"

#include "NotesEditorDialog.h"
#include "common/DialogRunner.h"

#include <QApplication>

void TMemoRecord::setFieldText(const QString& field, const QString& text)
{
    // Stored in any state; the snapshot taken by edit is what cancel restores.
    m_fields.insert(field, text);
}

void TMemoRecord::edit()
{
    if (m_state == State::Browse) {
        m_saved = m_fields;
        m_state = State::Edit;
    }
}

void TMemoRecord::cancel()
{
    if (m_state == State::Edit)
        m_fields = m_saved;
    // From Insert the record returns to Browse but keeps its fields, since only edit takes a
    // snapshot.
    if (m_state == State::Edit || m_state == State::Insert)
        m_state = State::Browse;
}

void TMemoRecord::post()
{
    if (m_state == State::Edit || m_state == State::Insert)
        m_state = State::Browse;
    m_saved.clear();
}

TMemoDialog::TMemoDialog(QObject* parent) : QObject(parent) {}

bool TMemoDialog::execute(QWidget* parent)
{
    // The window lives on the stack for this call; with no parent it sits over the active window.
    TMemodg window(parent ? parent : QApplication::activeWindow());
    window.setWindowTitle(m_caption.isEmpty() ? QStringLiteral("Notes") : m_caption);
    window.setMemoSource(m_dataSet, m_noteField);
    window.setReadOnly(m_readOnly);
    window.setHelpContext(m_helpContext);
    window.setRegistryKey(m_regIniFile);
    return runDialog(window) == QDialog::Accepted;
}
