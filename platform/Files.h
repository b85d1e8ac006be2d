#pragma once

#include <QString>

namespace platform {

// True when the path names an existing regular file; false for the empty path and for folders.
// Throws SystemError when the path cannot be looked at (a folder on the way refuses access).
bool fileExists(const QString &path);

// Removes the file; throws SystemError naming the reason when the system refuses.
void deleteFile(const QString &path);

// The folder that holds the running program, without a trailing slash; tests name their own.
QString programFolder();
void overrideProgramFolder(const QString &folder);

// FOLDER/NAME, with exactly one slash between them even for the root folder.
QString joinPath(const QString &folder, const QString &name);

} // namespace platform
