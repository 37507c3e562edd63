/*
 * Turns the print values a form type states as data into text for an image token, a paper item or
 * a raw job, and tells a raw layout where such a value prints and whether it moves when it prints
 * nothing. The builders fill a TPrintValue, and a null text becomes an empty one that the readers
 * take as the default. PrintValueText reads the row's current record by the value's kind and hands
 * ListLine values to PrintValueList. The descriptor helpers and TFormField's setters attach a
 * value to a token, a Copy A item or a raw item, stamped with the field's name.
 */
#include "PrintValue.h"

#include "FormDescriptor.h"
#include "core/AmountFormat.h"
#include "core/Money.h"
#include "core/TextFields.h"
#include "db/Table.h"

namespace {

// A null pointer gives an empty text, and each reader below takes that as its default: the "X"
// mark, the usual picture, or no affix.
QString latin(const char* text)
{
    return text ? QString::fromLatin1(text) : QString();
}

TPrintValue valueOf(TPrintValue::Kind kind, const char* field)
{
    TPrintValue v;
    v.kind = kind;
    v.field = latin(field);
    return v;
}

TPrintValue markOf(TPrintValue::Kind kind, const char* field, const char* mark)
{
    TPrintValue v = valueOf(kind, field);
    v.mark = latin(mark);
    return v;
}

QString pictureOf(const TPrintValue& value, const QString& usual)
{
    return value.picture.isEmpty() ? usual : value.picture;
}

} // namespace

TPrintValue MarkOf(const char* field, const char* mark)
{
    return markOf(TPrintValue::Kind::Mark, field, mark);
}

TPrintValue InverseMarkOf(const char* field, const char* mark)
{
    return markOf(TPrintValue::Kind::InverseMark, field, mark);
}

// The mark goes at `clearColumn` when the flag is clear, and PrintValueColumn chooses between that
// column and the item's own.
TPrintValue MarkEitherOf(const char* field, float clearColumn, const char* mark)
{
    TPrintValue v = markOf(TPrintValue::Kind::MarkEither, field, mark);
    v.otherColumn = clearColumn;
    return v;
}

TPrintValue ForcedAmountOf(const char* field, const char* flag, const char* picture)
{
    TPrintValue v = valueOf(TPrintValue::Kind::ForcedAmount, field);
    v.flag = latin(flag);
    v.picture = latin(picture);
    return v;
}

TPrintValue AmountWithSuffix(const char* field, const char* suffix, const char* picture)
{
    TPrintValue v = valueOf(TPrintValue::Kind::AmountSuffix, field);
    v.affix = latin(suffix);
    v.picture = latin(picture);
    return v;
}

TPrintValue TextWithPrefix(const char* field, const char* prefix)
{
    TPrintValue v = valueOf(TPrintValue::Kind::TextPrefix, field);
    v.affix = latin(prefix);
    return v;
}

TPrintValue CountOf(const char* field, const char* picture, TPrintValue::Shown shown)
{
    TPrintValue v = valueOf(TPrintValue::Kind::Count, field);
    v.picture = latin(picture);
    v.shown = shown;
    return v;
}

TPrintValue ListLineOf(int index, QStringList fields)
{
    TPrintValue v = valueOf(TPrintValue::Kind::ListLine, nullptr);
    v.index = index;
    v.fields = std::move(fields);
    return v;
}

// PrintValueList uses a function-built list in place of `fields`, which this overload leaves
// empty.
TPrintValue ListLineOf(int index, QStringList (*lines)(Table& row, TextLetters letters))
{
    TPrintValue v = valueOf(TPrintValue::Kind::ListLine, nullptr);
    v.index = index;
    v.lines = lines;
    return v;
}

QStringList PrintValueList(const TPrintValue& value, Table& row, TextLetters letters)
{
    if (value.lines)
        return value.lines(row, letters);
    QStringList list;
    for (const QString& name : value.fields) {
        const QString text = FieldText(row.fieldByName(name), letters).trimmed();
        if (!text.isEmpty())
            list.append(text);
    }
    return list;
}

