#include "fuzz/Invariants.h"

#include "browser/Module1.h"

#include <algorithm>
#include <optional>

namespace invariants {

namespace {

const QString TypedPlaceholder = QStringLiteral("WRENFOLD125");
const QString PlusPlaceholder = QStringLiteral("WRENFOLD25");

bool isUnreserved(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
        || c == u'-' || c == u'.' || c == u'_' || c == u'~';
}

int upperHexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// The bytes that the text stands for, or nothing when it holds anything but unreserved
// characters, %XX in upper case and, where blanks may be "+", plus signs.
std::optional<QByteArray> decoded(QStringView text, bool plusIsBlank)
{
    QByteArray bytes;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (isUnreserved(c)) {
            bytes += char(c.unicode());
        } else if (c == u'+' && plusIsBlank) {
            bytes += ' ';
        } else if (c == u'%' && at + 2 < text.size() && upperHexDigit(text[at + 1]) >= 0
                   && upperHexDigit(text[at + 2]) >= 0) {
            bytes += char(upperHexDigit(text[at + 1]) * 16 + upperHexDigit(text[at + 2]));
            at += 2;
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

// Qt's own percent-encoding gives the length of what stands in a placeholder's place.
qsizetype encodedLength(const QString &query, bool plusIsBlank)
{
    return query.toUtf8().toPercentEncoding(plusIsBlank ? " " : "").size();
}

} // namespace

// Walks the template and the URL side by side: the text around the placeholders must be
// copied as it is, and what stands in each placeholder's place must decode to the query.
QStringList searchUrlFaults(const QByteArray &input)
{
    const qsizetype nul = input.indexOf('\0');
    const QString pattern = QString::fromUtf8(nul < 0 ? input : input.first(nul));
    const QString query = nul < 0 ? QString() : QString::fromUtf8(input.sliced(nul + 1));
    const QByteArray queryBytes = query.toUtf8();
    const QString url = Module1::FillTemplate(pattern, query);

    QStringList faults;
    qsizetype at = 0;
    for (qsizetype from = 0;;) {
        const qsizetype typed = pattern.indexOf(TypedPlaceholder, from);
        const qsizetype plus = pattern.indexOf(PlusPlaceholder, from);
        const qsizetype next = typed < 0 ? plus : plus < 0 ? typed : std::min(typed, plus);
        const QString literal = pattern.mid(from, next < 0 ? -1 : next - from);
        if (QStringView(url).sliced(at).left(literal.size()) != literal)
            return faults << QStringLiteral("template text at %1 is not kept").arg(from);
        at += literal.size();
        if (next < 0)
            break;
        const bool plusIsBlank = next == plus;
        const QStringView run = QStringView(url).sliced(at).first(
            std::min(encodedLength(query, plusIsBlank), url.size() - at));
        const std::optional<QByteArray> bytes = decoded(run, plusIsBlank);
        if (!bytes)
            faults << QStringLiteral("the query at %1 is not fully escaped: %2").arg(at).arg(run.left(80));
        else if (*bytes != queryBytes)
            faults << QStringLiteral("the query at %1 decodes to \"%2\"").arg(at).arg(QString::fromUtf8(*bytes).left(80));
        at += run.size();
        from = next + (plusIsBlank ? PlusPlaceholder : TypedPlaceholder).size();
    }
    if (at != url.size())
        faults << QStringLiteral("the URL has %1 characters too many").arg(url.size() - at);
    return faults;
}

} // namespace invariants
