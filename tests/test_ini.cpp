/*
 * Tests platform::IniFile, which parses list-file bytes and answers value(section, key) lookups.
 * The first table parses each row's bytes and compares one lookup with the expected UTF-8 text.
 * Its rows cover section and key matching, quotes, line ends, byte order mark, encodings, NUL
 * bytes and the 749-byte value cut. Further tests check that sections keep their keys apart and
 * that hostile inputs parse and answer within 3 seconds. The last two read a real file from disk
 * and expect empty answers for a missing path or a folder.
 */
#include "platform/IniFile.h"
#include "support/PrintQt.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <ostream>
#include <string>
#include <vector>

using namespace std::string_literals;
using platform::IniFile;

namespace {

// One lookup case: the file bytes, the section and key asked for, and the value expected.
struct Lookup {
    const char *name;
    std::string file; // std::string literals keep NUL bytes
    const char *section;
    const char *key;
    std::string expected; // UTF-8
};

// x749 is shared by the rows that test the length cut.
std::vector<Lookup> lookups()
{
    const std::string x749(749, 'x');
    // By these rows, ASCII letters in section and key names compare without case, and blanks
    // around keys and values are dropped. The first of duplicate keys or sections wins, and a
    // value is cut to 749 raw bytes without splitting a UTF-8 character. For example, 747 x plus a
    // two-byte character is 749 bytes and is kept, dropping the z. With 748 x, the character would
    // end at byte 750, so it is dropped whole.
    return {
        {"plain key", "[SE]\n1=Alpha\n", "SE", " 1", "Alpha"},
        {"lower-case section line", "[se]\n1=Alpha\n", "SE", " 1", "Alpha"},
        {"mixed-case request", "[URL]\n1=u\n", "uRl", " 1", "u"},
        {"blanks inside the brackets", "[  SE\t]\n1=Alpha\n", "SE", " 1", "Alpha"},
        {"text after the closing bracket", "[SE] more\n1=Alpha\n", "SE", " 1", "Alpha"},
        {"section line without closing bracket", "[SE\n1=Alpha\n", "SE", " 1", "Alpha"},
        {"indented section line", "  [SE]\n1=Alpha\n", "SE", " 1", "Alpha"},
        {"non-ASCII section name, ASCII letters folded", "[Gr\xC3\xB6\xC3\x9F" "e]\n1=a\n",
         "GR\xC3\xB6\xC3\x9F" "E", " 1", "a"},
        {"blanks around the key", "[SE]\n  7 = x\n", "SE", " 7", "x"},
        {"tabs around key and value", "[SE]\n\t7\t=\tx\t\n", "SE", " 7", "x"},
        {"key letter case", "[SE]\nName=a\n", "SE", "NAME", "a"},
        {"leading zero serves no engine", "[SE]\n07=x\n", "SE", " 7", ""},
        {"empty value", "[SE]\n1=\n", "SE", " 1", ""},
        {"only blanks after the equals sign", "[SE]\n1=   \n", "SE", " 1", ""},
        {"equals signs inside the value", "[URL]\n1=http://e/?q=WRENFOLD25&a==b\n", "URL", " 1",
         "http://e/?q=WRENFOLD25&a==b"},
        {"line without equals sign is no key", "[SE]\n1\n1 Alpha\n", "SE", " 1", ""},
        {"double quotes removed", "[SE]\n1=\"Alpha\"\n", "SE", " 1", "Alpha"},
        {"single quotes removed", "[SE]\n1='Alpha'\n", "SE", " 1", "Alpha"},
        {"blanks inside quotes kept", "[SE]\n1= \" Alpha \" \n", "SE", " 1", " Alpha "},
        {"unmatched quotes kept", "[SE]\n1=\"Alpha'\n", "SE", " 1", "\"Alpha'"},
        {"lone quote kept", "[SE]\n1=\"\n", "SE", " 1", "\""},
        {"only the outer pair removed", "[SE]\n1=\"\"A\"\"\n", "SE", " 1", "\"A\""},
        {"first of duplicate keys", "[SE]\n1=first\n 1 =second\n", "SE", " 1", "first"},
        {"repeated section adds nothing",
         "[SE]\n1=first\n[URL]\n1=u\n[se]\n1=second\n2=late\n", "SE", " 2", ""},
        {"repeated section leaves the first", "[SE]\n1=first\n[SE]\n1=second\n", "SE", " 1",
         "first"},
        {"keys before the first section", "1=orphan\n[SE]\n2=b\n", "SE", " 1", ""},
        {"next section ends the previous", "[SE]\n[URL]\n1=u\n", "SE", " 1", ""},
        {"CR LF line ends", "[SE]\r\n1=Alpha\r\n2=Beta\r\n", "SE", " 1", "Alpha"},
        {"last line without line end", "[SE]\n1=Alpha", "SE", " 1", "Alpha"},
        {"lone CR is no line end", "[SE]\n1=a\r2=b\n", "SE", " 1", "a\r2=b"},
        {"UTF-8 byte order mark", "\xEF\xBB\xBF[SE]\n1=Alpha\n", "SE", " 1", "Alpha"},
        {"UTF-8 value", "[SE]\n1=Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x94\x8D\n", "SE", " 1",
         "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x94\x8D"},
        {"Windows-1252 value", "[SE]\n1=Caf\xE9 \x80 \x93q\x94 \x9F\n", "SE", " 1",
         "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xC5\xB8"},
        {"Windows-1252 undefined bytes", "[SE]\n1=\x81\x8D\x8F\x90\x9D\n", "SE", " 1",
         "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"overlong UTF-8 read as Windows-1252", "[SE]\n1=\xC0\xAF\n", "SE", " 1",
         "\xC3\x80\xC2\xAF"},
        {"encoded surrogate read as Windows-1252", "[SE]\n1=\xED\xA0\x80\n", "SE", " 1",
         "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"NUL ends the value", "[SE]\n1=Al\0pha\n"s, "SE", " 1", "Al"},
        {"NUL inside quotes", "[SE]\n1=\"Al\0pha\"\n"s, "SE", " 1", "Al"},
        {"NUL in another line", "[SE]\n\0\n1=Alpha\n"s, "SE", " 1", "Alpha"},
        {"800 characters cut to 749", "[SE]\n1=" + std::string(800, 'x') + "\n", "SE", " 1", x749},
        {"749 characters kept whole", "[SE]\n1=" + x749 + "\n", "SE", " 1", x749},
        {"blanks after a long value dropped before the cut",
         "[SE]\n1=" + std::string(740, 'x') + std::string(20, ' ') + "\n", "SE", " 1",
         std::string(740, 'x')},
        {"two-byte character ending at the cut kept", "[SE]\n1=" + std::string(747, 'x') + "\xC3\xA9z\n",
         "SE", " 1", std::string(747, 'x') + "\xC3\xA9"},
        {"two-byte character across the cut dropped", "[SE]\n1=" + std::string(748, 'x') + "\xC3\xA9\n",
         "SE", " 1", std::string(748, 'x')},
        {"four-byte character across the cut dropped",
         "[SE]\n1=" + std::string(746, 'x') + "\xF0\x9F\x94\x8D\n", "SE", " 1",
         std::string(746, 'x')},
        {"Windows-1252 value cut at 749 bytes", "[SE]\n1=\xE9" + std::string(799, 'x') + "\n",
         "SE", " 1", "\xC3\xA9" + std::string(748, 'x')},
        {"missing section", "[SE]\n1=Alpha\n", "DEF", " 1", ""},
        {"missing key", "[SE]\n1=Alpha\n", "SE", " 2", ""},
        {"empty file", "", "SE", " 1", ""},
    };
}

TEST(IniFile, LooksUpValuesByTheListFileRules)
{
    for (const Lookup &row : lookups()) {
        SCOPED_TRACE(row.name);
        // fromStdString copies the whole length of the std::string, so NUL bytes in a row's file
        // reach the parser.
        const IniFile ini = IniFile::parse(QByteArray::fromStdString(row.file));
        // Expected text is built from data plus an explicit size, so the comparison does not stop
        // at a NUL byte.
        EXPECT_EQ(ini.value(QString::fromUtf8(row.section), QString::fromUtf8(row.key)),
                  QString::fromUtf8(row.expected.data(), qsizetype(row.expected.size())));
    }
}

// Key 1 exists in all three sections with different values, and DEF has no key 2, which must
// answer empty.
TEST(IniFile, KeepsLooseSectionsAndKeysApart)
{
    const IniFile ini = IniFile::parse("[SE]\n1=Alpha\n2=Beta\n[URL]\n1=http://a/\n[DEF]\n1=3\n");
    EXPECT_EQ(ini.value("SE", " 2"), "Beta");
    EXPECT_EQ(ini.value("URL", " 1"), "http://a/");
    EXPECT_EQ(ini.value("DEF", " 1"), "3");
    EXPECT_EQ(ini.value("DEF", " 2"), "");
}

struct HostileFile {
    const char *name;
    QByteArray content;
    const char *section;
    const char *key;
    QString expected;
};

// Fixed seed 2024, so the 8 MiB of garbage are the same bytes on every run and a failure can be
// repeated.
QByteArray randomBytes(qsizetype size)
{
    QRandomGenerator generator(2024);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Builds sections [S1] to [Scount], each with 1=v<n>; the test asks for s99999 in lower case, so
// case folding is exercised across many sections.
QByteArray manySections(int count)
{
    QByteArray content;
    for (int n = 1; n <= count; ++n)
        content += "[S" + QByteArray::number(n) + "]\n1=v" + QByteArray::number(n) + "\n";
    return content;
}

// Builds one [SE] section with keys 1..count, each valued its own number.
QByteArray manyKeys(int count)
{
    QByteArray content = "[SE]\n";
    for (int n = 1; n <= count; ++n)
        content += QByteArray::number(n) + "=" + QByteArray::number(n) + "\n";
    return content;
}

TEST(IniFile, StaysFastOnHostileContent)
{
    // 10 MiB = 10485760 bytes, the size of most hostile bodies below.
    const qsizetype tenMegabytes = 10 * 1024 * 1024;
    // Among these rows, the lone CR file stays one line, since a lone CR is no line end, so key 2
    // never exists. In the last row, every one of the 1000000 newlines becomes "[]\n", giving a
    // million sections with an empty name that is then looked up.
    const std::vector<HostileFile> files = {
        {"binary garbage", "[SE]\n1=ok\n" + randomBytes(8 * 1024 * 1024), "SE", " 1", "ok"},
        {"no line end at all", "[SE]" + QByteArray(tenMegabytes, '='), "SE", " 1", ""},
        {"10 MB value line", "[SE]\n1=" + QByteArray(tenMegabytes, 'x') + "\n2=b\n", "SE", " 2", "b"},
        {"10 MB section name", "[" + QByteArray(tenMegabytes, 'S') + "\n[SE]\n1=a\n", "SE", " 1", "a"},
        {"10 MB of lone CRs", "[SE]\n1=a" + QByteArray(tenMegabytes, '\r'), "SE", " 2", ""},
        {"NUL bytes only", QByteArray(tenMegabytes, '\0'), "SE", " 1", ""},
        {"NUL bytes between lines", "[SE]\n" + QByteArray(tenMegabytes, '\0') + "\n1=a\n", "SE", " 1", "a"},
        {"100k sections", manySections(100000), "s99999", " 1", "v99999"},
        {"300k keys in one section", manyKeys(300000), "SE", " 299999", "299999"},
        {"1M empty sections", QByteArray(1000000, '\n').replace("\n", "[]\n"), "", " 1", ""},
    };
    for (const HostileFile &file : files) {
        SCOPED_TRACE(file.name);
        QElapsedTimer timer;
        timer.start();
        const IniFile ini = IniFile::parse(file.content);
        // Fifty extra lookups per file, so lookup cost as well as parse cost falls inside the 3000
        // ms bound.
        for (int n = 1; n <= 50; ++n)
            ini.value(file.section, " " + QString::number(n));
        EXPECT_EQ(ini.value(file.section, file.key), file.expected);
        // The 3000 ms bound covers the parse plus all 51 lookups of one file.
        EXPECT_LT(timer.elapsed(), 3000);
    }
}

TEST(IniFile, ReadsAFileOnDisk)
{
    // The temporary folder and the file written into it are removed when the folder object is
    // destroyed.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("Tetherline.dll");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // CR LF line ends and blanks around a key, as written to disk, must read the same as in the
    // parsed cases.
    file.write("[SE]\r\n 1 = Alpha\r\n[URL]\r\n1=http://a/?q=WRENFOLD25\r\n");
    file.close();

    const IniFile ini = IniFile::read(path);
    EXPECT_EQ(ini.value("SE", " 1"), "Alpha");
    EXPECT_EQ(ini.value("URL", " 1"), "http://a/?q=WRENFOLD25");
}

TEST(IniFile, MissingOrUnreadableFileAnswersEmpty)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A path that does not exist and a folder path, which cannot be read as a file, must both
    // answer empty.
    for (const QString &path : {folder.filePath("missing.dll"), folder.path()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(IniFile::read(path).value("SE", " 1"), "");
    }
}

} // namespace
