#include "platform/TextLines.h"

#include "platform/CharAt.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

qsizetype IndexOf(QStringView text, char16_t c, qsizetype from) {
    return text.indexOf(QChar(c), from);
}
qsizetype IndexOf(QByteArrayView text, char16_t c, qsizetype from) {
    return text.indexOf(char(c), from);
}

// Calls line(start, length) for each line of text; one rule for text and
// bytes. Line ends are searched for as runs (memchr for bytes), each
// character at most once for each kind of end, so a file of lone CRs is as
// quick as one of LFs.
template <class View, class Line> void EachLine(View text, Line line) {
    const qsizetype size = text.size();
    qsizetype nextLf = -1;
    qsizetype nextCr = -1;
    const auto next = [&](qsizetype& cached, char16_t end, qsizetype from) {
        if (cached < from) {
            cached = IndexOf(text, end, from);
            if (cached < 0)
                cached = size;
        }
        return cached;
    };
    for (qsizetype start = 0; start < size;) {
        const qsizetype end = std::min(next(nextLf, u'\n', start), next(nextCr, u'\r', start));
        line(start, end - start);
        start = end + 1;
        if (end < size && CharAt(text, end) == u'\r' && start < size && CharAt(text, start) == u'\n')
            ++start;
    }
}

} // namespace

QStringList DecodeUtf8Lines(const QByteArray& bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return SplitLines(decoder.decode(bytes));
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    EachLine(QStringView(text), [&](qsizetype start, qsizetype length) { lines.append(text.sliced(start, length)); });
    return lines;
}

std::vector<QByteArrayView> SplitLines(QByteArrayView bytes) {
    std::vector<QByteArrayView> lines;
    EachLine(bytes, [&](qsizetype start, qsizetype length) { lines.push_back(bytes.sliced(start, length)); });
    return lines;
}
