/*
 * Shows the program's settings as form controls and turns the user's choices back into settings.
 * The constructor builds the whole window once; Load then keeps a copy of the given settings and
 * fills the controls from it, and Store writes the controls into whatever settings object it is
 * handed. Choices travel as item data, not as shown text, so wording and translation don't reach
 * the stored values. accept tries the choices on a copy first and stays open while an address is
 * refused; that check needs an earlier Load. UpdateEnabled alone decides which controls can be
 * used, and FitContent sizes the window again whenever its visible parts change.
 */
#include "widgets/SettingsDialog.h"

#include "core/WindowModel.h"
#include "observation/HourIndex.h"
#include "observation/WbgtFiles.h"
#include "platform/HttpClient.h"
#include "points/PointSearch.h"
#include "widgets/Announcer.h"
#include "widgets/BgrColor.h"
#include "widgets/ScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The heat-stress alert's choice that follows what the user does.
constexpr float kFollowsActivity = -1;
} // namespace

namespace {
// The ministry's levels from which one may be warned: 注意 to 危険, each at its lower edge.

QIcon Swatch(quint32 bgr) {
    QPixmap pixmap(16, 16);
    pixmap.fill(ColorOf(bgr));
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    // An outline one pixel wide covers one pixel more than the given width and height, so 15 draws
    // on pixels 0 to 15, the very edge of the 16-pixel square.
    painter.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

QLineEdit* AddressEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    // Measured in the field's own font, so an address of about this length can be read whole at
    // any font size.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("https://www.jma.go.jp/bosai/amedas/")));
    return edit;
}

// Selects the item that carries the value. A value that no item carries gives -1 from findData and
// selects the first item instead, so the first item of each box is its fallback, and Store would
// then write that item's value.
void SelectData(QComboBox* box, const QVariant& value) {
    const int index = box->findData(value);
    box->setCurrentIndex(index >= 0 ? index : 0);
}
} // namespace

