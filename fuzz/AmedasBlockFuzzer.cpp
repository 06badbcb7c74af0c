// bytes → one observation block → the day's 24 observations → every accessor.
#include "observation/AmedasBlock.h"
#include "observation/PageReader.h"

#include <cstddef>
#include <cstdint>

// The input varies in its bytes alone: the fixed name carries the same date, 2026-12-16, that
// FillDay is given.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto read = TAmedasBlock::Read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                                         QStringLiteral("20261216_09.json"));
    // Bytes that do not read as a block end the run here, so the accessors below only meet a day
    // filled from a block that was read.
    if (!read)
        return 0;
    TDisComfs day;
    TAmedasBlock::FillDay(day, QDate(2026, 12, 16), *read);
    for (int i = 0; i < day.Count(); ++i) {
        const TDisComf* observation = day.Items(i);
        observation->GetTemperatureText();
        observation->GetHumidityText();
        observation->GetIndexText();
        observation->GetFeeling();
    }
    return 0;
}
