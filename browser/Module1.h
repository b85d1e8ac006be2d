#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace platform {
class IniFile;
}

// The program-wide lists and counters, and the procedures that several forms share.
namespace Module1 {

// An ordered list of texts whose entries are numbered from 1.
class TextList {
public:
    void Add(const QString &item) { items.append(item); }
    int Count() const { return static_cast<int>(items.size()); }
    // Entry n, or nothing when n lies outside 1 to Count().
    std::optional<QString> Item(int n) const;

private:
    QStringList items;
};

constexpr int EngineCount = 50;
constexpr int DefaultEngineCount = 25;

extern TextList EngineNames;
extern TextList EngineUrls;
extern TextList DefaultEngines;

extern int16_t OpenWindowCount;
extern int16_t BlockedPopupCount;

// Adds one, as a signed 16-bit sum: false, and the count unchanged, at the largest value.
bool Raise(int16_t &count);

// The maker's server; tests serve the list from a loopback server of their own.
QString &ListServer();
QString EngineListAddress();
QString EngineListPath();

QString ReadIni(const QString &Section, const QString &Key, const platform::IniFile &File);
void LoadEngineLists();

bool FileExists(const QString &Path);
bool DownloadFile(const QString &Url, const QString &LocalPath);

void SelectDefaultEngines();

void RunSearch();
QString BuildSearchUrl(int16_t N);
// The template with the query, percent-encoded, in place of "WRENFOLD125" and, with its
// blanks as "+", of "WRENFOLD25".
QString FillTemplate(const QString &pattern, const QString &query);

} // namespace Module1
