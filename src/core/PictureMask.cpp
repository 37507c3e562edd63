/*
 * Translates a picture mask into a regular expression with a small recursive-descent parser,
 * caches the compiled and anchored expression per picture, and rates a text as a whole match, a
 * possible start or no match. alternatives, sequence and item call one another as brackets and
 * braces nest, all moving one shared position through the picture.
 */
#include "PictureMask.h"

#include <QHash>
#include <QRegularExpression>

namespace {

class MaskParser
{
public:
    explicit MaskParser(const QString& picture) : m_p(picture) {}

    QString parse() { return alternatives(QChar()); }

private:
    bool atEnd() const { return m_i >= m_p.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_p.at(m_i); }

    // Sequences separated by commas, up to the closing character (none at the top level).
    QString alternatives(QChar close)
    {
        // Several alternatives become a non-capturing group: "Y,N" gives "(?:Y|N)".
        QStringList options{sequence(close)};
        while (peek() == QLatin1Char(',')) {
            ++m_i;
            options << sequence(close);
        }
        // A missing closing character is accepted, and the group simply ends with the picture.
        if (!close.isNull() && peek() == close)
            ++m_i;
        return options.size() == 1
                   ? options.first()
                   : QStringLiteral("(?:") + options.join(QLatin1Char('|')) + QLatin1Char(')');
    }

    QString sequence(QChar close)
    {
        QString out;
        while (!atEnd() && peek() != QLatin1Char(',') && (close.isNull() || peek() != close))
            out += item();
        return out;
    }

    QString item()
    {
        const QChar c = m_p.at(m_i++);
        switch (c.unicode()) {
        case '#':
            return QStringLiteral("\\d");
        case '?':
        case '&':
        case '~':
            return QStringLiteral("[A-Za-z]");
        case '@':
        case '!':
            return QStringLiteral(".");
        case ';':
            // ';' escapes the next character; at the end of the picture it yields nothing.
            return atEnd() ? QString() : QRegularExpression::escape(QString(m_p.at(m_i++)));
        case '*': {
            QString count;
            while (!atEnd() && peek().isDigit())
                count += m_p.at(m_i++);
            if (atEnd())
                return QString();
            // The repeated item is parsed right after the count: "*3#" gives "(?:\d){3}" and "*#"
            // gives "(?:\d)*".
            const QString repeated = QStringLiteral("(?:") + item() + QLatin1Char(')');
            return count.isEmpty() ? repeated + QLatin1Char('*')
                                   : repeated + QLatin1Char('{') + count + QLatin1Char('}');
        }
        case '[':
            // "[#]" gives "(?:\d)?"; with several alternatives, this outer group wraps their own
            // group.
            return QStringLiteral("(?:") + alternatives(QLatin1Char(']')) + QStringLiteral(")?");
        case '{':
            return QStringLiteral("(?:") + alternatives(QLatin1Char('}')) + QLatin1Char(')');
        default:
            // Any other character is escaped, so "-" matches only a hyphen.
            return QRegularExpression::escape(QString(c));
        }
    }

    // This refers to the caller's picture, so the parser must not outlive that string.
    const QString& m_p;
    qsizetype m_i = 0;
};

} // namespace

QString PictureMaskPattern(const QString& picture)
{
    return picture.isEmpty() ? QString() : MaskParser(picture).parse();
}

namespace {

// Each picture is parsed and compiled once: the imports hold a code to its picture on every line.
// The pictures are the program's own, a few dozen; the cache starts afresh past that.
const QRegularExpression& compiledPicture(const QString& picture)
{
    // The reference returned points into this table, and a later call can clear or grow it, so the
    // caller must use it at once.
    static thread_local QHash<QString, QRegularExpression> compiled;
    auto found = compiled.constFind(picture);
    if (found == compiled.constEnd()) {
        if (compiled.size() >= 256)
            compiled.clear();
        found = compiled.insert(picture, QRegularExpression(QRegularExpression::anchoredPattern(
                                             PictureMaskPattern(picture))));
    }
    return *found;
}

} // namespace

PictureFit PictureMatch(const QString& picture, const QString& text)
{
    if (picture.isEmpty())
        return PictureFit::Whole;
    const QRegularExpression& whole = compiledPicture(picture);
    const QRegularExpressionMatch match =
        whole.match(text, 0, QRegularExpression::PartialPreferCompleteMatch);
    if (match.hasMatch())
        return PictureFit::Whole;
    // An empty text the picture does not accept whole counts as Partial. An empty text the picture
    // does accept, such as for "[#]", counts as Whole, because the full match is checked first.
    return text.isEmpty() || match.hasPartialMatch() ? PictureFit::Partial : PictureFit::None;
}
