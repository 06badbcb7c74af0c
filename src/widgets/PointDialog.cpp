#include "widgets/PointDialog.h"

#include "platform/Exception.h"
#include "platform/Language.h"
#include "points/PointCatalogue.h"
#include "settings/Settings.h"
#include "widgets/Application.h"
#include "widgets/RadioGroup.h"
#include "widgets/ScreenFit.h"

#include <QFontInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The column a table's names are shown from: in English its Roman one (AreaRoman,
// PrefRoman, PointRoman), where the catalogue has it filled.
QString ShownField(ClientDataSet& table, const QString& prefix) {
    QString roman = prefix + QStringLiteral("Roman");
    if (CurrentLanguage() == TLanguage::English && !table.FieldAsString(roman).isEmpty())
        return roman;
    return prefix + QStringLiteral("Name");
}

// From the table's current row on, as long as the row's key fields hold the
// key values: one item per row, the row whose number is selected selected.
void AddItems(ClientDataSet& table, TRadioGroup* group, const QStringList& keyFields, const QList<int>& keyValues,
              const QString& numberField, const QString& nameField, int selected) {
    const auto belongs = [&] {
        for (qsizetype k = 0; k < keyFields.size(); ++k)
            if (table.FieldAsInteger(keyFields[k]) != keyValues[k])
                return false;
        return true;
    };
    QList<std::pair<QString, int>> items;
    int selectedIndex = -1;
    for (; !table.Eof() && belongs(); table.Next()) {
        const int number = table.FieldAsInteger(numberField);
        if (number == selected)
            selectedIndex = group->Count() + int(items.size());
        items.append({table.FieldAsString(nameField), number});
    }
    group->AddItems(items);
    if (selectedIndex >= 0)
        group->SetItemIndex(selectedIndex);
}

} // namespace

TDlgSelectPoint::TDlgSelectPoint(QWidget* parent) : QDialog(parent) {
    // The words of the menu item that opens it.
    setWindowTitle(TDlgSelectPoint::tr("ポイント設定"));
    // The designed size; it may be resized, and opens fitted to the screen.
    resize(661, 223);

    SearchEdit = new QLineEdit(this);
    SearchEdit->setPlaceholderText(
        TDlgSelectPoint::tr("地点名・よみ・ローマ字・都道府県・市区町村で探す（例：なは、tokyo）"));
    SearchEdit->setClearButtonEnabled(true);
    SearchEdit->setAccessibleName(TDlgSelectPoint::tr("地点を探す"));
    SearchEdit->installEventFilter(this);
    connect(SearchEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { Guarded([&] { SearchChanged(text); }); });

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(TDlgSelectPoint::tr("キャンセル"), this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    RadioGroupArea = new TRadioGroup(TDlgSelectPoint::tr("地域"), this);
    RadioGroupPref = new TRadioGroup(TDlgSelectPoint::tr("行政区"), this);
    RadioGroupPoint = new TRadioGroup(TDlgSelectPoint::tr("ポイント"), this);
    // Over the three lists while there is something to search for.
    MatchList = new QListWidget(this);
    MatchList->setAccessibleName(TDlgSelectPoint::tr("見つかった地点"));
    MatchList->hide();
    connect(MatchList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Guarded([&] { ChooseMatch(MatchList->row(item)); }); });
    RadioGroupArea->OnClick = [this] { Guarded([this] { RadioGroupAreaClick(); }); };
    RadioGroupPref->OnClick = [this] { Guarded([this] { RadioGroupPrefClick(); }); };
    RadioGroupPoint->OnClick = [this] { Guarded([this] { RadioGroupPointClick(); }); };

    LayOut();
    UpdateTabOrder();
}

// The search over the three lists, the buttons on the right; the lists share
// the room the window gives them, the list of matches lies over them.
void TDlgSelectPoint::LayOut() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(32, 8, 11, 14);
    grid->setHorizontalSpacing(15);
    grid->addWidget(SearchEdit, 0, 0, 1, 3);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 3);
    grid->addWidget(RadioGroupArea, 1, 0);
    grid->addWidget(RadioGroupPref, 1, 1);
    grid->addWidget(RadioGroupPoint, 1, 2);
    grid->addWidget(MatchList, 1, 0, 1, 3);
    grid->setColumnStretch(0, 121);
    grid->setColumnStretch(1, 185);
    grid->setColumnStretch(2, 185);
    grid->setRowStretch(1, 1);
}

void TDlgSelectPoint::Attach(std::function<TIniFileData*()> settings, std::function<TDM1*()> catalogue) {
    settings_ = std::move(settings);
    catalogue_ = std::move(catalogue);
}

TIniFileData& TDlgSelectPoint::Settings() const {
    TIniFileData* settings = settings_ ? settings_() : nullptr;
    if (!settings)
        throw Exception(QStringLiteral("The settings are not available"));
    return *settings;
}

