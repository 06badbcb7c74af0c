#include "platform/TextLines.h"

#include "platform/CharAt.h"

#include <QStringDecoder>

namespace {

// Calls line(start, length) for each line of text; one rule for text and bytes.
template <class View, class Line> void EachLine(View text, Line line) {
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = CharAt(text, i);
        if (c != u'\r' && c != u'\n')
            continue;
        line(start, i - start);
        if (c == u'\r' && i + 1 < size && CharAt(text, i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        line(start, size - start);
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
