// bytes → decode → SetLines → GetValue → every accessor of every observation.
#include "observation/PageReader.h"
#include "platform/TextLines.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TDisComfs comfs;
    // fromRawData wraps the fuzzer's bytes without copying them. They stay valid until this call
    // returns, and comfs is gone by then.
    comfs.SetLines(DecodeUtf8Lines(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))));
    // Runs after SetLines and before the walk, so the accessors see the observations as GetValue
    // leaves them.
    comfs.GetValue();
    for (int i = 0; i < comfs.Count(); ++i) {
        const TDisComf* observation = comfs.Items(i);
        observation->GetTemperatureText();
        observation->GetHumidityText();
        observation->GetIndexText();
        observation->GetColorText();
        observation->GetFeeling();
        observation->GetColor();
    }
    return 0;
}
