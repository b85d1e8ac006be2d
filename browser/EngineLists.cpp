/*
 * Loads three numbered lists from one INI file in the program folder: engine names from section
 * SE, search URL templates from URL and default engine numbers from DEF. It also gives the address
 * that file is fetched from and the local path it is saved to. Both of these end in the same file
 * name. ReadIni lowercases each key before the lookup.
 */
#include "browser/Module1.h"

#include "platform/Download.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace Module1 {

namespace {

// Adds exactly count entries in key order, whatever the file holds, so list entry N always answers
// key N. Each call appends, so loading twice doubles the lists.
void Fill(TextList &list, const char *section, int count, const platform::IniFile &file)
{
    // each key is asked for as " 1", " 2"...: keys match without their surrounding blanks
    for (int N = 1; N <= count; ++N)
        list.Add(ReadIni(QString::fromLatin1(section), u' ' + QString::number(N), file));
}

} // namespace

QString &ListServer()
{
    // A function-local static that callers can overwrite through the returned reference before
    // first use, as the start-up bench does.
    static QString server = QStringLiteral(WRENFOLD_LIST_SERVER);
    return server;
}

QString EngineListAddress()
{
    return ListServer() + QStringLiteral("/wrenfold25/Tetherline.dll");
}

QString EngineListPath()
{
    return platform::joinPath(platform::programFolder(), QStringLiteral("Tetherline.dll"));
}

QString ReadIni(const QString &Section, const QString &Key, const platform::IniFile &File)
{
    // Only the key is lowercased; the section name is passed on as given.
    return File.value(Section, Key.toLower());
}

// One reading of the file answers all 125 lookups.
void LoadEngineLists()
{
    const platform::IniFile file = platform::IniFile::read(EngineListPath());
    Fill(EngineNames, "SE", EngineCount, file);
    Fill(EngineUrls, "URL", EngineCount, file);
    Fill(DefaultEngines, "DEF", DefaultEngineCount, file);
}

bool FileExists(const QString &Path)
{
    return platform::fileExists(Path);
}

bool DownloadFile(const QString &Url, const QString &LocalPath)
{
    return platform::downloadToFile(Url, LocalPath);
}

} // namespace Module1
