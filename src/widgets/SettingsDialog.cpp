#include "widgets/SettingsDialog.h"

#include "observation/WbgtFiles.h"
#include "observation/WindowModel.h"
#include "widgets/BgrColor.h"
#include "widgets/ScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The ministry's levels from which one may be warned: 注意 to 危険, each at its lower edge.
constexpr float kWbgtLevelEdges[] = {21, 25, 28, 31};

QIcon Swatch(quint32 bgr) {
    QPixmap pixmap(16, 16);
    pixmap.fill(ColorOf(bgr));
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

QLineEdit* AddressEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("https://www.jma.go.jp/bosai/amedas/")));
    return edit;
}

void SelectData(QComboBox* box, const QVariant& value) {
    const int index = box->findData(value);
    box->setCurrentIndex(index >= 0 ? index : 0);
}
} // namespace

TDlgSettings::TDlgSettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DlgSettings"));
    setWindowTitle(QStringLiteral("設定"));
    auto* layout = new QVBoxLayout(this);

    auto* alerts = new QGroupBox(QStringLiteral("通知"), this);
    auto* alertForm = new QFormLayout(alerts);
    CreateAlerts(alertForm);
    layout->addWidget(alerts);

    auto* program = new QGroupBox(QStringLiteral("表示と起動"), this);
    auto* programForm = new QFormLayout(program);
    WbgtCheck = new QCheckBox(QStringLiteral("暑さ指数（環境省）を表示する(&W)"), program);
    programForm->addRow(WbgtCheck);
    TrayBox = new QComboBox(program);
    TrayBox->addItem(QStringLiteral("暑さ指数が警戒以上なら暑さ指数、それ以外は不快指数"), int(TTrayShows::Danger));
    TrayBox->addItem(QStringLiteral("いつも不快指数"), int(TTrayShows::Discomfort));
    programForm->addRow(QStringLiteral("トレイのアイコン(&I)"), TrayBox);
    CloseToTrayCheck = new QCheckBox(QStringLiteral("ウィンドウを閉じてもトレイで動き続ける(&C)"), program);
    programForm->addRow(CloseToTrayCheck);
    LoginCheck = new QCheckBox(QStringLiteral("ログイン時に起動する(&L)"), program);
    programForm->addRow(LoginCheck);
    layout->addWidget(program);

    AdvancedBtn = new QPushButton(QStringLiteral("詳細設定(&D)"), this);
    AdvancedBtn->setCheckable(true);
    layout->addWidget(AdvancedBtn, 0, Qt::AlignLeft);
    CreateAdvanced();
    layout->addWidget(Advanced);

    ProblemLabel = new QLabel(this);
    ProblemLabel->setObjectName(QStringLiteral("ProblemLabel"));
    ProblemLabel->setTextFormat(Qt::PlainText);
    ProblemLabel->setWordWrap(true);
    ProblemLabel->hide();
    layout->addWidget(ProblemLabel);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OKBtn = buttons->button(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TDlgSettings::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TDlgSettings::reject);
    connect(AdvancedBtn, &QPushButton::toggled, this, [this](bool shown) {
        Advanced->setVisible(shown);
        adjustSize();
        FitToScreen(this);
    });
    for (QComboBox* box : {AlertBandBox, WbgtAlertBox, SourceBox})
        connect(box, &QComboBox::currentIndexChanged, this, &TDlgSettings::UpdateEnabled);
    connect(WbgtCheck, &QCheckBox::toggled, this, &TDlgSettings::UpdateEnabled);
}

TDlgSettings::~TDlgSettings() = default;

// Each band with its words and colour, from 「やや暑い」 up; 通知しない first.
void TDlgSettings::CreateAlerts(QFormLayout* form) {
    QWidget* parent = form->parentWidget();
    AlertBandBox = new QComboBox(parent);
    AlertBandBox->addItem(QStringLiteral("通知しない"), 0);
    const std::vector<TLegendRow> bands = DiscomfortLegend();
    for (size_t band = 1; band < bands.size(); ++band)
        AlertBandBox->addItem(Swatch(bands[band].color),
                              QStringLiteral("%1（%2以上）から")
                                  .arg(bands[band].words, bands[band].range.section(QStringLiteral("以上"), 0, 0)),
                              int(band));
    form->addRow(QStringLiteral("不快指数(&F)"), AlertBandBox);

    WbgtAlertBox = new QComboBox(parent);
    WbgtAlertBox->addItem(QStringLiteral("通知しない"), 0.0f);
    for (const float edge : kWbgtLevelEdges) {
        const int level = WbgtLevel(edge);
        WbgtAlertBox->addItem(Swatch(WbgtLevelColor(level)),
                              QStringLiteral("%1（%2以上）から").arg(WbgtLevelName(level)).arg(double(edge)), edge);
    }
    form->addRow(QStringLiteral("暑さ指数(&H)"), WbgtAlertBox);
    AreaAlertsCheck = new QCheckBox(QStringLiteral("熱中症警戒アラート・特別警戒アラートを通知する(&A)"), parent);
    form->addRow(AreaAlertsCheck);
}

