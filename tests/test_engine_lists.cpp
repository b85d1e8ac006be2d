/*
 * Tests Module1::LoadEngineLists, which reads the list file placed by the fixture's writeList. It
 * fills three TextLists: EngineNames and EngineUrls with 50 entries each, and DefaultEngines with
 * 25. The cases check how keys and values are read, that a missing file still gives full lists of
 * empty texts, and that hostile files load within two seconds with full lists and bounded entries.
 */
#include "support/ProgramFixture.h"

#include "browser/Module1.h"

#include <QElapsedTimer>

#include <random>

using testsupport::ProgramFixture;

namespace {

QString entry(const Module1::TextList &list, int n)
{
    return list.Item(n).value_or(QStringLiteral("<none>"));
}

} // namespace

using EngineLists = ProgramFixture;

// One file that puts each reading rule to work; entry N must be the value of key N.
TEST_F(EngineLists, ReadTheFileByItsRules)
{
    // 800 characters long, while entry 4 is expected as 749 'x', so values are cut to 749
    // characters.
    const QByteArray longValue(800, 'x');
    // By the table below: "[se]" counts as the engine-name section despite its case, and blanks
    // around keys and values are dropped. "07" does not fill entry 7, and only the first '='
    // splits "a=b=c". Keys past the count, like 51 and DEF 26, are ignored. Both CR LF and LF end
    // lines.
    writeList("[Other]\r\n"
              "1=not an engine\r\n"
              "[se]\r\n"
              "1=Plain\r\n"
              "  2  =  Blanks around  \r\n"
              "07=Leading zero\r\n"
              "3=\r\n"
              "4=" + longValue + "\r\n"
              "5=a=b=c\n"
              "51=Beyond the count\n"
              "[URL]\n"
              "1=http://example.test/?q=WRENFOLD25\n"
              "50=last\n"
              "[DEF]\n"
              "1=3\n"
              "25=12\n"
              "26=13\n");

    Module1::LoadEngineLists();

    // The counts are fixed at 50, 50 and 25 whatever the file holds.
    EXPECT_EQ(Module1::EngineNames.Count(), 50);
    EXPECT_EQ(Module1::EngineUrls.Count(), 50);
    EXPECT_EQ(Module1::DefaultEngines.Count(), 25);
    const struct {
        const Module1::TextList &list;
        int n;
        QString expected;
    } cases[] = {
        {Module1::EngineNames, 1, "Plain"},
        {Module1::EngineNames, 2, "Blanks around"},
        {Module1::EngineNames, 7, ""},
        {Module1::EngineNames, 3, ""},
        {Module1::EngineNames, 4, QString(749, 'x')},
        {Module1::EngineNames, 5, "a=b=c"},
        {Module1::EngineNames, 50, ""},
        {Module1::EngineNames, 51, "<none>"},
        {Module1::EngineUrls, 1, "http://example.test/?q=WRENFOLD25"},
        {Module1::EngineUrls, 50, "last"},
        {Module1::DefaultEngines, 1, "3"},
        {Module1::DefaultEngines, 25, "12"},
        {Module1::DefaultEngines, 26, "<none>"},
        {Module1::DefaultEngines, 0, "<none>"},
    };
    // The entry number goes in the failure message because these cases carry no SCOPED_TRACE.
    for (const auto &c : cases)
        EXPECT_EQ(entry(c.list, c.n), c.expected) << "entry " << c.n;
}

TEST_F(EngineLists, WithoutTheFileHoldEmptyTexts)
{
    // No writeList here, so no file is present.
    Module1::LoadEngineLists();

    ASSERT_EQ(Module1::EngineNames.Count(), 50);
    ASSERT_EQ(Module1::EngineUrls.Count(), 50);
    ASSERT_EQ(Module1::DefaultEngines.Count(), 25);
    for (int n = 1; n <= 50; ++n) {
        EXPECT_EQ(entry(Module1::EngineNames, n), "");
        EXPECT_EQ(entry(Module1::EngineUrls, n), "");
    }
}

TEST_F(EngineLists, HostileFilesStillGiveFullListsQuickly)
{
    // A fixed seed, so every run feeds the same 1 MiB of garbage.
    std::mt19937 random(7);
    QByteArray garbage(1 << 20, '\0');
    for (char &byte : garbage)
        byte = static_cast<char>(random());
    // NUL bytes inside values and inside a section header. Taking sizeof minus 1 drops only the
    // literal's final NUL and keeps the inner ones.
    const char nulBytes[] = "[SE]\n1=ab\0cd\n2=\0\n[\0URL]\n1=x\n";
    const QByteArray nuls = QByteArray(nulBytes, sizeof nulBytes - 1) + QByteArray(1000, '\0');

    const struct {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"binary garbage", garbage},
        {"no newline", "[SE]1=a 2=b [URL] 1=c" + QByteArray(100000, '=')},
        {"a 10 MB line", "[SE]\n1=" + QByteArray(10 << 20, 'y') + "\n2=two\n"},
        {"NUL bytes", nuls},
        {"many sections", QByteArray("[SE]\n").repeated(100000) + "1=late\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears program state between inputs so one case's entries cannot leak into the next.
        testsupport::resetProgram();
        writeList(c.content);
        QElapsedTimer clock;
        clock.start();

        Module1::LoadEngineLists();

        EXPECT_LT(clock.elapsed(), 2000);
        EXPECT_EQ(Module1::EngineNames.Count(), 50);
        EXPECT_EQ(Module1::EngineUrls.Count(), 50);
        EXPECT_EQ(Module1::DefaultEngines.Count(), 25);
        for (int n = 1; n <= 50; ++n) {
            // The same 749-character cut as for a normal long value must hold on hostile input.
            EXPECT_LE(entry(Module1::EngineNames, n).size(), 749);
            EXPECT_LE(entry(Module1::EngineUrls, n).size(), 749);
        }
    }
}