QString PrintValueText(const TPrintValue& value, Table& row, TPrintTarget target, bool suppressZero,
                       const QString& usualPicture)
{
    using K = TPrintValue::Kind;
    const QString paperMark = value.mark.isEmpty() ? QStringLiteral("X") : value.mark;
    // Only a raw job asks for printer letters; images and paper get the text as held.
    const TextLetters letters =
        target == TPrintTarget::Raw ? TextLetters::Printer : TextLetters::Held;
    // An image prints "+" or "," so that both states of every flag show; paper and raw jobs print
    // the mark or nothing.
    const auto mark = [target, &paperMark](bool set) {
        if (target == TPrintTarget::Image)
            return set ? QStringLiteral("+") : QStringLiteral(",");
        return set ? paperMark : QString();
    };
    switch (value.kind) {
    case K::Mark:
        return mark(row.fieldByName(value.field).asBool());
    case K::InverseMark:
        return mark(!row.fieldByName(value.field).asBool());
    case K::MarkEither:
        // A form image has a box for each answer: the pair of marks serves it.
        return target == TPrintTarget::Image ? mark(row.fieldByName(value.field).asBool())
                                             : paperMark;
    case K::ForcedAmount:
        return FormatAmountIf(pictureOf(value, usualPicture), row.fieldByName(value.flag).asBool(),
                              row.fieldByName(value.field).asMoney());
    case K::AmountSuffix: {
        const Money amount = row.fieldByName(value.field).asMoney();
        // A zero prints nothing, whatever suppressZero says.
        if (amount.isZero())
            return QString();
        return FormatPictureAmount(pictureOf(value, usualPicture), amount) + value.affix;
    }
    case K::TextPrefix: {
        const QString text = FieldText(row.fieldByName(value.field), letters);
        return text.trimmed().isEmpty() ? QString() : value.affix + text;
    }
    case K::Count: {
        const qint64 count = row.fieldByName(value.field).asInteger();
        using S = TPrintValue::Shown;
        // Always defers to the zero preference, so a count of 0 prints only while suppressZero is
        // false. A negative count passes NonZero but not Positive.
        const bool shown = value.shown == S::Positive  ? count > 0
                           : value.shown == S::NonZero ? count != 0
                           : value.shown == S::ZeroToo ? true
                                                       : count != 0 || !suppressZero;
        if (!shown)
            return QString();
        // Without a picture, "0" lets FormatFloat write the digits as they are; the count passes
        // through Money as whole dollars.
        const QString digits =
            FormatFloat(value.picture.isEmpty() ? QStringLiteral("0") : value.picture,
                        Money::fromDollars(count));
        // The last place is kept out of the blanking, so a count of 0 still shows its final "0".
        if (value.shown == S::ZeroToo)
            return BlankLeadingZeros(digits.chopped(1)) + digits.back();
        return BlankLeadingZeros(digits);
    }
    case K::ListLine:
        return PrintValueList(value, row, letters).value(value.index - 1);
    }
    return QString();
}

// List lines move on both printers and forced amounts only on the laser. Counts move only on the
// laser and only when their Shown is Always; every other kind stays put.
bool PrintValueMovesWhenEmpty(const TPrintValue& value, bool laser)
{
    using K = TPrintValue::Kind;
    switch (value.kind) {
    case K::ListLine:
        return true;
    case K::ForcedAmount:
        return laser;
    case K::Count:
        return laser && value.shown == TPrintValue::Shown::Always;
    default:
        return false;
    }
}

float PrintValueColumn(const TPrintValue& value, Table& row, float column)
{
    if (value.kind == TPrintValue::Kind::MarkEither && !row.fieldByName(value.field).asBool())
        return value.otherColumn;
    return column;
}

// --- the descriptors' items of a value kind ----------------------------------------------------

TFormToken ValueToken(const QString& token, TPrintValue value)
{
    // The field is copied into the token before the value is moved from, so both carry the name.
    TFormToken t{.token = token, .kind = TFormToken::Kind::Text, .field = value.field};
    t.value = std::move(value);
    return t;
}

TPrintItem ValueItem(float column, float line, TPrintValue value)
{
    TPrintItem item{
        .kind = TPrintItem::Kind::Text, .column = column, .line = line, .field = value.field};
    item.value = std::move(value);
    return item;
}

TRawItem RawValue(float row, float column, TPrintValue value)
{
    TRawItem item{.kind = TRawItem::Kind::Text, .row = row, .column = column, .field = value.field};
    item.value = std::move(value);
    return item;
}

// The token gets a copy and the paper side takes the moved value, so both print the same kind
// under this field's name.
TFormField& TFormField::printedAs(TPrintValue value)
{
    tokenPrints(value);
    return paperPrints(std::move(value));
}

TFormField& TFormField::tokenPrints(TPrintValue value)
{
    // Whatever field the builder named is replaced by this form field's own.
    value.field = field;
    tokenValue = std::move(value);
    return *this;
}

TFormField& TFormField::paperPrints(TPrintValue value)
{
    value.field = field;
    paperValue = std::move(value);
    return *this;
}

TFormField& TFormField::inverseTokenAs(const char* token)
{
    inverseToken = latin(token);
    return *this;
}
