#include "platform/IniFile.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// The engine list file is a few kilobytes, and a download stops at 16 MiB; reading no more
// bounds the index of a hostile file to a few hundred megabytes.
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimBlanks(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QByteArrayView unquoted(QByteArrayView value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

// The service hands back a C string: whatever follows a NUL is lost.
QByteArrayView uptoNul(QByteArrayView value)
{
    const void *nul = std::memchr(value.data(), '\0', size_t(value.size()));
    return nul ? value.first(static_cast<const char *>(nul) - value.data()) : value;
}

// Length of the well-formed UTF-8 sequence at the start of text, or 0 when there is none.
int utf8SequenceLength(QByteArrayView text)
{
    const auto byte = [&text](qsizetype at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char lowest = 0x80;
    unsigned char highest = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        highest = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = lead == 0xF0 ? 0x90 : 0x80;
        highest = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < lowest || byte(1) > highest)
        return 0;
    for (int at = 2; at < length; ++at) {
        if ((byte(at) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// The longest prefix of whole characters within limit bytes, or -1 when the text is not
// UTF-8. Only the bytes up to the character at the limit are judged: they are all we show.
qsizetype utf8PrefixLength(QByteArrayView text, qsizetype limit)
{
    qsizetype at = 0;
    while (at < text.size()) {
        const int length = utf8SequenceLength(text.sliced(at));
        if (length == 0)
            return -1;
        if (at + length > limit)
            break;
        at += length;
    }
    return at;
}

QString fromWindows1252(QByteArrayView text)
{
    // 0x80 to 0x9F; the five bytes the code page leaves undefined stand for themselves.
    static constexpr char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    QString result(text.size(), Qt::Uninitialized);
    QChar *out = result.data();
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = QChar(byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char16_t(byte));
    }
    return result;
}

QString decodeValue(QByteArrayView raw)
{
    const QByteArrayView value = uptoNul(unquoted(raw));
    const qsizetype utf8Length = utf8PrefixLength(value, IniFile::MaxValueBytes);
    if (utf8Length >= 0)
        return QString::fromUtf8(value.first(utf8Length));
    const qsizetype bytes = std::min<qsizetype>(value.size(), IniFile::MaxValueBytes);
    return fromWindows1252(value.first(bytes));
}

// The line that starts at "at", without its LF or CR LF; "at" moves on past it.
QByteArrayView takeLine(const char *&at, const char *end)
{
    const auto *newline = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
    const char *lineEnd = newline ? newline : end;
    if (newline && lineEnd > at && lineEnd[-1] == '\r')
        --lineEnd;
    const QByteArrayView line(at, lineEnd - at);
    at = newline ? newline + 1 : end;
    return line;
}

// The text between "[" and "]", or up to the line's end where "]" is missing.
QByteArrayView sectionName(QByteArrayView line)
{
    const qsizetype close = line.indexOf(']');
    return trimBlanks(line.sliced(1, (close < 0 ? line.size() : close) - 1));
}

QByteArray foldedName(const QString &name)
{
    return trimBlanks(name.toUtf8()).toByteArray().toLower();
}

} // namespace

IniFile IniFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray content = file.read(MaxFileBytes);
    content.squeeze(); // read() leaves room for the most it may read
    return parse(content);
}

IniFile IniFile::parse(const QByteArray &content)
{
    IniFile ini;
    ini.text = content;
    ini.foldedText = content.toLower(); // ASCII letters only: other bytes stay as they are
    const char *const begin = ini.text.constData();
    const char *const end = begin + ini.text.size();
    const auto folded = [&ini, begin](QByteArrayView part) {
        return QByteArrayView(ini.foldedText.constData() + (part.data() - begin), part.size());
    };

    const char *at = begin;
    if (QByteArrayView(content).startsWith("\xEF\xBB\xBF"))
        at += 3;
    int section = -1; // where key lines go; -1 before the first section and in a repeated one
    while (at < end) {
        const QByteArrayView line = trimBlanks(takeLine(at, end));
        if (line.startsWith('[')) {
            const QByteArrayView name = folded(sectionName(line));
            section = ini.sectionNumbers.contains(name) ? -1 : int(ini.sectionNumbers.size());
            if (section >= 0)
                ini.sectionNumbers.insert(name, section);
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (section < 0 || equals < 0)
            continue;
        const KeyName name{section, folded(trimBlanks(line.first(equals)))};
        if (!ini.values.contains(name))
            ini.values.insert(name, trimBlanks(line.sliced(equals + 1)));
    }
    return ini;
}

QString IniFile::value(const QString &section, const QString &key) const
{
    const auto number = sectionNumbers.constFind(foldedName(section));
    if (number == sectionNumbers.cend())
        return {};
    const QByteArray name = foldedName(key);
    const auto value = values.constFind(KeyName{*number, name});
    return value == values.cend() ? QString() : decodeValue(*value);
}

} // namespace platform
