#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QHashFunctions>
#include <QString>

namespace platform {

// An INI file read once, answering lookups as the Windows profile-string service would.
class IniFile {
public:
    // A file that is missing or cannot be read answers every lookup with the empty text.
    static IniFile read(const QString &path);
    static IniFile parse(const QByteArray &content);

    // Section and key match ignoring letter case and blanks around them; the value is cut
    // to at most MaxValueBytes bytes of the file's text, never inside a character.
    QString value(const QString &section, const QString &key) const;

    static constexpr int MaxValueBytes = 749;

private:
    struct KeyName {
        int section;
        QByteArrayView name; // folded
        friend bool operator==(const KeyName &a, const KeyName &b)
        {
            return a.section == b.section && a.name == b.name;
        }
        friend size_t qHash(const KeyName &key, size_t seed)
        {
            return qHashMulti(seed, key.section, key.name);
        }
    };

    // Names and values are views into the two byte arrays, which are never changed after
    // parsing, so copies of an IniFile share them safely.
    QByteArray text;
    QByteArray foldedText; // text with ASCII letters in lower case: the names' views point here
    QHash<QByteArrayView, int> sectionNumbers; // first occurrence of each section name only
    QHash<KeyName, QByteArrayView> values;     // first occurrence of each key, to the raw value
};

} // namespace platform
