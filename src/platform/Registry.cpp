/*
 * Emulates registry keys and values in one INI-like text file: each key is a bracketed line
 * holding its full path, followed by name=value lines with backslashes, line ends and equals signs
 * escaped. One process-wide Store holds the parsed file, and readers reload it when its time stamp
 * or size has changed. Each write is a function applied at once in memory and queued. A save takes
 * a lock file, reads the file again, replays the queued writes on it and writes the whole file
 * back. A Batch holds saving back until the outermost one ends.
 */
#include "Registry.h"

#include "WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// Key paths compare without letter case through the map; value names compare the same way in
// setValue.
struct Key
{
    QString path;                                    // as first written, for the file
    std::vector<std::pair<QString, QString>> values; // in writing order
};

// One process-wide image of the file. Writes are replayed on a fresh read of the file under
// its lock, so that two programs writing the same file do not lose each other's values.
class Store
{
public:
    static Store& instance()
    {
        static Store store;
        return store;
    }

    QString path;
    std::map<QString, Key> keys; // by lower-case path
    // The number of Batch objects alive; above 0, apply() queues writes without saving them.
    int batchDepth = 0;
    // Writes not yet saved. refresh() does not reload while any are queued, since a reload would
    // drop their effect from keys.
    std::vector<std::function<void(std::map<QString, Key>&)>> pending;
    // Stamp and size of the file as last read or written; a size of -1 means there was no file.
    QDateTime loadedStamp;
    qint64 loadedSize = -1;

    QString filePath()
    {
        if (path.isEmpty()) {
            QString folder =
                QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
            // Without a path set, the file lies in the user's generic configuration folder.
            path = folder + QStringLiteral("/QUILLARY/registry.ini");
        }
        return path;
    }

    void setPath(const QString& p)
    {
        path = p;
        // A new path drops the image and any unsaved writes; the next read loads the new file.
        keys.clear();
        pending.clear();
        loadedStamp = QDateTime();
        loadedSize = -1;
    }

    bool fileChanged()
    {
        const QFileInfo info(filePath());
        // A missing file counts as changed only if one was loaded before: loadedSize 120 and no
        // file now reloads into an empty image.
        if (!info.exists())
            return loadedSize != -1;
        return info.lastModified() != loadedStamp || info.size() != loadedSize;
    }

    void refresh()
    {
        if (pending.empty() && fileChanged())
            load();
    }

