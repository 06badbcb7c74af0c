#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>
#include <utility>

// An ini file of sections and key=value lines, UTF-8. Opening never fails; a
// missing file reads as empty. Section and key names ignore letter case. Each
// write goes through to the file at once and replaces it atomically (a
// temporary file in the same folder, then a rename), keeping every other
// section, key, their order and comments. Failures raise EInOutError naming
// the file.
class IniFile {
public:
    // A larger file is not read: EInOutError says so.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

    explicit IniFile(QString fileName) : fileName_(std::move(fileName)) {}

    const QString& FileName() const { return fileName_; }

    // A present key's text, also when empty; the default only for a missing key.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal with an optional sign, or "0x"/"0X" hexadecimal (three characters
    // or more); the default for an empty or unconvertible text.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    // All the values in one replace of the file: all of them or none.
    void WriteStrings(const QString& section, const QList<std::pair<QString, QString>>& values);
    // A section's name and its keys with their values.
    using Section = std::pair<QString, QList<std::pair<QString, QString>>>;
    // The values of several sections in one replace of the file.
    void WriteSections(const QList<Section>& sections);
    void WriteInteger(const QString& section, const QString& key, int value);

    // The integer reading rule on its own.
    static bool ParseInteger(const QString& text, int& value);

private:
    // The hidden temporaries of replaces: ".NAME.sultrix-save-XXXXXX".
    static QString TemporaryPrefix(const QFileInfo& file);
    void RemoveLeftTemporaries() const;

    QString fileName_;
};
