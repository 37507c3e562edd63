/*
 * Holds the edited mapping as one TMappedField per field of the chosen layout and a merge table
 * indexed by source field number, and derives from them destination rows, mapping-file data,
 * hints, header tools and file names. loadSchema builds the fields, all unmapped. mapField,
 * dropOnField and setConstant edit one field, so that a field is either fed by a source field or
 * holds a constant. A record's values go through applyMerges before rows reads them by 1-based
 * source number. toFileData and applyFileData convert to and from a mapping file's map string,
 * defaults and merges.
 */
#include "Mapping.h"

#include "importfile/FieldTypeCode.h"
#include "importfile/ImportRecord.h"
#include "importfile/ImportSchemaTable.h"

#include <QFileInfo>

QString SourceFieldTooHighText(int sourceField)
{
    return QStringLiteral("Source field No. %1 cannot be mapped or merged: a mapping holds source "
                          "fields 1 to %2.")
        .arg(sourceField)
        .arg(MaxSourceField);
}

QString DestinationRowHint(const TDestinationRow& row)
{
    QString hint = row.caption + FieldTypeHint(row.code);
    const QString mapped = row.value.trimmed();
    // A blank or "N/A" value adds no "Data mapped" line.
    if (!mapped.isEmpty() && mapped != QLatin1String("N/A"))
        hint += QStringLiteral("\r\n\r\nData mapped = ") + mapped;
    return hint;
}

QString SourceValueHint(const QString& value)
{
    const QString shown = value.trimmed();
    return shown.isEmpty() ? QString() : QStringLiteral("Source Value = ") + shown;
}

namespace {

QString tooHighText(int sourceField)
{
    return SourceFieldTooHighText(sourceField);
}

QString layoutFileStem(int layout)
{
    return ImportLayoutName(layout).remove(QLatin1Char('-'));
}

} // namespace

TMapping::TMapping() = default;

void TMapping::loadSchema(int layout)
{
    m_fields.clear();
    // Any index outside 0..ImportLayoutCount-1 becomes -1, and the merge table is left untouched.
    m_layout = layout >= 0 && layout < ImportLayoutCount ? layout : -1;
    for (const QString& entry : BuildSchemaFields(m_layout))
        m_fields.push_back({.caption = FieldCaptionOf(entry),
                            .code = FieldTypeCodeOf(entry),
                            .sourceField = 0,
                            .constant = QString()});
}

bool TMapping::mapsAnything() const
{
    for (const TMappedField& field : m_fields)
        if (field.sourceField != 0)
            return true;
    return false;
}

std::vector<int> TMapping::fieldsFedBy(int sourceField) const
{
    std::vector<int> fed;
    for (int i = 0; i < fieldCount(); ++i)
        if (sourceField != 0 && m_fields[i].sourceField == sourceField)
            fed.push_back(i);
    return fed;
}

QString TMapping::mapField(int field, int sourceField)
{
    // A bad field index or a source number below 1 is ignored with no message, while a number
    // above MaxSourceField is refused with one. Mapping clears the constant.
    if (!validField(field) || sourceField < 1)
        return QString();
    if (sourceField > MaxSourceField)
        return tooHighText(sourceField);
    m_fields[field].sourceField = sourceField;
    m_fields[field].constant.clear();
    return QString();
}

void TMapping::unmapField(int field)
{
    if (!validField(field))
        return;
    m_fields[field].sourceField = 0;
    m_fields[field].constant.clear();
}

QString TMapping::dropOnField(int field, int sourceField)
{
    // Dropping the source field that already feeds the field undoes the mapping, and any other
    // drop replaces the earlier source.
    if (validField(field) && m_fields[field].sourceField == sourceField) {
        unmapField(field);
        return QString();
    }
    return mapField(field, sourceField);
}

QString TMapping::setConstant(int field, const QString& value)
{
    if (!validField(field))
        return QString();
    const TMappedField& target = m_fields[field];
    if (target.sourceField != 0)
        return QStringLiteral("Cannot override!\r\n\r\nDestination field \"") + target.caption +
               QStringLiteral("\" maps to source field ") + QString::number(target.sourceField);
    // The constant is stored trimmed and upper-cased, and an empty value clears it.
    m_fields[field].constant = value.trimmed().toUpper();
    return QString();
}

int TMapping::mergeInto(int sourceField) const
{
    return sourceField >= 1 && sourceField <= MaxSourceField ? m_merges[sourceField] : 0;
}

