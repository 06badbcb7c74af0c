// The ini reader on any file content: every key the settings read.
#include "platform/Exception.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {
// The run's one scratch file, removed when the run ends.
struct ScratchFile {
    // The process id in the name keeps fuzzing processes that run side by side from overwriting
    // each other's file.
    QString path = QDir::tempPath() + QStringLiteral("/sultrix-ini-fuzz-%1.ini").arg(getpid());
    ~ScratchFile() { QFile::remove(path); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so the path is made at the first input and used again for each later one; the file
    // is removed when the process exits normally.
    static const ScratchFile scratch;
    const QString& path = scratch.path;
    QFile file(path);
    // Truncating drops what a longer input before this one left behind.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    // Closed before the reader opens the path, so that no bytes are still waiting in the buffer.
    file.close();
    try {
        const IniFile ini(path);
        for (const char* key : {"Today", "Yesterday", "URL", "PointName"})
            ini.ReadString(QStringLiteral("URL"), QString::fromLatin1(key), QStringLiteral("default"));
        for (const char* key : {"AreaNo", "PrefNo", "PointNo"})
            ini.ReadInteger(QStringLiteral("URL"), QString::fromLatin1(key), 1);
        ini.ReadInteger(QStringLiteral("TFormMain"), QStringLiteral("PlaceShowCmd"), 1);
    } catch (const EInOutError&) {
    }
    // The integer parser also gets the whole input directly, outside the try: an exception from it
    // would reach the fuzzer.
    int value = 0;
    IniFile::ParseInteger(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)), value);
    return 0;
}
