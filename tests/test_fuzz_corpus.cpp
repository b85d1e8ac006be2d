// Every input of the fuzzers' seed corpus, and every fault they found, through the same
// checks as under the fuzzers, so that a build without clang replays them too. The engine
// lists go the start-up's road here: the file in the program folder and LoadEngineLists.

#include "support/ProgramFixture.h"

#include "browser/Module1.h"
#include "fuzz/Invariants.h"

#include <QDir>
#include <QFile>

#include <vector>

using testsupport::ProgramFixture;

namespace {

struct Input {
    QString name;
    QByteArray content;
};

std::vector<Input> corpus(const char *target)
{
    const QDir folder(QStringLiteral(FUZZ_CORPUS) + u'/' + QLatin1String(target));
    std::vector<Input> inputs;
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            inputs.push_back({name, file.readAll()});
    }
    return inputs;
}

} // namespace

using FuzzCorpus = ProgramFixture;

TEST_F(FuzzCorpus, EngineListsKeepTheirInvariants)
{
    const std::vector<Input> inputs = corpus("engine_lists");
    ASSERT_FALSE(inputs.empty());
    for (const Input &input : inputs) {
        SCOPED_TRACE(input.name.toStdString());
        testsupport::resetProgram();
        writeList(input.content);
        Module1::LoadEngineLists();
        const QStringList faults = invariants::engineListFaults(input.content);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
}

TEST_F(FuzzCorpus, SearchUrlsKeepTheTemplateAndDecodeToTheQuery)
{
    const std::vector<Input> inputs = corpus("search_url");
    ASSERT_FALSE(inputs.empty());
    for (const Input &input : inputs) {
        SCOPED_TRACE(input.name.toStdString());
        const QStringList faults = invariants::searchUrlFaults(input.content);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
}
