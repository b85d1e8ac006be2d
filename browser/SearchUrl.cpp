#include "browser/Module1.h"

#include "browser/frmMain.h"

#include <QLineEdit>

namespace Module1 {

namespace {

const QString TypedPlaceholder = QStringLiteral("WRENFOLD125");
const QString PlusPlaceholder = QStringLiteral("WRENFOLD25");

// The query's UTF-8 bytes percent-encoded, each blank as given. Qt keeps A-Z a-z 0-9 - . _ ~
// as they are and writes the other bytes as %XX in upper case.
QString Encode(const QString &query, const QByteArray &blank)
{
    return QString::fromLatin1(query.toUtf8().toPercentEncoding(" ").replace(' ', blank));
}

} // namespace

QString BuildSearchUrl(int16_t N)
{
    return FillTemplate(EngineUrls.Item(N).value_or(QString()),
                        frmMain::instance().txtSearch->text());
}

// Both placeholders in one pass over the template, so nothing inserted is scanned again.
QString FillTemplate(const QString &pattern, const QString &query)
{
    const QString typed = Encode(query, "%20");
    const QString plus = Encode(query, "+");
    QString url;
    for (qsizetype at = 0; at < pattern.size();) {
        const QStringView rest = QStringView(pattern).sliced(at);
        if (rest.startsWith(TypedPlaceholder)) {
            url += typed;
            at += TypedPlaceholder.size();
        } else if (rest.startsWith(PlusPlaceholder)) {
            url += plus;
            at += PlusPlaceholder.size();
        } else {
            url += pattern.at(at++);
        }
    }
    return url;
}

} // namespace Module1