QString TMapping::toggleMerge(int dragged, int target)
{
    if (dragged < 1 || target < 1 || dragged == target)
        return QString();
    if (dragged > MaxSourceField || target > MaxSourceField)
        return tooHighText(std::max(dragged, target));
    // A target holds one merge: dragging 4 on 3 sets entry 3 to 4, dragging 4 on 3 again sets it
    // back to 0, and dragging 5 on 3 replaces the 4.
    m_merges[target] = m_merges[target] == dragged ? 0 : dragged;
    return QString();
}

void TMapping::clearMerges()
{
    m_merges.fill(0);
}

QStringList TMapping::applyMerges(QStringList values) const
{
    // Downward, so that a field merged into a lower one carries its own merges along.
    for (int n = MaxSourceField; n >= 1; --n) {
        const int m = m_merges[n];
        // A merge is skipped when the record lacks either field. With entry 2 = 3 and entry 3 = 4
        // on A, B, C, D, n = 3 makes field 3 "C D", and then n = 2 makes field 2 "B C D".
        if (m != 0 && values.size() >= std::max(n, m))
            values[n - 1] = values.at(n - 1) + QLatin1Char(' ') + values.at(m - 1);
    }
    return values;
}

QStringList TMapping::recordFields(const QString& line) const
{
    return applyMerges(SplitDelimitedLine(line, delimiter));
}

QString TMapping::NotAllocatedText(int sourceField)
{
    return QLatin1Char('(') + QString::number(sourceField) + QStringLiteral(") NOT ALLOCATED?");
}

std::vector<TDestinationRow> TMapping::rowsForRecord(const QStringList& values) const
{
    return rows(&values);
}

std::vector<TDestinationRow> TMapping::rowsWithoutRecord() const
{
    return rows(nullptr);
}

std::vector<TDestinationRow> TMapping::rows(const QStringList* values) const
{
    std::vector<TDestinationRow> rows;
    rows.reserve(m_fields.size());
    for (const TMappedField& field : m_fields) {
        QString value = field.constant;
        // With no record a mapped field is blank. With a record it takes value sourceField - 1, or
        // "(7) NOT ALLOCATED?" when field 7 is mapped but the record holds fewer than 7 values. An
        // unmapped field keeps its constant.
        if (field.sourceField != 0 && !values)
            value.clear();
        else if (field.sourceField != 0)
            value = field.sourceField <= values->size() ? values->at(field.sourceField - 1)
                                                        : NotAllocatedText(field.sourceField);
        rows.push_back({.caption = field.caption,
                        .value = value,
                        .sourceField = field.sourceField,
                        .code = field.code});
    }
    NormalizeDestinationValues(rows, decimal);
    return rows;
}