    void load()
    {
        // Keys are cleared before the file is opened, so a missing or unreadable file leaves an
        // empty image.
        keys.clear();
        QFile file(filePath());
        const QFileInfo info(filePath());
        loadedStamp = info.exists() ? info.lastModified() : QDateTime();
        loadedSize = info.exists() ? info.size() : -1;
        if (!file.open(QIODevice::ReadOnly))
            return;
        Key* current = nullptr;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (QByteArray raw : lines) {
            // Lines end at LF; a CR before it is dropped.
            if (raw.endsWith('\r'))
                raw.chop(1);
            const QString line = QString::fromUtf8(raw);
            // Blank lines and lines starting with ';' are skipped.
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
                continue;
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                const QString keyName = line.mid(1, line.size() - 2);
                // A section repeated in the file merges into one key, and the first spelling
                // stays.
                Key& key = keys[keyName.toLower()];
                if (key.path.isEmpty())
                    key.path = keyName;
                current = &key;
                continue;
            }
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // Lines before any section, or without '=', are skipped. The split is at the first
            // '=', which is why escape() never writes a raw '=' in a name.
            if (!current || eq < 0)
                continue;
            setValue(*current, unescape(line.left(eq)), unescape(line.mid(eq + 1)));
        }
    }

    void save()
    {
        const QString target = filePath();
        QDir().mkpath(QFileInfo(target).absolutePath());
        // The lock file beside the registry file keeps saves of different processes apart. A lock
        // left for 10 seconds counts as stale. Waiting gives up after 5 seconds and throws, before
        // anything is touched.
        QLockFile lock(target + QStringLiteral(".lock"));
        lock.setStaleLockTime(10000);
        if (!lock.tryLock(5000))
            throw std::runtime_error("The registry is in use by another program.");
        // Replay this process's writes on the file as it is now.
        auto ops = std::move(pending);
        pending.clear();
        // load() replaces keys with the file as it is now, and the ops redo every write since the
        // last save on top of it. If another program added key B while this one wrote A, both are
        // in the saved file.
        load();
        for (auto& op : ops)
            op(keys);
        QByteArray out;
        // Keys go out in the map's order of lower-case paths, each followed by a blank line;
        // values keep their order within a key.
        for (const auto& [lower, key] : keys) {
            out += '[' + key.path.toUtf8() + "]\n";
            for (const auto& [name, value] : key.values)
                out += escape(name).toUtf8() + '=' + escape(value).toUtf8() + '\n';
            out += '\n';
        }
        QString reason;
        if (!WriteWholeFile(target, out, &reason))
            throw std::runtime_error(QStringLiteral("Unable to write the registry file %1: %2")
                                         .arg(target, reason)
                                         .toStdString());
        const QFileInfo info(target);
        // The new stamp and size are recorded, so this process's own write does not count as an
        // outside change at the next refresh.
        loadedStamp = info.lastModified();
        loadedSize = info.size();
    }

    void apply(std::function<void(std::map<QString, Key>&)> op)
    {
        // The op runs on the newest file when nothing is queued, and at once, so reads see it
        // before any save.
        refresh();
        op(keys);
        pending.push_back(std::move(op));
        // Outside a Batch each write saves at once, and throws when the lock or the write fails.
        if (batchDepth == 0)
            save();
    }

    static void setValue(Key& key, const QString& name, const QString& value)
    {
        for (auto& entry : key.values) {
            // An existing name keeps its first spelling and its place; only its value changes.
            if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
                entry.second = value;
                return;
            }
        }
        key.values.emplace_back(name, value);
    }

    static QString escape(const QString& text)
    {
        // A value "a=b" followed by a line end is stored as a\eb\n, so it fits on one line and
        // cannot be split at its '='.
        QString out;
        out.reserve(text.size());
        for (QChar ch : text) {
            if (ch == QLatin1Char('\\'))
                out += QStringLiteral("\\\\");
            else if (ch == QLatin1Char('\n'))
                out += QStringLiteral("\\n");
            else if (ch == QLatin1Char('\r'))
                out += QStringLiteral("\\r");
            else if (ch == QLatin1Char('='))
                out += QStringLiteral("\\e");
            else
                out += ch;
        }
        return out;
    }

    static QString unescape(const QString& text)
    {
        QString out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text.at(i);
            // A backslash at the very end is kept as it is. An unknown escape gives the character
            // after it, so two backslashes read back as one.
            if (ch != QLatin1Char('\\') || i + 1 >= text.size()) {
                out += ch;
                continue;
            }
            const QChar next = text.at(++i);
            if (next == QLatin1Char('n'))
                out += QLatin1Char('\n');
            else if (next == QLatin1Char('r'))
                out += QLatin1Char('\r');
            else if (next == QLatin1Char('e'))
                out += QLatin1Char('=');
            else
                out += next;
        }
        return out;
    }
};

} // namespace

Registry::Registry(QString rootKey) : m_rootKey(std::move(rootKey)) {}

QString Registry::filePath()
{
    return Store::instance().filePath();
}

void Registry::setFilePath(const QString& path)
{
    Store::instance().setPath(path);
}

QString Registry::keyPath(const QString& section) const
{
    QString path = m_rootKey;
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    QString sub = section;
    while (sub.startsWith(QLatin1Char('\\')))
        sub.remove(0, 1);
    while (sub.endsWith(QLatin1Char('\\')))
        sub.chop(1);
    if (!sub.isEmpty())
        path += QLatin1Char('\\') + sub;
    return path;
}

bool Registry::keyExists(const QString& section) const
{
    Store& store = Store::instance();
    store.refresh();
    const QString lower = keyPath(section).toLower();
    if (store.keys.count(lower))
        return true;
    // A key that only has subkeys exists too.
    const QString prefix = lower + QLatin1Char('\\');
    // Paths that start with prefix sort together from lower_bound(prefix), so the first entry
    // there tells whether any subkey exists.
    auto it = store.keys.lower_bound(prefix);
    return it != store.keys.end() && it->first.startsWith(prefix);
}

void Registry::createKey(const QString& section)
{
    const QString path = keyPath(section);
    // Creating a key that exists keeps its values and its first spelling.
    Store::instance().apply([path](std::map<QString, Key>& keys) {
        Key& key = keys[path.toLower()];
        if (key.path.isEmpty())
            key.path = path;
    });
}