ClientDataSet& TDlgSelectPoint::Table(ClientDataSet TDM1::*table) const {
    TDM1* catalogue = catalogue_ ? catalogue_() : nullptr;
    if (!catalogue)
        throw EDatabaseError(QStringLiteral("The point catalogue is not loaded"));
    return catalogue->*table;
}

void TDlgSelectPoint::showEvent(QShowEvent* event) {
    // The designed size was made for an 11-pixel font: it grows with the font.
    const double scale = std::max(1.0, QFontInfo(font()).pixelSize() / 11.0);
    resize(size().expandedTo(QSize(int(661 * scale), int(223 * scale))));
    FitToScreen(this);
    QDialog::showEvent(event);
    SearchEdit->clear();
    SearchEdit->setFocus();
    Guarded([this] { FormActivate(); });
}

void TDlgSelectPoint::SearchChanged(const QString& text) {
    MatchList->clear();
    matches_.clear();
    if (text.trimmed().isEmpty()) {
        MatchList->hide();
        return;
    }
    EnsureSearch();
    // A namesake town of home's prefecture first: the point being chosen is home.
    matches_ = search_->Find(text, 50, Settings().StationCode());
    // In English a station goes by its English name, and its prefecture and town by theirs.
    const bool english = CurrentLanguage() == TLanguage::English;
    for (const TPointEntry& entry : matches_) {
        const bool roman = english && !entry.Roman.isEmpty();
        const QString name = roman ? entry.Roman : entry.Name;
        const QString prefecture = TPointSearch::ShownPrefName(entry);
        // A prefecture offers its stations without a distance: it has no one place to measure from.
        if (!entry.Town.isEmpty()) {
            const QString distance = entry.DistanceKm < 0 ? QString() : QStringLiteral(" %1 km").arg(entry.DistanceKm);
            MatchList->addItem(
                TDlgSelectPoint::tr("%1 → %2%3　%4").arg(TPointSearch::ShownTown(entry), name, distance, prefecture));
            continue;
        }
        // The reading beside the name in Japanese; in English the name is the reading.
        const QString reading =
            roman || entry.Kana.isEmpty() ? QString() : TDlgSelectPoint::tr("（%1）").arg(entry.Kana);
        MatchList->addItem(TDlgSelectPoint::tr("%1%2　%3").arg(name, reading, prefecture));
    }
    if (matches_.isEmpty())
        MatchList->addItem(TDlgSelectPoint::tr("見つかりません。\n別の書き方（ひらがな・ローマ字）、都道府県名、"
                                               "近くの市区町村名でも探せます"));
    MatchList->show();
    MatchList->raise();
}

// The search over the whole catalogue, made when first needed.
void TDlgSelectPoint::EnsureSearch() {
    if (search_)
        return;
    TDM1* catalogue = catalogue_ ? catalogue_() : nullptr;
    if (!catalogue)
        throw EDatabaseError(QStringLiteral("The point catalogue is not loaded"));
    search_ = TPointSearch::FromCatalogue(*catalogue);
    // Walking the catalogue moved the tables: place them as the lists show.
    LocateArea();
    LocatePref();
}

// As clicking the match's area, prefecture and point would.
void TDlgSelectPoint::ChooseMatch(int row) {
    if (row < 0 || row >= matches_.size())
        return;
    const TPointEntry entry = matches_[row];
    TIniFileData& settings = Settings();
    settings.AreaNo = entry.AreaNo;
    settings.PrefNo = entry.PrefNo;
    settings.PointNo = entry.PointNo;
    SetAreaItems();
    SetPrefItems();
    SetPointItems();
    ApplyPoint();
    SearchEdit->clear();
}