int TMapping::mapByName(const QStringList& header, QString* skipped)
{
    // Every earlier mapping, constant and merge is dropped before matching starts.
    reset();
    QStringList left;
    for (int i = 0; i < header.size(); ++i) {
        const QString& name = header.at(i);
        if (name.isEmpty())
            continue;
        // Each header column is compared with every field, so one caption can map several fields,
        // and a later column with the same caption remaps them to itself.
        for (TMappedField& field : m_fields) {
            if (field.caption.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            // Source numbers are i + 1, so columns from index MaxSourceField onward cannot be
            // stored and are listed instead.
            if (i + 1 > MaxSourceField) {
                left << name;
                continue;
            }
            field.sourceField = i + 1;
            field.constant.clear();
        }
    }
    if (skipped)
        *skipped = left.isEmpty() ? QString()
                                  : tooHighText(MaxSourceField + 1) + QLatin1Char(' ') +
                                        left.join(QStringLiteral(", "));
    int mapped = 0;
    for (const TMappedField& field : m_fields)
        mapped += field.sourceField != 0;
    return mapped;
}

void TMapping::reset()
{
    loadSchema(m_layout);
    clearMerges();
}

TMappingFileData TMapping::toFileData() const
{
    TMappingFileData data;
    data.fileSpec = sourcePath;
    data.decimal = decimal;
    data.delimiter = delimiter;
    data.header = header;
    data.form = m_layout >= 0 ? ImportLayoutName(m_layout) : QString();
    for (int i = 0; i < fieldCount(); ++i) {
        const TMappedField& field = m_fields[i];
        // Each field adds its source number as three digits, with 0 for unmapped, so fields fed by
        // 5, nothing and 12 give "005000012".
        data.map += QStringLiteral("%1").arg(field.sourceField, 3, 10, QLatin1Char('0'));
        if (field.sourceField != 0)
            continue;
        // Stored as shown: an unmapped amount as 0, an unmapped TIN type as N/A.
        std::vector<TDestinationRow> row{{.caption = field.caption,
                                          .value = field.constant,
                                          .sourceField = 0,
                                          .code = field.code}};
        NormalizeDestinationValues(row, decimal);
        // Defaults are keyed by 0-based field index and kept only when non-blank after
        // normalisation.
        if (!row.front().value.trimmed().isEmpty())
            data.defaults.insert(i, row.front().value.trimmed());
    }
    for (int n = 1; n <= MaxSourceField; ++n)
        if (m_merges[n] != 0)
            data.merges.insert(n, m_merges[n]);
    return data;
}

QString TMapping::applyFileData(const TMappingFileData& data)
{
    sourcePath = data.fileSpec;
    decimal = data.decimal;
    delimiter = data.delimiter;
    header = data.header;
    int layout = -1;
    // Names are compared ignoring case, and the last match wins. With no match, layout -1 is
    // loaded.
    for (int i = 0; i < ImportLayoutCount; ++i)
        if (ImportLayoutName(i).compare(data.form, Qt::CaseInsensitive) == 0)
            layout = i;
    loadSchema(layout);
    clearMerges();
    // Merge entries with a key outside 1..MaxSourceField or a value outside 0..MaxSourceField are
    // dropped.
    for (auto it = data.merges.begin(); it != data.merges.end(); ++it)
        if (it.key() >= 1 && it.key() <= MaxSourceField && it.value() >= 0 &&
            it.value() <= MaxSourceField)
            m_merges[it.key()] = it.value();
    // Constants are set first, so the map pass below can clear them for mapped fields.
    for (int i = 0; i < fieldCount(); ++i)
        m_fields[i].constant = data.defaults.value(i);
    // The map is read three characters per field. A shorter map leaves the remaining fields
    // unmapped, and the first bad group returns its message with the earlier fields already set.
    for (int i = 0; i < fieldCount() && (i + 1) * 3 <= data.map.size(); ++i) {
        const QString group = data.map.mid(i * 3, 3);
        bool ok = false;
        const int sourceField = group.toInt(&ok);
        if (!ok || sourceField < 0)
            return QStringLiteral("'%1' is not a valid integer value").arg(group);
        m_fields[i].sourceField = sourceField;
        if (sourceField != 0)
            m_fields[i].constant.clear();
    }
    return QString();
}

QString HeaderLine(int layout, SourceDelimiter delimiter)
{
    if (delimiter == SourceDelimiter::None)
        return QString();
    QStringList captions;
    for (const QString& entry : BuildSchemaFields(layout)) {
        const QString caption = FieldCaptionOf(entry);
        captions << (delimiter == SourceDelimiter::Comma
                         ? QLatin1Char('"') + caption + QLatin1Char('"')
                         : caption);
    }
    return captions.join(DelimiterChar(delimiter));
}

QString HeaderFileName(int layout, SourceDelimiter delimiter)
{
    return layoutFileStem(layout) + QStringLiteral("_2010_Header_") + DelimiterName(delimiter);
}

QString CreateHeaderCaption(int layout, SourceDelimiter delimiter, bool* enabled)
{
    const bool ready =
        delimiter != SourceDelimiter::None && layout >= 0 && layout < ImportLayoutCount;
    if (enabled)
        *enabled = ready;
    // A missing delimiter is reported before a missing layout, and the caption is enabled only
    // when both are valid.
    if (delimiter == SourceDelimiter::None)
        return QStringLiteral("Cannot Create Header File (Delimiter Required)");
    if (!ready)
        return QStringLiteral("Cannot Create Header File (Tax Form Required)");
    return QStringLiteral("&Create ") + DelimiterName(delimiter) +
           QStringLiteral(" Delimited Header File for ") + ImportLayoutName(layout);
}

QString ProposedFileName(const QString& sourcePath, int layout)
{
    // completeBaseName drops the directory and only the last suffix, so "pay.2010.txt" gives
    // "pay.2010" before the layout stem.
    return QFileInfo(sourcePath).completeBaseName() + layoutFileStem(layout);
}