void Registry::eraseKey(const QString& section)
{
    const QString lower = keyPath(section).toLower();
    Store::instance().apply([lower](std::map<QString, Key>& keys) {
        // The separator in the prefix keeps a sibling such as Forms2 from going with Forms.
        const QString prefix = lower + QLatin1Char('\\');
        for (auto it = keys.begin(); it != keys.end();) {
            if (it->first == lower || it->first.startsWith(prefix))
                it = keys.erase(it);
            else
                ++it;
        }
    });
}

bool Registry::valueExists(const QString& section, const QString& name) const
{
    Store& store = Store::instance();
    store.refresh();
    auto it = store.keys.find(keyPath(section).toLower());
    if (it == store.keys.end())
        return false;
    for (const auto& entry : it->second.values)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList Registry::valueNames(const QString& section) const
{
    Store& store = Store::instance();
    store.refresh();
    QStringList names;
    auto it = store.keys.find(keyPath(section).toLower());
    if (it != store.keys.end())
        for (const auto& entry : it->second.values)
            names << entry.first;
    return names;
}

QStringList Registry::subKeys(const QString& section) const
{
    Store& store = Store::instance();
    store.refresh();
    const QString path = keyPath(section);
    const QString prefix = path.toLower() + QLatin1Char('\\');
    QStringList names;
    // Each key below the section gives the first part of its stored path after the prefix. A\B\C
    // below A lists only B, and names that differ only in letter case are listed once.
    for (auto it = store.keys.lower_bound(prefix);
         it != store.keys.end() && it->first.startsWith(prefix); ++it) {
        const QString rest = it->second.path.mid(prefix.size());
        const QString child = rest.section(QLatin1Char('\\'), 0, 0);
        bool known = false;
        for (const QString& name : names)
            known = known || name.compare(child, Qt::CaseInsensitive) == 0;
        if (!known && !child.isEmpty())
            names << child;
    }
    return names;
}

QString Registry::readString(const QString& section, const QString& name, const QString& def) const
{
    Store& store = Store::instance();
    store.refresh();
    auto it = store.keys.find(keyPath(section).toLower());
    if (it == store.keys.end())
        return def;
    for (const auto& entry : it->second.values)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    return def;
}

qint64 Registry::readInteger(const QString& section, const QString& name, qint64 def) const
{
    if (!valueExists(section, name))
        return def;
    bool ok = false;
    // Blanks around the number are ignored; text that is no whole number, such as 12abc, gives
    // def.
    const qint64 value = readString(section, name, QString()).trimmed().toLongLong(&ok);
    return ok ? value : def;
}

bool Registry::readBool(const QString& section, const QString& name, bool def) const
{
    // Any nonzero number reads as true; text such as yes is no number and gives def.
    return readInteger(section, name, def ? 1 : 0) != 0;
}

void Registry::writeString(const QString& section, const QString& name, const QString& value)
{
    const QString path = keyPath(section);
    // The op captures its arguments by value, since it runs again at save time, after this call
    // has returned.
    Store::instance().apply([path, name, value](std::map<QString, Key>& keys) {
        Key& key = keys[path.toLower()];
        if (key.path.isEmpty())
            key.path = path;
        Store::setValue(key, name, value);
    });
}

void Registry::writeInteger(const QString& section, const QString& name, qint64 value)
{
    writeString(section, name, QString::number(value));
}

void Registry::writeBool(const QString& section, const QString& name, bool value)
{
    writeString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void Registry::deleteValue(const QString& section, const QString& name)
{
    const QString lower = keyPath(section).toLower();
    Store::instance().apply([lower, name](std::map<QString, Key>& keys) {
        // Deleting from a missing key does nothing; a key stays even when its last value goes.
        auto it = keys.find(lower);
        if (it == keys.end())
            return;
        auto& values = it->second.values;
        std::erase_if(values, [&](const auto& entry) {
            return entry.first.compare(name, Qt::CaseInsensitive) == 0;
        });
    });
}

Registry::Batch::Batch()
{
    ++Store::instance().batchDepth;
}

Registry::Batch::~Batch() noexcept(false)
{
    Store& store = Store::instance();
    // Only the outermost Batch to end saves the queued writes; a nested one only counts down.
    if (--store.batchDepth == 0 && !store.pending.empty()) {
        // While an exception unwinds, a failing save is swallowed, so that no second exception
        // ends the program. Otherwise the destructor, declared noexcept(false), lets the save's
        // exception through.
        if (std::uncaught_exceptions() > 0) {
            try {
                store.save();
            } catch (...) {
            }
        } else {
            store.save();
        }
    }
}
