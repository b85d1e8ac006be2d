#include "fuzz/Invariants.h"

#include "browser/Module1.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <array>
#include <optional>

namespace invariants {

namespace {

constexpr qsizetype MaxValueBytes = 749;

// The character the reader makes of each byte from 0x80 up in a value that is not UTF-8,
// asked of the reader itself: the code page's table is the INI tests' business, not ours.
const std::array<QChar, 128> &windows1252High()
{
    static const std::array<QChar, 128> table = [] {
        std::array<QChar, 128> high{};
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const QString value = platform::IniFile::parse(QByteArray("[s]\nk=") + char(byte))
                                      .value(QStringLiteral("s"), QStringLiteral("k"));
            high[byte - 0x80] = value.size() == 1 ? value.front() : QChar();
        }
        return high;
    }();
    return table;
}

// The value as bytes in the Windows code page, or nothing where a character has no byte.
std::optional<QByteArray> asWindows1252(const QString &value)
{
    const std::array<QChar, 128> &high = windows1252High();
    QByteArray bytes;
    for (const QChar c : value) {
        if (c.unicode() < 0x80) {
            bytes += char(c.unicode());
            continue;
        }
        const auto found = std::find(high.begin(), high.end(), c);
        if (found == high.end())
            return std::nullopt;
        bytes += char(0x80 + (found - high.begin()));
    }
    return bytes;
}

// Well-formed UTF-16 (no lone surrogate), no NUL, no line feed.
bool isValidText(const QString &value)
{
    return QString::fromUtf8(value.toUtf8()) == value && !value.contains(QChar(u'\0'))
        && !value.contains(u'\n');
}

// Each entry must be text that stands in the file in at most 749 bytes, as UTF-8 or in the
// Windows code page.
void checkList(QStringList &faults, const char *name, const Module1::TextList &list, int count,
               const QByteArray &content)
{
    if (list.Count() != count) {
        faults << QStringLiteral("%1 holds %2 entries, not %3").arg(name).arg(list.Count()).arg(count);
        return;
    }
    for (int n = 1; n <= count; ++n) {
        const QString value = list.Item(n).value_or(QString());
        const QString entry = QStringLiteral("%1 %2 \"%3\"").arg(name).arg(n).arg(value.left(40));
        if (!isValidText(value)) {
            faults << entry + QStringLiteral(" is not valid text");
            continue;
        }
        const QByteArray utf8 = value.toUtf8();
        const std::optional<QByteArray> cp1252 = asWindows1252(value);
        const auto fromTheFile = [&content](const QByteArray &bytes) {
            return bytes.size() <= MaxValueBytes && content.contains(bytes);
        };
        if (!fromTheFile(utf8) && !(cp1252 && fromTheFile(*cp1252)))
            faults << entry + QStringLiteral(" (%1 bytes as UTF-8) is not at most %2 bytes of the file")
                                  .arg(utf8.size()).arg(MaxValueBytes);
    }
}

} // namespace

QStringList engineListFaults(const QByteArray &content)
{
    QStringList faults;
    checkList(faults, "SE", Module1::EngineNames, Module1::EngineCount, content);
    checkList(faults, "URL", Module1::EngineUrls, Module1::EngineCount, content);
    checkList(faults, "DEF", Module1::DefaultEngines, Module1::DefaultEngineCount, content);
    return faults;
}

} // namespace invariants
