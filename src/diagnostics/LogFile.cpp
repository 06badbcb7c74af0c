#include "diagnostics/LogFile.h"

const std::array<QString, 16> LogLevelTexts = {
    QStringLiteral("起動　　"), QStringLiteral("終了　　"), QStringLiteral("操作　　"),
    QStringLiteral("処理開始"), QStringLiteral("処理終了"), QStringLiteral("情報　　"),
    QStringLiteral("警告　　"), QStringLiteral("エラー　"), QStringLiteral("確認　　"),
    QStringLiteral("その他　"), QStringLiteral("情報　Ｍ"), QStringLiteral("警告　Ｍ"),
    QStringLiteral("エラーＭ"), QStringLiteral("確認　Ｍ"), QStringLiteral("デバッグ"),
    QStringLiteral("例外　　"),
};
