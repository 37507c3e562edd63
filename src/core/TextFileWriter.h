#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

class QIODevice;

// A text file the program writes for itself or for a user to open again (a backup, an export,
// a mapping) goes out in the Windows code page, byte for byte as it always has, when the code
// page holds every character of it and its bytes read back as written; otherwise in UTF-8
// without the mark. Either reads back as written, whole (TOwnFileDecoder, as a restore reads a
// backup) or piece by piece (TTextDecoder, as an export comes back as a user's import).
class TTextFileWriter
{
public:
    // CodePage: a file for a reader of the code page only (the print-and-mail service) goes out
    // in the code page whatever it holds (AppendAnsiLatin), each line as it comes.
    enum class Encoding { Chosen, CodePage };

    explicit TTextFileWriter(QIODevice& device, Encoding encoding = Encoding::Chosen)
        : m_device(device), m_codePageOnly(encoding == Encoding::CodePage)
    {
    }
    TTextFileWriter(const TTextFileWriter&) = delete;
    TTextFileWriter& operator=(const TTextFileWriter&) = delete;

    // The line and its CR LF. While the file is ASCII its lines go straight out; from the first
    // character beyond ASCII they are held until the file's encoding is known: until a line
    // needs UTF-8, which turns what is held to UTF-8, or until finish(). False when the device
    // refused a write.
    bool writeLine(QStringView line);
    // Writes what is held; false when the device refused it. Nothing held is written without it.
    bool finish();

private:
    bool put(QByteArrayView bytes);

    QIODevice& m_device;
    QByteArray m_held; // code page lines since the first byte beyond ASCII
    bool m_codePageOnly;
    bool m_utf8 = false;
    bool m_failed = false;
};

// Appends the text's code page bytes; false, and nothing appended, when the code page lacks one
// of its characters or the bytes would read back as other characters (as "Ã©" reads as the
// UTF-8 of "é"). beyondAscii, when given, is set when a byte beyond ASCII went in.
bool AppendAnsiText(QByteArray& bytes, QStringView text, bool* beyondAscii = nullptr);
// Appends the text's code page bytes, each character the code page lacks as its Latin letters
// (AgencyAscii: "Ł" as "L", "ẞ" as "SS"), one without any left out, never as "?".
void AppendAnsiLatin(QByteArray& bytes, QStringView text);
// Appends code page bytes as UTF-8.
void AppendAnsiAsUtf8(QByteArray& out, QByteArrayView ansi);
// A whole file's bytes by the rule above.
QByteArray TextFileBytes(QStringView text);