// In the search field Down and Up move through the matches and Enter chooses
// one (the first when none is highlighted); with nothing typed, Enter is OK.
bool TDlgSelectPoint::eventFilter(QObject* watched, QEvent* event) {
    if (watched != SearchEdit || event->type() != QEvent::KeyPress || !MatchList->isVisible())
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int count = int(matches_.size());
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && count > 0) {
        const int step = key == Qt::Key_Down ? 1 : -1;
        MatchList->setCurrentRow(std::clamp(MatchList->currentRow() + step, 0, count - 1));
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Guarded([this] { ChooseMatch(std::max(0, MatchList->currentRow())); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TDlgSelectPoint::FormActivate() {
    SetAreaItems();
    SetPrefItems();
    SetPointItems();
}

void TDlgSelectPoint::SetAreaItems() {
    TIniFileData& settings = Settings();
    RadioGroupArea->Clear();
    ClientDataSet& area = Table(&TDM1::CDSArea);
    area.First();
    AddItems(area, RadioGroupArea, {}, {}, QStringLiteral("AreaNo"), ShownField(area, QStringLiteral("Area")),
             settings.AreaNo);
    // Leaves the prefecture table holding that area's prefectures.
    if (RadioGroupArea->ItemIndex() >= 0)
        LocateArea();
}

void TDlgSelectPoint::SetPrefItems() {
    TIniFileData& settings = Settings();
    RadioGroupPref->Clear();
    ClientDataSet& pref = Table(&TDM1::CDSPref);
    pref.First();
    const QStringList key = {QStringLiteral("AreaNo")};
    if (pref.Locate(key, {settings.AreaNo}))
        AddItems(pref, RadioGroupPref, key, {settings.AreaNo}, QStringLiteral("PrefNo"),
                 ShownField(pref, QStringLiteral("Pref")), settings.PrefNo);
    if (RadioGroupPref->ItemIndex() >= 0)
        LocatePref();
    // An area of one prefecture (沖縄) has nothing to choose: it is chosen, as a click would.
    else if (RadioGroupPref->Count() == 1)
        RadioGroupPref->SetItemIndex(0);
}

void TDlgSelectPoint::SetPointItems() {
    TIniFileData& settings = Settings();
    RadioGroupPoint->Clear();
    ClientDataSet& point = Table(&TDM1::CDSPoint);
    point.First();
    const QStringList key = {QStringLiteral("AreaNo"), QStringLiteral("PrefNo")};
    if (point.Locate(key, {settings.AreaNo, settings.PrefNo}))
        AddItems(point, RadioGroupPoint, key, {settings.AreaNo, settings.PrefNo}, QStringLiteral("PointNo"),
                 ShownField(point, QStringLiteral("Point")), settings.PointNo);
    // Likewise a prefecture of one station.
    if (RadioGroupPoint->ItemIndex() < 0 && RadioGroupPoint->Count() == 1)
        RadioGroupPoint->SetItemIndex(0);
    UpdateOk();
}

// OK stores a station: only while one is chosen.
void TDlgSelectPoint::UpdateOk() {
    OKBtn->setEnabled(RadioGroupPoint->ItemIndex() >= 0);
    UpdateTabOrder();
}

// Search, each list's selected item, OK, Cancel: the lists' items are made
// anew with each choice, so the order is set again after each.
void TDlgSelectPoint::UpdateTabOrder() {
    QWidget* previous = SearchEdit;
    for (QWidget* next :
         {static_cast<QWidget*>(RadioGroupArea->TabStop()), static_cast<QWidget*>(RadioGroupPref->TabStop()),
          static_cast<QWidget*>(RadioGroupPoint->TabStop()), static_cast<QWidget*>(OKBtn),
          static_cast<QWidget*>(CancelBtn)}) {
        if (!next)
            continue;
        setTabOrder(previous, next);
        previous = next;
    }
}

void TDlgSelectPoint::LocateArea() {
    ClientDataSet& area = Table(&TDM1::CDSArea);
    area.First();
    area.Locate({QStringLiteral("AreaNo")}, {Settings().AreaNo});
}

void TDlgSelectPoint::LocatePref() {
    ClientDataSet& pref = Table(&TDM1::CDSPref);
    pref.First();
    pref.Locate({QStringLiteral("AreaNo"), QStringLiteral("PrefNo")}, {Settings().AreaNo, Settings().PrefNo});
}

void TDlgSelectPoint::ApplyPoint() {
    TIniFileData& settings = Settings();
    EnsureSearch();
    ClientDataSet& point = Table(&TDM1::CDSPoint);
    point.First();
    if (point.Locate({QStringLiteral("AreaNo"), QStringLiteral("PrefNo"), QStringLiteral("PointNo")},
                     {settings.AreaNo, settings.PrefNo, settings.PointNo})) {
        // Where two stations share the name, the header and the tray say which: 山形（山形）.
        settings.PointName = search_->ShownName(point.FieldAsString(QStringLiteral("PointName")),
                                                Table(&TDM1::CDSPref).FieldAsString(QStringLiteral("PrefName")));
        settings.PointURL = point.FieldAsString(QStringLiteral("PointURL"));
        settings.PointAlertArea = point.FieldAsString(QStringLiteral("AlertArea"));
    }
}

void TDlgSelectPoint::RadioGroupAreaClick() {
    TIniFileData& settings = Settings();
    const int number = RadioGroupArea->ItemNumber(RadioGroupArea->ItemIndex());
    if (number == settings.AreaNo)
        return;
    settings.AreaNo = number;
    settings.PrefNo = 0;
    settings.PointNo = 0;
    LocateArea();
    SetPrefItems();
    SetPointItems();
}

void TDlgSelectPoint::RadioGroupPrefClick() {
    TIniFileData& settings = Settings();
    const int number = RadioGroupPref->ItemNumber(RadioGroupPref->ItemIndex());
    if (number == settings.PrefNo)
        return;
    settings.PrefNo = number;
    settings.PointNo = -1;
    LocatePref();
    SetPointItems();
}

void TDlgSelectPoint::RadioGroupPointClick() {
    TIniFileData& settings = Settings();
    const int number = RadioGroupPoint->ItemNumber(RadioGroupPoint->ItemIndex());
    if (number == settings.PointNo)
        return;
    settings.PointNo = number;
    ApplyPoint();
    UpdateOk();
}
