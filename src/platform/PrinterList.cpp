/*
 * Keeps the installed printers and the program's own entries as one list, system printers first,
 * addressed by one index. The selection is stored as an index, so each call that reshapes the list
 * takes the selected name first and looks it up again afterwards. An index of -1 falls back to the
 * first entry marked default, then to the first entry.
 */
#include "PrinterList.h"

#include <stdexcept>

PrinterList& PrinterList::instance()
{
    static PrinterList list;
    return list;
}

PrinterList::PrinterList()
{
    refresh();
}

void PrinterList::refresh()
{
    const QString current = currentName();
    m_system.clear();
    if (m_systemEnabled && m_source)
        m_system = m_source();
    // An empty current name keeps the selection at -1, so the default is chosen again after the
    // reload.
    m_index = current.isEmpty() ? -1 : indexOf(current);
}

void PrinterList::setSystemSource(SystemSource source)
{
    m_source = std::move(source);
    refresh();
}

void PrinterList::setSystemPrintersEnabled(bool enabled)
{
    m_systemEnabled = enabled;
    refresh();
}

void PrinterList::addEntry(const PrinterEntry& entry)
{
    // A name already among the own entries, in any letter case, is replaced and moves to the end;
    // a system printer of that name stays.
    removeEntry(entry.name);
    m_own.push_back(entry);
}

void PrinterList::removeEntry(const QString& name)
{
    const QString current = currentName();
    std::erase_if(m_own, [&](const PrinterEntry& e) {
        return e.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    // The selection is pinned to the name it showed before, even a default chosen by -1; if that
    // entry is gone, indexOf gives -1 and the default applies again.
    m_index = indexOf(current);
}

void PrinterList::clearEntries()
{
    const QString current = currentName();
    m_own.clear();
    m_index = indexOf(current);
}

int PrinterList::count() const
{
    return int(m_system.size() + m_own.size());
}

QStringList PrinterList::names() const
{
    QStringList list;
    for (const auto& e : m_system)
        list << e.name;
    for (const auto& e : m_own)
        list << e.name;
    return list;
}

int PrinterList::indexOf(const QString& name) const
{
    const QStringList list = names();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const std::vector<PrinterEntry>* PrinterList::listFor(int& index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    if (index < int(m_system.size()))
        return &m_system;
    // For own entries the index becomes a position in m_own: with 3 system printers, index 4
    // becomes 1.
    index -= int(m_system.size());
    return &m_own;
}

const PrinterEntry& PrinterList::entry(int index) const
{
    const auto* list = listFor(index);
    if (!list)
        throw std::out_of_range("Printer selection is not valid");
    return (*list)[index];
}

PrinterEntry& PrinterList::entry(int index)
{
    // The const overload does the range check and throws out_of_range; the result is made writable
    // again because this object is not const here.
    return const_cast<PrinterEntry&>(std::as_const(*this).entry(index));
}

int PrinterList::printerIndex() const
{
    if (m_index >= 0 && m_index < count())
        return m_index;
    // Without a valid selection, the first entry marked default wins, system printers before own
    // entries.
    for (int i = 0; i < count(); ++i)
        if (entry(i).isDefault)
            return i;
    return count() > 0 ? 0 : -1;
}

void PrinterList::setPrinterIndex(int index)
{
    m_index = (index >= 0 && index < count()) ? index : -1;
}

QString PrinterList::currentName() const
{
    const int index = printerIndex();
    return index >= 0 ? entry(index).name : QString();
}
