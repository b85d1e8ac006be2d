#pragma once

#include <QByteArray>
#include <QStringList>

// What must hold for any input, checked by the fuzz targets and by the corpus replay in the
// tests. Each returns the faults it found, empty when all is well.
namespace invariants {

// Checks Module1's engine lists as loaded from content: 50, 50 and 25 entries, each valid
// text that stands in content in at most 749 bytes.
QStringList engineListFaults(const QByteArray &content);

// The input up to its first NUL is the template, the rest the query, both UTF-8; checks
// the template filled with the query.
QStringList searchUrlFaults(const QByteArray &input);

} // namespace invariants