TDlgSettings::TDlgSettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DlgSettings"));
    setWindowTitle(TDlgSettings::tr("設定"));
    // The choices scroll where the screen is too low for them; the reasons
    // OK is refused and the buttons stay in view.
    auto* outer = new QVBoxLayout(this);
    scroll_ = new QScrollArea(this);
    // The content follows the width of the area and scrolls only when it is higher than the view.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    content_ = new QWidget(scroll_);
    auto* layout = new QVBoxLayout(content_);
    // The outer layout has margins already; a second set here would indent the groups against the
    // buttons.
    layout->setContentsMargins(0, 0, 0, 0);

    // Made with the dialog as parent; adding it to the layout below moves it under content_, so it
    // scrolls with the rest.
    auto* alerts = new QGroupBox(TDlgSettings::tr("通知"), this);
    auto* alertForm = new QFormLayout(alerts);
    CreateAlerts(alertForm);
    layout->addWidget(alerts);

    CreateWatch(layout);

    auto* program = new QGroupBox(TDlgSettings::tr("表示と起動"), this);
    auto* programForm = new QFormLayout(program);
    WbgtCheck = new QCheckBox(TDlgSettings::tr("暑さ指数（環境省）を表示する(&W)"), program);
    programForm->addRow(WbgtCheck);
    TrayBox = new QComboBox(program);
    // The enum value is the item's data: items can be reworded or moved without changing what
    // Store writes, as long as the first one remains a good fallback.
    TrayBox->addItem(TDlgSettings::tr("暑さ指数が警戒以上なら暑さ指数、それ以外は不快指数"), int(TTrayShows::Danger));
    TrayBox->addItem(TDlgSettings::tr("いつも不快指数"), int(TTrayShows::Discomfort));
    programForm->addRow(TDlgSettings::tr("トレイのアイコン(&I)"), TrayBox);
    CloseToTrayCheck = new QCheckBox(TDlgSettings::tr("ウィンドウを閉じてもトレイで動き続ける(&C)"), program);
    programForm->addRow(CloseToTrayCheck);
    LoginCheck = new QCheckBox(TDlgSettings::tr("ログイン時に起動する(&L)"), program);
    programForm->addRow(LoginCheck);
    LanguageBox = new QComboBox(program);
    LanguageBox->setObjectName(QStringLiteral("LanguageBox"));
    LanguageBox->addItem(TDlgSettings::tr("デスクトップの言語"), QString());
    // Each language by its own name, whichever is shown now.
    LanguageBox->addItem(QStringLiteral("日本語"), QStringLiteral("ja"));
    LanguageBox->addItem(QStringLiteral("English"), QStringLiteral("en"));
    programForm->addRow(TDlgSettings::tr("言語（次回の起動から）(&G)"), LanguageBox);
    layout->addWidget(program);

    AdvancedBtn = new QPushButton(TDlgSettings::tr("詳細設定(&D)"), this);
    AdvancedBtn->setCheckable(true);
    layout->addWidget(AdvancedBtn, 0, Qt::AlignLeft);
    CreateAdvanced();
    layout->addWidget(Advanced);

    ProblemLabel = new QLabel(this);
    ProblemLabel->setObjectName(QStringLiteral("ProblemLabel"));
    ProblemLabel->setTextFormat(Qt::PlainText);
    ProblemLabel->setWordWrap(true);
    ProblemLabel->hide();
    // Handed over only now that content_ has its layout and groups: a scroll area doesn't show a
    // widget that gets its layout later.
    scroll_->setWidget(content_);
    // The stretch gives all spare height to the choices; the problem text and the buttons keep
    // their own.
    outer->addWidget(scroll_, 1);
    outer->addWidget(ProblemLabel);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OKBtn = buttons_->button(QDialogButtonBox::Ok);
    buttons_->button(QDialogButtonBox::Cancel)->setText(TDlgSettings::tr("キャンセル"));
    outer->addWidget(buttons_);
    // Goes to the accept below, which may refuse and leave the window open.
    connect(buttons_, &QDialogButtonBox::accepted, this, &TDlgSettings::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &TDlgSettings::reject);
    // Also runs when accept checks the button itself. The group is shown or hidden before
    // FitContent, because the content's size hint counts only what isn't hidden.
    connect(AdvancedBtn, &QPushButton::toggled, this, [this](bool shown) {
        Advanced->setVisible(shown);
        FitContent();
        // Laid out on the next turn: then the opened part is scrolled into view.
        if (shown)
            QTimer::singleShot(0, this, [this] { scroll_->ensureWidgetVisible(Advanced); });
    });
    // Connected after every control exists, since UpdateEnabled reads controls from several
    // groups. Filling a box changes its index from -1 to 0 and would already send this signal.
    for (QComboBox* box : {AlertBandBox, WbgtAlertBox, SourceBox})
        connect(box, &QComboBox::currentIndexChanged, this, &TDlgSettings::UpdateEnabled);
    connect(WbgtCheck, &QCheckBox::toggled, this, &TDlgSettings::UpdateEnabled);
    // Only the choices take the focus: the area they scroll in is no stop of its own.
    scroll_->setFocusPolicy(Qt::NoFocus);
    // The handlers made in CreateWatch use this too. They are connected earlier but run only on a
    // user's action, when the constructor is long done.
    valueSaid_ = new Announcer(this);
    valueSaid_->setObjectName(QStringLiteral("ValueSaid"));
    outer->addWidget(valueSaid_);
    // addRow makes each row's label the buddy of its field, which is how a box is matched with its
    // caption here. It must come after all the forms are filled; labels of other fields, or with
    // no buddy, are passed over.
    for (QLabel* label : findChildren<QLabel*>())
        if (auto* box = qobject_cast<QComboBox*>(label->buddy()))
            SpeakComboValue(box, label, valueSaid_);
}

TDlgSettings::~TDlgSettings() = default;

