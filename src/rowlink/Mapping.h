#pragma once

#include "MappingFile.h"
#include "SourceText.h"
#include "importfile/ValueNormalization.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The mapper's mapping of source fields and constants onto an import layout. One destination
// field of the chosen layout: fed by a source field, or holding a constant.
struct TMappedField
{
    QString caption;
    QChar code;
    int sourceField = 0; // the source field that feeds it (1-based), 0 when unmapped
    QString constant;    // the value of an unmapped field, as the user set it
};

// The mapping being edited: the layout, which source field or constant feeds each of its
// fields, the merged source fields and the source settings. It knows nothing of windows; the
// mapper's window shows its rows and calls these commands. A command refused returns the message
// to show (empty when it was done); the window keeps its own modified state.
class TMapping
{
public:
    TMapping();

    // --- the layout and its fields
    // The layout index, -1 when none is chosen.
    int layout() const { return m_layout; }
    // Rebuilds the fields for the layout (0..28; anything else gives none), all unmapped and
    // blank. The merges stay.
    void loadSchema(int layout);
    const std::vector<TMappedField>& fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    // Whether some field is fed by a source field (constants alone do not count).
    bool mapsAnything() const;
    // The fields (0-based) that a source field feeds, in field order.
    std::vector<int> fieldsFedBy(int sourceField) const;

    // --- the source settings
    QString sourcePath;
    DecimalMode decimal = DecimalMode::Normal;
    SourceDelimiter delimiter = SourceDelimiter::None;
    HeaderMode header = HeaderMode::Read;

    // --- assigning (field is 0-based, sourceField 1-based)
    // Feeds the field from the source field; refused above MaxSourceField.
    QString mapField(int field, int sourceField);
    void unmapField(int field);
    // A source field dropped on a field: maps it, or unmaps it when it already feeds the field.
    QString dropOnField(int field, int sourceField);
    // The constant of an unmapped field, upper-cased; refused ("Cannot override!") for a mapped
    // field.
    QString setConstant(int field, const QString& value);

    // --- merges: entry n is the source field whose value is appended to field n, or 0
    int mergeInto(int sourceField) const;
    // Dropping field `dragged` on field `target`: merges it, or undoes the merge when it is the
    // one there already. Refused above MaxSourceField.
    QString toggleMerge(int dragged, int target);
    void clearMerges();
    // A record's split values with the merges applied: from the highest entry down, field n
    // becomes its value, a blank and field m's value at that moment.
    QStringList applyMerges(QStringList values) const;
    // A source line split with the delimiter and merged.
    QStringList recordFields(const QString& line) const;

    // --- what a record gives
    // The destination rows for a record's (merged) values: a mapped field takes its source
    // field's value, or NotAllocatedText when the record is shorter; an unmapped one its
    // constant; then stage 1 of the normalisation. Constants are never changed by it.
    std::vector<TDestinationRow> rowsForRecord(const QStringList& values) const;
    // The destination rows while no record is shown: mapped fields blank, constants as set.
    std::vector<TDestinationRow> rowsWithoutRecord() const;
    static QString NotAllocatedText(int sourceField);

    // --- Tools
    // Reloads the layout, clears the merges and maps every field whose caption equals a
    // non-empty header value ignoring case (a later value wins). Header values numbered above
    // MaxSourceField are left out and named in skipped. Returns the fields mapped.
    int mapByName(const QStringList& header, QString* skipped = nullptr);
    // Reloads the layout and clears the merges.
    void reset();

    // --- mapping files
    TMappingFileData toFileData() const;
    // Takes a mapping file's settings, layout (by name, ignoring case), fields, constants and
    // merges. A bad "Map" group stops the fields there and returns the message; the rest is
    // taken all the same.
    QString applyFileData(const TMappingFileData& data);

private:
    std::vector<TDestinationRow> rows(const QStringList* values) const;
    bool validField(int field) const { return field >= 0 && field < fieldCount(); }

    int m_layout = -1;
    std::vector<TMappedField> m_fields;
    std::array<int, MaxSourceField + 1> m_merges{};
};

// Why a source field above MaxSourceField is refused.
QString SourceFieldTooHighText(int sourceField);

// The hints of the two lists under the mouse: a destination row's caption, what its code accepts
// and the data mapped to it; a source field's value. Empty when there is nothing to say.
QString DestinationRowHint(const TDestinationRow& row);
QString SourceValueHint(const QString& value);

// Create Header: the layout's captions in layout order joined by the delimiter (each in double
// quotes for Comma); empty for no layout or no delimiter.
QString HeaderLine(int layout, SourceDelimiter delimiter);
// The proposed name of a header file, e.g. 1099MISC_2010_Header_Comma.
QString HeaderFileName(int layout, SourceDelimiter delimiter);
// The Tools menu's Create Header caption for the choices, with its enabled state.
QString CreateHeaderCaption(int layout, SourceDelimiter delimiter, bool* enabled = nullptr);
// The proposed name of a mapping or output file: the source's name without its extension and
// the layout name without "-" (EXAMPLE_SOURCE1099MISC).
QString ProposedFileName(const QString& sourcePath, int layout);
