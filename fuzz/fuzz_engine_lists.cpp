// Any bytes as the downloaded engine list, read by the INI reader and looked up as the
// start-up looks it up. In memory rather than through the file: the reader's read buffer
// of 16 MiB costs tens of milliseconds an input under AddressSanitizer. The corpus replay
// among the tests takes the real road, the file and LoadEngineLists.

#include "fuzz/AbortOnFaults.h"
#include "fuzz/Invariants.h"

#include "browser/Module1.h"
#include "platform/IniFile.h"

#include <cstddef>
#include <cstdint>

namespace {

void fill(Module1::TextList &list, const char *section, int count, const platform::IniFile &file)
{
    list = {};
    for (int N = 1; N <= count; ++N)
        list.Add(Module1::ReadIni(QString::fromLatin1(section), u' ' + QString::number(N), file));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    const platform::IniFile file = platform::IniFile::parse(content);
    fill(Module1::EngineNames, "SE", Module1::EngineCount, file);
    fill(Module1::EngineUrls, "URL", Module1::EngineCount, file);
    fill(Module1::DefaultEngines, "DEF", Module1::DefaultEngineCount, file);
    abortOnFaults(invariants::engineListFaults(content));
    return 0;
}