// Each band with its words and colour, from 「やや暑い」 up; 通知しない first.
void TDlgSettings::CreateAlerts(QFormLayout* form) {
    // The form was created on its group box, so this is that box.
    QWidget* parent = form->parentWidget();
    AlertBandBox = new QComboBox(parent);
    AlertBandBox->addItem(TDlgSettings::tr("通知しない"), 0);
    const std::vector<TLegendRow> bands = DiscomfortLegend();
    // Band 0 has no lower edge and is left out; its number serves as the data of 通知しない above. Band
    // 1 starts at BandEdges[0], band 2 at BandEdges[1], and so on, so there must be an edge for
    // each band but the first.
    for (size_t band = 1; band < bands.size(); ++band)
        AlertBandBox->addItem(
            Swatch(bands[band].color),
            TDlgSettings::tr("%1（%2以上）から").arg(bands[band].words).arg(TDisComf::BandEdges[band - 1]), int(band));
    form->addRow(TDlgSettings::tr("不快指数(&F)"), AlertBandBox);

    WbgtAlertBox = new QComboBox(parent);
    // Below every level: the value that follows what the user does.
    WbgtAlertBox->addItem(TDlgSettings::tr("していることの基準から"), kFollowsActivity);
    // Zero stands for no alert. It is a float like the other items of this box, since Load looks
    // up and Store reads a float.
    WbgtAlertBox->addItem(TDlgSettings::tr("通知しない"), 0.0f);
    // The data is the edge itself, not the level's number, because the setting holds a value. Name
    // and colour are looked up from that same edge and so can't disagree with it.
    for (const float edge : kWbgtLevelEdges) {
        const int level = WbgtLevel(edge);
        WbgtAlertBox->addItem(Swatch(WbgtLevelColor(level)),
                              TDlgSettings::tr("%1（%2以上）から").arg(WbgtLevelName(level)).arg(double(edge)), edge);
    }
    form->addRow(TDlgSettings::tr("暑さ指数(&H)"), WbgtAlertBox);
    AreaAlertsCheck = new QCheckBox(TDlgSettings::tr("熱中症警戒アラート・特別警戒アラートを通知する(&A)"), parent);
    form->addRow(AreaAlertsCheck);

    ActivityBox = new QComboBox(parent);
    ActivityBox->addItem(TDlgSettings::tr("日常生活"), int(TActivityKind::Daily));
    ActivityBox->addItem(TDlgSettings::tr("運動・スポーツ"), int(TActivityKind::Sport));
    ActivityBox->addItem(TDlgSettings::tr("作業・仕事"), int(TActivityKind::Work));
    form->addRow(TDlgSettings::tr("していること(&V)"), ActivityBox);
    WorkBox = new QComboBox(parent);
    WorkBox->addItem(TDlgSettings::tr("安静（楽な座位）"), int(TWorkIntensity::Rest));
    WorkBox->addItem(TDlgSettings::tr("軽い作業（書く・組み立てなどの手作業、ゆっくり歩く）"),
                     int(TWorkIntensity::Light));
    WorkBox->addItem(TDlgSettings::tr("中程度（くぎ打ちなど腕を続けて使う作業、ふつうの速さで歩く）"),
                     int(TWorkIntensity::Moderate));
    form->addRow(TDlgSettings::tr("作業の強さ(&K)"), WorkBox);
    UsedToHeatCheck = new QCheckBox(TDlgSettings::tr("暑さの中の作業に体が慣れている(&S)"), parent);
    form->addRow(UsedToHeatCheck);
    AcclimatisationCheck = new QCheckBox(TDlgSettings::tr("暑さに慣れていない体に急な暑さを通知する(&B)"), parent);
    form->addRow(AcclimatisationCheck);
    NightCheck = new QCheckBox(TDlgSettings::tr("暑い夜を通知する(&P)"), parent);
    form->addRow(NightCheck);
    // Connected after the items are added: the first addItem would otherwise call UpdateEnabled
    // while SourceBox and the other controls it reads have yet to be created.
    connect(ActivityBox, &QComboBox::currentIndexChanged, this, &TDlgSettings::UpdateEnabled);
}

