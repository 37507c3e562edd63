#pragma once

#include <QString>
#include <stdexcept>

// The base of the program's own errors: carries the text a user is shown.
class EQyError : public std::runtime_error
{
public:
    explicit EQyError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The silent abort: ends the current command without a message. The command guard swallows it.
class EAbort : public EQyError
{
public:
    EAbort() : EQyError(QStringLiteral("Operation aborted")) {}
};

// A text that does not read as a number.
class EConvertError : public EQyError
{
public:
    using EQyError::EQyError;
};

// Import errors are reported under the caption "Import failed!".
class EImportError : public EQyError
{
public:
    using EQyError::EQyError;
};

// The file given to an import is not of the expected layout.
class EBadImportFile : public EImportError
{
public:
    using EImportError::EImportError;
};

// A line of an import file holds bad or missing data.
class EBadImportData : public EImportError
{
public:
    using EImportError::EImportError;
};
