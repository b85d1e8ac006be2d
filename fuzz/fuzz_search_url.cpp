// Any template with any query: the filled template keeps the template's text and decodes
// back to the query in each placeholder's place.

#include "fuzz/AbortOnFaults.h"
#include "fuzz/Invariants.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    abortOnFaults(invariants::searchUrlFaults(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size))));
    return 0;
}