// Up to five places watched beside the shown one, found with the station search.
void TDlgSettings::CreateWatch(QVBoxLayout* layout) {
    auto* group = new QGroupBox(TDlgSettings::tr("見守る地点（%1か所まで）").arg(TIniFileData::MaxWatched), this);
    auto* grid = new QGridLayout(group);
    WatchList = new QListWidget(group);
    WatchList->setObjectName(QStringLiteral("WatchList"));
    WatchList->setAccessibleName(TDlgSettings::tr("見守る地点"));
    // For five places this allows six lines of text; whatever needs more height scrolls inside the
    // list.
    WatchList->setMaximumHeight(WatchList->fontMetrics().height() * (TIniFileData::MaxWatched + 1));
    // The list stands beside the three buttons, one grid row each; the search field and its
    // matches run below across both columns.
    grid->addWidget(WatchList, 0, 0, 3, 1);
    WatchUpBtn = new QPushButton(TDlgSettings::tr("上へ(&U)"), group);
    WatchDownBtn = new QPushButton(TDlgSettings::tr("下へ(&N)"), group);
    WatchRemoveBtn = new QPushButton(TDlgSettings::tr("外す(&R)"), group);
    grid->addWidget(WatchUpBtn, 0, 1);
    grid->addWidget(WatchDownBtn, 1, 1);
    grid->addWidget(WatchRemoveBtn, 2, 1);
    WatchSearch = new QLineEdit(group);
    WatchSearch->setObjectName(QStringLiteral("WatchSearch"));
    WatchSearch->setAccessibleName(TDlgSettings::tr("追加する地点を探す"));
    WatchSearch->setPlaceholderText(TDlgSettings::tr("追加する地点を地点名・よみで探す（例：おおさか）"));
    WatchSearch->setClearButtonEnabled(true);
    grid->addWidget(WatchSearch, 3, 0, 1, 2);
    WatchMatches = new QListWidget(group);
    WatchMatches->setObjectName(QStringLiteral("WatchMatches"));
    WatchMatches->setAccessibleName(TDlgSettings::tr("見つかった地点"));
    WatchMatches->setMaximumHeight(WatchMatches->fontMetrics().height() * 6);
    WatchMatches->hide();
    grid->addWidget(WatchMatches, 4, 0, 1, 2);
    layout->addWidget(group);

    connect(WatchSearch, &QLineEdit::textChanged, this, &TDlgSettings::SearchWatch);
    // The filter sees Enter before the field does, which is what keeps it from reaching the
    // dialog's default button.
    WatchSearch->installEventFilter(this);
    // The station is passed as a string of its own, not through the item: AddWatched empties the
    // search, which clears this list and deletes the item while the call is still running.
    connect(WatchMatches, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { AddWatched(item->data(Qt::UserRole).toString()); });
    connect(WatchUpBtn, &QPushButton::clicked, this, [this] { MoveWatched(-1); });
    connect(WatchDownBtn, &QPushButton::clicked, this, [this] { MoveWatched(1); });
    connect(WatchRemoveBtn, &QPushButton::clicked, this, [this] {
        QListWidgetItem* item = WatchList->currentItem();
        if (!item)
            return;
        // Read before the deletion, which also takes the item out of the list; the count said
        // afterwards is therefore the number that remain.
        const QString text = item->text();
        delete item;
        valueSaid_->Say(TDlgSettings::tr("%1 を外しました（%2 か所）").arg(text).arg(WatchList->count()));
    });
}

// The text of a watched place: name, prefecture and station code, or the code alone when there is
// no search or the search doesn't know the station.
QString TDlgSettings::WatchedText(const QString& station) const {
    const TPointSearch* search = Search ? Search() : nullptr;
    const TPointEntry entry = search ? search->ByStation(station) : TPointEntry{};
    // AreaNo 0 marks an entry that wasn't found. The empty entry used without a search must have
    // it too, or the line below would go through a null pointer.
    if (entry.AreaNo == 0)
        return station;
    return TDlgSettings::tr("%1（%2・%3）").arg(search->ShownName(entry), TPointSearch::ShownPrefName(entry), station);
}

