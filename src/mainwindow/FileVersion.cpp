/*
 * Looks up version texts in a 64-bit ELF file. The section header table leads to the section's
 * bytes, whose translation entry then gives the prefix under which the wanted key is stored. A
 * file that cannot be read or parsed yields an empty text.
 */
#include "mainwindow/FileVersion.h"

#include <QFile>
#include <cstring>
#include <elf.h>

// The version information is a section of the executable holding
// NUL-separated "name=value" entries, named as the Windows version resource
// names them: "\VarFileInfo\Translation" (language and code page as one
// 32-bit hexadecimal number, language in the low half) and
// "\StringFileInfo\<language><code page>\<key>".

namespace {

QByteArray ReadVersionSection(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Elf64_Ehdr header{};
    // The index check also turns away a file without sections, where both numbers are 0.
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != sizeof header ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum)
        return {};
    const auto sectionHeader = [&](int index, Elf64_Shdr& section) {
        return file.seek(qint64(header.e_shoff + quint64(index) * sizeof(Elf64_Shdr))) &&
               file.read(reinterpret_cast<char*>(&section), sizeof section) == sizeof section;
    };
    Elf64_Shdr names{};
    // Sizes come from the file, so the name table is limited to 16 MiB before memory is taken for
    // it.
    if (!sectionHeader(header.e_shstrndx, names) || names.sh_size > (1u << 24) || !file.seek(qint64(names.sh_offset)))
        return {};
    const QByteArray nameTable = file.read(qint64(names.sh_size));
    for (int i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section{};
        if (!sectionHeader(i, section) || section.sh_name >= quint64(nameTable.size()))
            continue;
        // QByteArray ends its data with a NUL, so the comparison stops even if the table's last
        // name is unterminated.
        if (std::strcmp(nameTable.constData() + section.sh_name, VersionSectionName) != 0)
            continue;
        if (section.sh_size > (1u << 20) || !file.seek(qint64(section.sh_offset)))
            return {};
        return file.read(qint64(section.sh_size));
    }
    return {};
}

QString LookUp(const QByteArray& block, const QString& name) {
    for (const QByteArray& entry : block.split('\0')) {
        const qsizetype equals = entry.indexOf('=');
        // Splits at the first "=", so a value may contain more of them; entries without a name are
        // passed over.
        if (equals > 0 && QString::fromUtf8(entry.first(equals)) == name)
            return QString::fromUtf8(entry.sliced(equals + 1));
    }
    return {};
}

} // namespace

QString GetFileVersionValue(const QString& fileName, const QString& key) {
    const QByteArray block = ReadVersionSection(fileName);
    if (block.isEmpty())
        return {};
    bool ok = false;
    const uint translation = LookUp(block, QStringLiteral("\\VarFileInfo\\Translation")).toUInt(&ok, 16);
    if (!ok)
        return {};
    // 0x03A40411 gives 0411 from the low half and 03a4 from the high one, hence
    // "\StringFileInfo\041103a4\". The digits are lower-case and the lookup is case-sensitive, so
    // stored names must match.
    const QString subBlock = QStringLiteral("\\StringFileInfo\\%1%2\\")
                                 .arg(translation & 0xFFFF, 4, 16, QLatin1Char('0'))
                                 .arg(translation >> 16, 4, 16, QLatin1Char('0'));
    return LookUp(block, subBlock + key);
}