void TDlgSettings::CreateAdvanced() {
    Advanced = new QGroupBox(QStringLiteral("データの取得先"), this);
    auto* form = new QFormLayout(Advanced);
    SourceBox = new QComboBox(Advanced);
    SourceBox->addItem(QStringLiteral("気象庁のアメダス観測サービス"), QStringLiteral("amedas"));
    SourceBox->addItem(QStringLiteral("旧形式の時別ページ"), QStringLiteral("pages"));
    form->addRow(QStringLiteral("観測データ(&O)"), SourceBox);
    AmedasEdit = AddressEdit(Advanced);
    form->addRow(QStringLiteral("観測サービス(&M)"), AmedasEdit);
    TodayEdit = AddressEdit(Advanced);
    form->addRow(QStringLiteral("本日のページ(&T)"), TodayEdit);
    YesterdayEdit = AddressEdit(Advanced);
    form->addRow(QStringLiteral("前日のページ(&Y)"), YesterdayEdit);
    WbgtEdit = AddressEdit(Advanced);
    form->addRow(QStringLiteral("暑さ指数(&E)"), WbgtEdit);
    Advanced->hide();
}

void TDlgSettings::UpdateEnabled() {
    const bool pages = SourceBox->currentData().toString() == u"pages";
    AmedasEdit->setEnabled(!pages);
    TodayEdit->setEnabled(pages);
    YesterdayEdit->setEnabled(pages);
    WbgtEdit->setEnabled(WbgtCheck->isChecked());
    WbgtAlertBox->setEnabled(WbgtCheck->isChecked());
    AreaAlertsCheck->setEnabled(WbgtCheck->isChecked());
}

void TDlgSettings::Load(const TIniFileData& settings, bool startsAtLogin) {
    loaded_ = std::make_unique<TIniFileData>(settings);
    SelectData(AlertBandBox, settings.AlertBand);
    // A level the user wrote by hand that is none of the ministry's stays as it is.
    const int level = WbgtAlertBox->findData(settings.WbgtAlert);
    if (level < 0)
        WbgtAlertBox->addItem(QStringLiteral("%1以上から").arg(double(settings.WbgtAlert)), settings.WbgtAlert);
    SelectData(WbgtAlertBox, settings.WbgtAlert);
    AreaAlertsCheck->setChecked(settings.NotifyAreaAlerts);
    WbgtCheck->setChecked(settings.WbgtEnabled);
    SelectData(TrayBox, int(settings.TrayShows));
    CloseToTrayCheck->setChecked(settings.CloseToTray);
    LoginCheck->setChecked(startsAtLogin);
    TObservationSource source = TObservationSource::Amedas;
    try {
        source = settings.ObservationSource();
    } catch (const std::exception&) {
        // An unknown Source text: the service, unless the user picks the pages.
    }
    SelectData(SourceBox, source == TObservationSource::Pages ? QStringLiteral("pages") : QStringLiteral("amedas"));
    AmedasEdit->setText(settings.AmedasBase);
    TodayEdit->setText(settings.TodayPrefix);
    YesterdayEdit->setText(settings.YesterdayPrefix);
    WbgtEdit->setText(settings.WbgtBase);
    ProblemLabel->hide();
    UpdateEnabled();
}

void TDlgSettings::Store(TIniFileData& settings) const {
    settings.AlertBand = AlertBandBox->currentData().toInt();
    settings.WbgtAlert = WbgtAlertBox->currentData().toFloat();
    settings.NotifyAreaAlerts = AreaAlertsCheck->isChecked();
    settings.WbgtEnabled = WbgtCheck->isChecked();
    settings.TrayShows = TTrayShows(TrayBox->currentData().toInt());
    settings.CloseToTray = CloseToTrayCheck->isChecked();
    settings.Source = SourceBox->currentData().toString();
    settings.AmedasBase = AmedasEdit->text().trimmed();
    settings.TodayPrefix = TodayEdit->text().trimmed();
    settings.YesterdayPrefix = YesterdayEdit->text().trimmed();
    settings.WbgtBase = WbgtEdit->text().trimmed();
}

bool TDlgSettings::StartsAtLogin() const {
    return LoginCheck->isChecked();
}

void TDlgSettings::accept() {
    if (loaded_) {
        TIniFileData chosen(*loaded_);
        Store(chosen);
        const QStringList problems = chosen.AddressProblems();
        if (!problems.isEmpty()) {
            ProblemLabel->setText(QStringLiteral("このアドレスは使えません。\n") + problems.join(u'\n'));
            ProblemLabel->show();
            AdvancedBtn->setChecked(true);
            return;
        }
    }
    QDialog::accept();
}

void TDlgSettings::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FitToScreen(this);
}