// Runs at every change of the text, including the clearing by AddWatched and Load. Blank text
// finds nothing, so clearing the field also empties and hides the matches.
void TDlgSettings::SearchWatch(const QString& text) {
    WatchMatches->clear();
    const TPointSearch* search = Search && !text.trimmed().isEmpty() ? Search() : nullptr;
    if (search)
        for (const TPointEntry& entry : search->Find(text, 8, loaded_ ? loaded_->StationCode() : QString())) {
            auto* item = new QListWidgetItem(
                TDlgSettings::tr("%1（%2）").arg(search->ShownName(entry), TPointSearch::ShownPrefName(entry)),
                WatchMatches);
            // The shown text has no station code, so the code goes along as data for AddWatched.
            item->setData(Qt::UserRole, entry.Station);
        }
    // Hidden when empty, so that it takes no room in the grid.
    WatchMatches->setVisible(WatchMatches->count() > 0);
}

// Enter in the search adds the first match, and leaves the window open;
// Down goes to the matches.
bool TDlgSettings::eventFilter(QObject* watched, QEvent* event) {
    // Without matches the keys keep their usual meaning.
    if (watched == WatchSearch && event->type() == QEvent::KeyPress && WatchMatches->count() > 0) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AddWatched(WatchMatches->item(0)->data(Qt::UserRole).toString());
            return true;
        }
        if (key == Qt::Key_Down) {
            WatchMatches->setFocus();
            // With a current row, the arrow keys and Enter work on the matches at once.
            WatchMatches->setCurrentRow(0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Adds a station at the end of the list. An empty code, a full list or a station already there
// changes nothing, and the typed text then stays in the field.
void TDlgSettings::AddWatched(const QString& station) {
    if (station.isEmpty() || WatchList->count() >= TIniFileData::MaxWatched)
        return;
    for (int row = 0; row < WatchList->count(); ++row)
        if (WatchList->item(row)->data(Qt::UserRole).toString() == station)
            return;
    auto* item = new QListWidgetItem(WatchedText(station), WatchList);
    item->setData(Qt::UserRole, station);
    // This sends textChanged, so SearchWatch clears and hides the matches. The focus may have been
    // in that list, hence the next line brings it back to the field.
    WatchSearch->clear();
    WatchSearch->setFocus();
    // The list changed out of sight of the focus: said, with how many there are now.
    valueSaid_->Say(
        TDlgSettings::tr("%1 を見守る地点に加えました（%2 か所）").arg(item->text()).arg(WatchList->count()));
}

// Moves the selected place by one row, -1 up or 1 down, and does nothing at either end.
void TDlgSettings::MoveWatched(int step) {
    const int row = WatchList->currentRow();
    const int target = row + step;
    // The row needs its own check: with nothing selected it is -1, and a step of 1 gives target 0,
    // which looks like a valid place.
    if (row < 0 || target < 0 || target >= WatchList->count())
        return;
    // takeItem hands the item over without deleting it, and insertItem gives it back to the list.
    // The target fits both directions: moving B down in A B C D leaves A C D, and inserting at 2
    // gives A C B D.
    QListWidgetItem* item = WatchList->takeItem(row);
    WatchList->insertItem(target, item);
    // Selected again, so that pressing the button repeatedly carries the same place further.
    WatchList->setCurrentRow(target);
    valueSaid_->Say(TDlgSettings::tr("%1 を %2 番目にしました").arg(item->text()).arg(target + 1));
}

void TDlgSettings::CreateAdvanced() {
    Advanced = new QGroupBox(TDlgSettings::tr("データの取得先"), this);
    auto* form = new QFormLayout(Advanced);
    SourceBox = new QComboBox(Advanced);
    // These two words are what Store writes as Source; UpdateEnabled and Load compare with the
    // same spelling, so all three must change together.
    SourceBox->addItem(TDlgSettings::tr("気象庁のアメダス観測サービス"), QStringLiteral("amedas"));
    SourceBox->addItem(TDlgSettings::tr("旧形式の時別ページ"), QStringLiteral("pages"));
    form->addRow(TDlgSettings::tr("観測データ(&O)"), SourceBox);
    AmedasEdit = AddressEdit(Advanced);
    form->addRow(TDlgSettings::tr("観測サービス(&M)"), AmedasEdit);
    TodayEdit = AddressEdit(Advanced);
    form->addRow(TDlgSettings::tr("本日のページ(&T)"), TodayEdit);
    YesterdayEdit = AddressEdit(Advanced);
    form->addRow(TDlgSettings::tr("前日のページ(&Y)"), YesterdayEdit);
    WbgtEdit = AddressEdit(Advanced);
    form->addRow(TDlgSettings::tr("暑さ指数(&E)"), WbgtEdit);
    // Matches the button, which starts unchecked: toggled is sent only on a change, so the two
    // must begin in step.
    Advanced->hide();
}

// Greys out what the present choices make pointless. A disabled control keeps its value and Store
// still writes it, so switching the source to the pages and back loses no address.
void TDlgSettings::UpdateEnabled() {
    const bool pages = SourceBox->currentData().toString() == u"pages";
    AmedasEdit->setEnabled(!pages);
    TodayEdit->setEnabled(pages);
    YesterdayEdit->setEnabled(pages);
    WbgtEdit->setEnabled(WbgtCheck->isChecked());
    WbgtAlertBox->setEnabled(WbgtCheck->isChecked());
    AreaAlertsCheck->setEnabled(WbgtCheck->isChecked());
    const bool work = ActivityBox->currentData().toInt() == int(TActivityKind::Work);
    WorkBox->setEnabled(work);
    UsedToHeatCheck->setEnabled(work);
}

void TDlgSettings::Load(const TIniFileData& settings, bool startsAtLogin) {
    // Kept as the base for accept, so that settings with no control here are carried along in its
    // trial copy. SearchWatch also takes the shown station from it.
    loaded_ = std::make_unique<TIniFileData>(settings);
    SelectData(AlertBandBox, settings.AlertBand);
    // A level the user wrote by hand that is none of the ministry's stays as it is.
    const int level = WbgtAlertBox->findData(settings.WbgtAlert);
    // A level of 29.5, say, matches no item and gets one of its own, which SelectData then finds;
    // without it the box would fall back to its first item and OK would lose the level.
    if (level < 0 && !settings.WbgtAlertFollowsActivity)
        WbgtAlertBox->addItem(TDlgSettings::tr("%1以上から").arg(double(settings.WbgtAlert)), settings.WbgtAlert);
    SelectData(WbgtAlertBox, settings.WbgtAlertFollowsActivity ? kFollowsActivity : settings.WbgtAlert);
    SelectData(ActivityBox, int(settings.Activity.kind));
    SelectData(WorkBox, int(settings.Activity.work));
    UsedToHeatCheck->setChecked(settings.Activity.usedToHeat);
    AcclimatisationCheck->setChecked(settings.NotifyAcclimatisation);
    NightCheck->setChecked(settings.NotifyNight);
    AreaAlertsCheck->setChecked(settings.NotifyAreaAlerts);
    WbgtCheck->setChecked(settings.WbgtEnabled);
    SelectData(TrayBox, int(settings.TrayShows));
    CloseToTrayCheck->setChecked(settings.CloseToTray);
    // Given separately and read back through StartsAtLogin, because Store doesn't write it to the
    // settings.
    LoginCheck->setChecked(startsAtLogin);
    SelectData(LanguageBox, settings.Language);
    WatchList->clear();
    for (const QString& station : settings.WatchedStations) {
        auto* item = new QListWidgetItem(WatchedText(station), WatchList);
        item->setData(Qt::UserRole, station);
    }
    WatchSearch->clear();
    // An unknown Source text: the service, unless the user picks the pages.
    const Expected<TObservationSource> source = settings.ObservationSource();
    const bool pages = source && *source == TObservationSource::Pages;
    SelectData(SourceBox, pages ? QStringLiteral("pages") : QStringLiteral("amedas"));
    AmedasEdit->setText(settings.AmedasBase);
    TodayEdit->setText(settings.TodayPrefix);
    YesterdayEdit->setText(settings.YesterdayPrefix);
    WbgtEdit->setText(settings.WbgtBase);
    // May still be showing from a refused OK.
    ProblemLabel->hide();
    // Called outright: the boxes send their signals only when a value changes, so loading what is
    // already shown would call nothing.
    UpdateEnabled();
}

void TDlgSettings::Store(TIniFileData& settings) const {
    settings.AlertBand = AlertBandBox->currentData().toInt();
    // -1 is exact as a float, so the comparison is reliable. When the alert follows the activity,
    // WbgtAlert is left alone and the level chosen before is kept rather than overwritten with -1.
    settings.WbgtAlertFollowsActivity = WbgtAlertBox->currentData().toFloat() == kFollowsActivity;
    if (!settings.WbgtAlertFollowsActivity)
        settings.WbgtAlert = WbgtAlertBox->currentData().toFloat();
    settings.Activity = {TActivityKind(ActivityBox->currentData().toInt()),
                         TWorkIntensity(WorkBox->currentData().toInt()), UsedToHeatCheck->isChecked()};
    settings.NotifyAcclimatisation = AcclimatisationCheck->isChecked();
    settings.NotifyNight = NightCheck->isChecked();
    settings.NotifyAreaAlerts = AreaAlertsCheck->isChecked();
    settings.WbgtEnabled = WbgtCheck->isChecked();
    settings.TrayShows = TTrayShows(TrayBox->currentData().toInt());
    settings.CloseToTray = CloseToTrayCheck->isChecked();
    settings.Language = LanguageBox->currentData().toString();
    // The target may already hold places, as accept's copy does. Appending in row order stores the
    // order set with the up and down buttons.
    settings.WatchedStations.clear();
    for (int row = 0; row < WatchList->count(); ++row)
        settings.WatchedStations.append(WatchList->item(row)->data(Qt::UserRole).toString());
    settings.Source = SourceBox->currentData().toString();
    // The two service addresses go through AsFolderAddress; the page prefixes below lose only
    // their outer blanks.
    settings.AmedasBase = AsFolderAddress(AmedasEdit->text());
    settings.TodayPrefix = TodayEdit->text().trimmed();
    settings.YesterdayPrefix = YesterdayEdit->text().trimmed();
    settings.WbgtBase = AsFolderAddress(WbgtEdit->text());
}

bool TDlgSettings::StartsAtLogin() const {
    return LoginCheck->isChecked();
}

void TDlgSettings::accept() {
    if (loaded_) {
        // A fresh copy for each try: loaded_ stays as it was loaded, however often OK is refused.
        // Nothing reaches the caller's settings here; that takes a call of Store.
        TIniFileData chosen(*loaded_);
        Store(chosen);
        const QStringList problems = chosen.AddressProblems();
        if (!problems.isEmpty()) {
            ProblemLabel->setText(TDlgSettings::tr("このアドレスは使えません。\n") + problems.join(u'\n'));
            ProblemLabel->show();
            // Opens the part with the address fields, in case it is closed.
            AdvancedBtn->setChecked(true);
            // Needed although opening that part fits the window too: if it was open already, no
            // toggled signal comes, and the problem text would have no room.
            FitContent();
            return;
        }
    }
    QDialog::accept();
}

void TDlgSettings::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // At every showing, since Load may have changed the contents in between.
    FitContent();
    // The first choice has the focus, seen and heard.
    AlertBandBox->setFocus();
}

// As large as the choices want, within the screen; the rest scrolls.
void TDlgSettings::FitContent() {
    const QMargins margins = layout()->contentsMargins();
    const int spacing = layout()->spacing();
    const QSize inner = content_->sizeHint();
    // The margins here are those of the outer layout. With margins of 9, content of 500, spacing
    // of 6 and buttons of 30, this gives 9 + 500 + 6 + 30 + 9 = 554.
    int height = margins.top() + inner.height() + spacing + buttons_->sizeHint().height() + margins.bottom();
    // isHidden tells whether the label itself was hidden; isVisible would also be false whenever
    // the window isn't shown. The text wraps, so its height depends on the width it gets.
    if (!ProblemLabel->isHidden())
        height += ProblemLabel->heightForWidth(inner.width()) + spacing;
    // Room for the scroll bar is always counted in: when the screen cuts the height and the bar
    // appears, it doesn't cover or squeeze the choices.
    const int width =
        margins.left() + inner.width() + scroll_->verticalScrollBar()->sizeHint().width() + margins.right();
    // The wanted size comes first, because FitToScreen starts from the window's present size.
    resize(width, height);
    FitToScreen(this);
}
