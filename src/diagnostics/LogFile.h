#pragma once

#include <QString>
#include <array>

enum TLogLevel {
    llStart,
    llEnd,
    llOperation,
    llProcStart,
    llProcEnd,
    llInfo,
    llWarning,
    llError,
    llConfirm,
    llOther,
    llInfoM,
    llWarningM,
    llErrorM,
    llConfirmM,
    llDebug,
    llException,
};

// Each level's text is exactly four characters, padded with U+3000.
extern const std::array<QString, 16> LogLevelTexts;
