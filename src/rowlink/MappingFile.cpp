/*
 * Reads and writes a mapping file, an INI-style text with [Source], [Destination], [Default] and
 * [Merge] sections, as TMappingFileData. Reading decodes the bytes and parses them into sections
 * and keys, both lowercased, then takes each setting with a fallback when it is missing or not a
 * number. Writing builds the text with CR LF line ends and hands its bytes to WriteWholeFile.
 */
#include "MappingFile.h"

#include "core/AnsiCodePage.h"
#include "core/TextDecoder.h"
#include "core/TextFileWriter.h"
#include "platform/WholeFile.h"

#include <QFile>

namespace {

QString threeDigits(int n)
{
    // Default and merge keys are field numbers padded to three digits, so 7 becomes "007".
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Sections and keys are found ignoring case, as the profile functions do.
using Sections = QMap<QString, QMap<QString, QString>>;

Sections parse(const QString& text)
{
    Sections sections;
    QString section;
    const QStringList lines =
        QString(text).replace(QLatin1Char('\r'), QString()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line with nothing before its "=", or one starting with ";", is skipped.
        if (eq <= 0 || line.startsWith(QLatin1Char(';')))
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        // When a key repeats within a section, its first value is kept.
        if (!sections[section].contains(key))
            sections[section].insert(key, line.mid(eq + 1).trimmed());
    }
    return sections;
}

int intOf(const QMap<QString, QString>& keys, const char* key, int fallback)
{
    bool ok = false;
    const int value = keys.value(QLatin1String(key)).toInt(&ok);
    // A missing key reads as an empty string, which fails toInt and so gives the fallback.
    return ok ? value : fallback;
}

} // namespace

bool ReadMappingFile(const QString& path, TMappingFileData& data, QString* error)
{
    data = TMappingFileData();
    QFile file(path);
    // A missing file is not an error, so data keeps its defaults and true is returned.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    QByteArray bytes = file.readAll();
    // A file saved again by an editor may begin with the UTF-8 mark.
    DropUtf8Mark(bytes);
    const Sections sections = parse(DecodeOwnFile(bytes));
    const auto source = sections.value(QStringLiteral("source"));
    data.fileSpec = source.value(QStringLiteral("filespec"));
    // Only the value 1 selects Implied or Skip, and any other number or a missing key gives Normal
    // or Read.
    data.decimal = intOf(source, "decimal", 0) == 1 ? DecimalMode::Implied : DecimalMode::Normal;
    data.delimiter = DelimiterOfValue(intOf(source, "delimiter", 1));
    data.header = intOf(source, "header", 0) == 1 ? HeaderMode::Skip : HeaderMode::Read;
    const auto destination = sections.value(QStringLiteral("destination"));
    data.form = destination.value(QStringLiteral("form"));
    data.map = destination.value(QStringLiteral("map"));
    const auto defaults = sections.value(QStringLiteral("default"));
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        bool ok = false;
        const int position = it.key().toInt(&ok);
        // A default key must be exactly three characters that parse as a non-negative number, and
        // entries with empty values are dropped.
        if (ok && position >= 0 && it.key().size() == 3 && !it.value().isEmpty())
            data.defaults.insert(position, it.value());
    }
    const auto merges = sections.value(QStringLiteral("merge"));
    // Merges are looked up only by the padded keys 001 up to MaxSourceField, and each value must
    // lie in 1..MaxSourceField.
    for (int n = 1; n <= MaxSourceField; ++n) {
        bool ok = false;
        const int merged = merges.value(threeDigits(n)).toInt(&ok);
        if (ok && merged >= 1 && merged <= MaxSourceField)
            data.merges.insert(n, merged);
    }
    return true;
}

QByteArray MappingFileBytes(const TMappingFileData& data)
{
    QString text;
    const auto line = [&](const QString& key, const QString& value) {
        text += key + QLatin1Char('=') + value + QStringLiteral("\r\n");
    };
    text += QStringLiteral("[Source]\r\n");
    line(QStringLiteral("FileSpec"), data.fileSpec);
    // A bool passed to QString::number is written as 0 or 1.
    line(QStringLiteral("Decimal"), QString::number(data.decimal == DecimalMode::Implied));
    line(QStringLiteral("Delimiter"), QString::number(int(data.delimiter)));
    line(QStringLiteral("Header"), QString::number(data.header == HeaderMode::Skip));
    text += QStringLiteral("[Destination]\r\n");
    line(QStringLiteral("Form"), data.form);
    line(QStringLiteral("Map"), data.map);
    text += QStringLiteral("[Default]\r\n");
    for (auto it = data.defaults.begin(); it != data.defaults.end(); ++it)
        if (!it.value().trimmed().isEmpty())
            line(threeDigits(it.key()), it.value().trimmed());
    text += QStringLiteral("[Merge]\r\n");
    for (auto it = data.merges.begin(); it != data.merges.end(); ++it)
        if (it.value() != 0)
            line(threeDigits(it.key()), QString::number(it.value()));
    return TextFileBytes(text);
}

bool WriteMappingFile(const QString& path, const TMappingFileData& data, QString* error)
{
    const QByteArray bytes = MappingFileBytes(data);
    QString reason;
    if (WriteWholeFile(path, bytes, &reason))
        return true;
    if (error)
        *error = QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason);
    return false;
}
