#pragma once

#include <QString>
#include <QStringList>

// The current user's registry, kept as one INI file in the user's configuration folder.
// Key paths ("QUILLARY\Import\QY2010") are the sections of the file; names compare without
// regard to letter case, as the registry's do. A key without values still exists.
class Registry
{
public:
    // rootKey is the key below the user's root, for example "QUILLARY" or "ZORV\Tips".
    explicit Registry(QString rootKey);

    // The file behind the registry; tests point it at a temporary folder.
    static QString filePath();
    static void setFilePath(const QString& path);

    bool keyExists(const QString& section = QString()) const;
    void createKey(const QString& section);
    // Removes the key, its values and every subkey.
    void eraseKey(const QString& section);

    bool valueExists(const QString& section, const QString& name) const;
    QStringList valueNames(const QString& section) const;
    // The names of the direct subkeys.
    QStringList subKeys(const QString& section = QString()) const;

    QString readString(const QString& section, const QString& name, const QString& def) const;
    // A missing or malformed number gives the default.
    qint64 readInteger(const QString& section, const QString& name, qint64 def) const;
    // True when the stored number is not 0.
    bool readBool(const QString& section, const QString& name, bool def) const;

    // Writes throw std::runtime_error when the file cannot be written.
    void writeString(const QString& section, const QString& name, const QString& value);
    void writeInteger(const QString& section, const QString& name, qint64 value);
    void writeBool(const QString& section, const QString& name, bool value);
    void deleteValue(const QString& section, const QString& name);

    // Writes made while a batch is open go to the file once, when the last batch closes.
    class Batch
    {
    public:
        Batch();
        ~Batch() noexcept(false);
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

private:
    QString keyPath(const QString& section) const;
    QString m_rootKey;
};
