#include "widgets/PointDialog.h"

#include "mainwindow/MainWindow.h"
#include "mainwindow/Program.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "platform/Language.h"
#include "points/PointCatalogue.h"
#include "settings/Settings.h"
#include "support/PageService.h"
#include "support/TestSupport.h"
#include "widgets/Application.h"
#include "widgets/BgrColor.h"
#include "widgets/MessageBox.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

QStringList Items(const TRadioGroup* group) {
    QStringList texts;
    for (int i = 0; i < group->Count(); ++i)
        texts.append(group->ItemText(i));
    return texts;
}

// An index below 0 means that no item is selected; the empty text stands for that, so ItemText is
// not asked for an item that does not exist.
QString Selected(const TRadioGroup* group) {
    return group->ItemIndex() < 0 ? QString() : group->ItemText(group->ItemIndex());
}

// Clicks an item the way a user does.
void Click(TRadioGroup* group, const QString& text) {
    for (QRadioButton* button : group->findChildren<QRadioButton*>())
        if (button->text() == text) {
            // A radio button reacts to clicks on its mark and its text, not on its whole width.
            // Four pixels from the left edge hits the mark however wide the layout made the
            // button.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
            return;
        }
    // This records the failure but does not end the test; the steps after it still run.
    ADD_FAILURE() << "no item " << text.toStdString();
}

// Latin letters as key presses; Japanese as an input method commits it, at once.
void Type(QLineEdit* field, const QString& text) {
    // keyClicks sends characters as Latin-1 keys, so a text with a single character from 0x80 up
    // is inserted as a whole instead.
    bool latin = true;
    for (QChar c : text)
        latin = latin && c.unicode() < 0x80;
    if (latin)
        QTest::keyClicks(field, text);
    else
        field->insert(text);
}

class SelectPointTest : public ::testing::Test {
protected:
    // By now the constructor of dir has redirected the program's paths, so what is written here is
    // what TProgram finds in Start. Nothing about a point is written: the tests begin with the
    // program's default, 高松.
    void SetUp() override {
        // Copies, so that a test can remove a table without touching the data folder.
        for (const char* table : TDM1::TableFiles)
            QFile::copy(QStringLiteral(SULTRIX_DATA_DIR "/") + table, dir.filePath(table));
        // Returning nothing makes PageService serve its usual page. While heldStation is empty no
        // station is held, since the number taken from a request path has at least one digit. A
        // held answer waits at most 400 times 10 ms, about four seconds, which is less than the
        // ten seconds WaitForRefresh allows.
        pages.BeforeAnswer = [this](const std::string&, const std::string& station) -> std::optional<QByteArray> {
            if (station != heldStation)
                return std::nullopt;
            // Held back, and then different from every other station's page.
            for (int i = 0; i < 400 && !heldStation.empty(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return ReadFixture(QStringLiteral("yesterday.html"));
        };
        IniFile settings(SettingsPath());
        // The server gets a new port in each test, so the prefixes cannot be fixed in the source.
        settings.WriteString("URL", "Today", pages.TodayPrefix());
        settings.WriteString("URL", "Yesterday", pages.YesterdayPrefix());
        // A real box would wait for a user and stop the test. The hook answers OK and keeps the
        // text for the test to check.
        SetMessageBoxHookForTesting([this](QMessageBox::Icon, const QString&, const QString& text) {
            boxes.append(text);
            return QMessageBox::Ok;
        });
    }
    void TearDown() override {
        // The program goes first, while the hook is still there to catch a box it might show on
        // its way out. The hook holds a pointer to this object, so it must be removed before the
        // object goes.
        program.reset();
        SetMessageBoxHookForTesting(nullptr);
    }

    QString SettingsPath() const { return dir.filePath(QStringLiteral("Sultrix.ini")); }
    QByteArray SettingsBytes() const { return ReadBytes(SettingsPath()); }

    // Starts the program's three objects as the main block does.
    void Start() {
        // form and dialog are borrowed from the program and are valid until TearDown resets it.
        program = std::make_unique<TProgram>();
        form = program->FormMain();
        dialog = program->DlgSelectPoint();
        form->show();
        // The active timer and then the end of the first refresh mark a settled program: from here
        // on, request counts and grid cells change through what the test does. A failed assertion
        // in this helper leaves the helper, not the test.
        ASSERT_TRUE(QTest::qWaitFor([this] { return program->Timer1->isActive(); }, 10000));
        WaitForRefresh();
    }

    void WaitForRefresh() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !program->RefreshRunning(); }, 10000));
    }

    // Looks for a part of the request target, which includes the query. "today-72111" therefore
    // matches without its query, and it does not match the page of the day before, as "yesterday-"
    // does not contain "today-".
    size_t RequestsFor(const std::string& page) {
        size_t count = 0;
        for (const std::string& target : pages.Requests())
            count += target.find(page) != std::string::npos;
        return count;
    }

    // Runs the point command; choose acts inside the modal dialog, then closes it.
    void RunPointCommand(const std::function<void()>& choose, const std::function<void()>& close) {
        // Act_ConfExecute does not return before the dialog is closed, so the timer is set first
        // and fires in the dialog's own event loop. The captured references stay valid for the
        // same reason. An assertion that fails in choose leaves choose alone, so close still runs;
        // a close that leaves the dialog open would block the test.
        QTimer::singleShot(0, [&] {
            choose();
            close();
        });
        program->Act_ConfExecute();
    }

    // The dialog's choice while it is open; the settings otherwise.
    TIniFileData& Settings() { return program->PointChoice() ? *program->PointChoice() : *program->IniFileData(); }

    // Members are destroyed from the last to the first. pages stops the server's thread in its
    // destructor, so it has to go before heldStation, which that thread reads; the folder goes
    // last.
    TemporaryProgramFolder dir;
    std::string heldStation; // set while no request is under way
    PageService pages;
    QStringList boxes;
    std::unique_ptr<TProgram> program;
    TFormMain* form = nullptr;
    TDlgSelectPoint* dialog = nullptr;
};

TEST_F(SelectPointTest, TheThreeStepsReadLeftToRightBeforeTheButtons) {
    Start();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ポイント設定")); // as the menu item says
    // Far larger than the screen, so that show() has to bring the dialog back inside it.
    dialog->resize(2000, 1500);                                       // as a larger font or scale would make it
    dialog->show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(dialog->geometry())) << screen.width() << "×" << screen.height();
    // At the designed size and made larger: the lists share the room, the buttons stay on the right.
    for (const QSize size : {QSize(661, 223), QSize(900, 500)}) {
        dialog->resize(size);
        // A resize only posts the request for a new layout. Delivering it here makes the
        // geometries below those of the new size.
        QCoreApplication::sendPostedEvents(dialog, QEvent::LayoutRequest);
        const QRect area = dialog->RadioGroupArea->geometry();
        const QRect pref = dialog->RadioGroupPref->geometry();
        const QRect point = dialog->RadioGroupPoint->geometry();
        EXPECT_LT(area.right(), pref.left());
        EXPECT_LT(pref.right(), point.left());
        EXPECT_LT(point.right(), dialog->OKBtn->geometry().left());
        EXPECT_TRUE(dialog->rect().contains(point));
        EXPECT_TRUE(dialog->rect().contains(dialog->CancelBtn->geometry()));
        // The lists must use the height: more than 111 of 223 pixels, and more than 250 of 500.
        EXPECT_GT(point.height(), size.height() / 2);
    }
    dialog->hide();
    EXPECT_EQ(dialog->CancelBtn->text(), QStringLiteral("キャンセル"));
    // As the default button, OK is what Enter presses; choosing a station with two Enters relies
    // on it.
    EXPECT_TRUE(dialog->OKBtn->isDefault());
}

// With a larger font the dialog grows from its designed size, within the screen.
TEST_F(SelectPointTest, TheDialogGrowsWithTheFont) {
    const QFont designed = QApplication::font();
    const auto restore = qScopeGuard([&] { QApplication::setFont(designed); });
    QFont large = designed;
    large.setPixelSize(22);
    QApplication::setFont(large);
    Start();
    dialog->show();
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_GE(dialog->width(), std::min(661 * 2, screen.width() - 40));
    EXPECT_GE(dialog->height(), std::min(223 * 2, screen.height() - 60));
    EXPECT_LE(dialog->frameGeometry().width(), screen.width());
    dialog->hide();
}

TEST_F(SelectPointTest, TheStoredPointIsPreselected) {
    Start();
    dialog->show();
    EXPECT_EQ(Items(dialog->RadioGroupArea).size(), 11);
    EXPECT_EQ(Selected(dialog->RadioGroupArea), QStringLiteral("四国"));
    EXPECT_EQ(Items(dialog->RadioGroupPref), QStringList({"香川", "徳島", "愛媛", "高知"}));
    EXPECT_EQ(Selected(dialog->RadioGroupPref), QStringLiteral("香川"));
    EXPECT_EQ(Items(dialog->RadioGroupPoint), QStringList({"高松", "多度津", "内海", "滝宮", "引田", "財田"}));
    EXPECT_EQ(Selected(dialog->RadioGroupPoint), QStringLiteral("高松"));
    // An item's index counts from 0, while its number comes from the catalogue and is what the
    // settings store: the item at index 1 has number 2.
    EXPECT_EQ(dialog->RadioGroupPoint->ItemNumber(1), 2);
    // The selected area scrolls into the group's view.
    QRadioButton* shikoku = nullptr;
    for (QRadioButton* button : dialog->RadioGroupArea->findChildren<QRadioButton*>())
        if (button->text() == QStringLiteral("四国"))
            shikoku = button;
    ASSERT_NE(shikoku, nullptr);
    // visibleRegion is empty while the button is scrolled out of the frame. The scrolling may come
    // after show(), hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shikoku->visibleRegion().isEmpty(); }, 2000));
    dialog->hide();
}

// Every item at the font's height, one below the other, on every opening and
// after every choice; a list longer than its frame scrolls.
TEST_F(SelectPointTest, ListsNeverCollapse) {
    Start();
    // The text passed in names the opening and the choice, as the same checks run many times and a
    // failure would otherwise not say where.
    const auto checkLists = [&](const std::string& when) {
        // Lets pending layouts finish, so that positions and heights are final.
        QCoreApplication::processEvents();
        for (TRadioGroup* group : {dialog->RadioGroupArea, dialog->RadioGroupPref, dialog->RadioGroupPoint}) {
            const QList<QRadioButton*> buttons = group->findChildren<QRadioButton*>();
            // Holds the lower edge of the previous button. Starting at -1 accepts a first button
            // at 0; if that one is 16 high, the next must start at 16 or below. After the loop it
            // is the height of the whole list.
            int bottom = -1;
            for (QRadioButton* button : buttons) {
                const int least = QFontMetrics(button->font()).height();
                EXPECT_GE(button->height(), least) << when << " " << button->text().toStdString();
                EXPECT_GE(button->y(), bottom) << when << " " << button->text().toStdString();
                bottom = button->y() + button->height();
            }
            auto* scroll = group->findChild<QScrollArea*>();
            ASSERT_NE(scroll, nullptr);
            if (!buttons.isEmpty() && bottom > scroll->viewport()->height()) {
                EXPECT_TRUE(scroll->verticalScrollBar()->isVisible()) << when;
            }
        }
    };
    // The dialog object is reused, so later openings start from the choices the previous round
    // left behind.
    for (int opening = 0; opening < 3; ++opening) {
        dialog->show();
        checkLists("opening " + std::to_string(opening));
        const QStringList areas = Items(dialog->RadioGroupArea);
        for (const QString& area : areas) {
            Click(dialog->RadioGroupArea, area);
            checkLists(area.toStdString());
            // Read again after each click on an area, because that click refills the prefecture
            // list.
            const QStringList prefs = Items(dialog->RadioGroupPref);
            if (!prefs.isEmpty()) {
                Click(dialog->RadioGroupPref, prefs.last());
                checkLists(area.toStdString() + " " + prefs.last().toStdString());
            }
        }
        dialog->hide();
    }
}

TEST_F(SelectPointTest, TheLargestPrefectureScrollsToItsStoredLastPoint) {
    IniFile settings(SettingsPath());
    // The numbers must be in the file before Start, where the program reads its settings.
    settings.WriteInteger("URL", "AreaNo", 2);
    settings.WriteInteger("URL", "PrefNo", 3);
    settings.WriteInteger("URL", "PointNo", 28);
    Start();
    dialog->show();
    EXPECT_EQ(Selected(dialog->RadioGroupPref), QStringLiteral("岩手"));
    EXPECT_EQ(Items(dialog->RadioGroupPoint).size(), 28);
    EXPECT_EQ(Selected(dialog->RadioGroupPoint), QStringLiteral("千厩"));
    const QList<QRadioButton*> buttons = dialog->RadioGroupPoint->findChildren<QRadioButton*>();
    // Stops the test before first() and last() are used on a list of another length.
    ASSERT_EQ(buttons.size(), 28);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !buttons.last()->visibleRegion().isEmpty(); }, 2000));
    // The list is longer than its frame: the first items have scrolled away.
    EXPECT_TRUE(buttons.first()->visibleRegion().isEmpty());
    dialog->hide();
}

TEST_F(SelectPointTest, AnAreaNotInTheCatalogueSelectsNothing) {
    // The catalogue has 11 areas. An unknown number must leave the later lists empty as well,
    // since each is filled from the choice before it.
    IniFile(SettingsPath()).WriteInteger("URL", "AreaNo", 99);
    Start();
    dialog->show();
    EXPECT_EQ(Items(dialog->RadioGroupArea).size(), 11);
    EXPECT_EQ(dialog->RadioGroupArea->ItemIndex(), -1);
    EXPECT_TRUE(Items(dialog->RadioGroupPref).isEmpty());
    EXPECT_TRUE(Items(dialog->RadioGroupPoint).isEmpty());
    dialog->hide();
}

// Tab goes from the search field to each list's selected item, with the focus shown,
// and the arrow keys, Home and End choose within the list.
TEST_F(SelectPointTest, TheListsWorkFromTheKeyboard) {
    Start();
    QStringList focusedIn;
    const auto where = [&] {
        QWidget* focused = dialog->focusWidget();
        for (TRadioGroup* group : {dialog->RadioGroupArea, dialog->RadioGroupPref, dialog->RadioGroupPoint})
            if (const auto* item = qobject_cast<QRadioButton*>(focused); item && group->isAncestorOf(item))
                return group->title() + u':' + item->text();
        return QString::fromLatin1(focused ? focused->metaObject()->className() : "none");
    };
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(dialog->focusWidget(), key, modifiers);
        focusedIn.append(where());
    };
    // The focused item is framed in the text's colour, which reads on the window (3:1 at least):
    // it has that many more pixels of the colour than when it has no focus (a frame of two
    // pixels above and below its text at least); each item is described by its group's caption.
    const auto inked = [](QRadioButton* item) {
        const QImage shot = item->grab().toImage();
        const QColor ink = item->palette().color(QPalette::WindowText);
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                count += shot.pixelColor(x, y) == ink;
        return count;
    };
    int focusedInk = 0;
    int unfocusedInk = 0;
    int textWidth = 0;
    QStringList descriptions;
    RunPointCommand(
        [&] {
            focusedIn.append(where());
            // Focus is painted only in the active window.
            QApplication::setActiveWindow(dialog);
            press(Qt::Key_Tab);
            auto* focused = qobject_cast<QRadioButton*>(dialog->focusWidget());
            if (focused) {
                focusedInk = inked(focused);
                textWidth = focused->fontMetrics().horizontalAdvance(focused->text());
                focused->clearFocus();
                unfocusedInk = inked(focused);
                focused->setFocus();
                descriptions.append(focused->accessibleDescription());
            }
            press(Qt::Key_Down); // the next area, as a click would
            EXPECT_EQ(Settings().AreaNo, 10);
            press(Qt::Key_Tab);
            press(Qt::Key_End);
            press(Qt::Key_Home);
            press(Qt::Key_Tab);
            press(Qt::Key_Tab, Qt::ShiftModifier);
        },
        [&] { dialog->CancelBtn->click(); });
    EXPECT_EQ(focusedIn, QStringList({"QLineEdit", "地域:四国", "地域:九州", "行政区:福岡", "行政区:鹿児島",
                                      "行政区:福岡", "ポイント:宗像", "行政区:福岡"}));
    EXPECT_GE(focusedInk - unfocusedInk, 2 * 2 * textWidth) << focusedInk << " " << unfocusedInk;
    EXPECT_GE(ContrastRatio(dialog->palette().color(QPalette::WindowText), dialog->palette().color(QPalette::Window)),
              3.0);
    EXPECT_EQ(descriptions, QStringList({"地域"}));
}

// An area of a single prefecture has nothing to choose at that step: it is chosen.
TEST_F(SelectPointTest, AnAreaOfOnePrefectureChoosesIt) {
    Start();
    dialog->show();
    Click(dialog->RadioGroupArea, QStringLiteral("沖縄"));
    EXPECT_EQ(Selected(dialog->RadioGroupPref), QStringLiteral("沖縄"));
    EXPECT_EQ(Settings().AreaNo, 11);
    EXPECT_EQ(Settings().PrefNo, 1);
    // -1 means that no point is chosen. The prefecture is filled in by itself, the point is not,
    // so OK stays disabled.
    EXPECT_EQ(Settings().PointNo, -1);
    EXPECT_TRUE(Items(dialog->RadioGroupPoint).contains(QStringLiteral("那覇")));
    EXPECT_FALSE(dialog->OKBtn->isEnabled());
    // An area of several prefectures still waits for the choice.
    Click(dialog->RadioGroupArea, QStringLiteral("甲信"));
    EXPECT_EQ(dialog->RadioGroupPref->ItemIndex(), -1);
    EXPECT_TRUE(Items(dialog->RadioGroupPoint).isEmpty());
    dialog->hide();
}

TEST_F(SelectPointTest, ClickingTheSelectedItemChangesNothing) {
    Start();
    dialog->show();
    // Another area or prefecture clears the levels after it, so a click on the item already
    // selected must not count as a change, or the stored point would be lost.
    for (TRadioGroup* group : {dialog->RadioGroupArea, dialog->RadioGroupPref, dialog->RadioGroupPoint})
        Click(group, Selected(group));
    EXPECT_EQ(Settings().AreaNo, 9);
    EXPECT_EQ(Settings().PrefNo, 1);
    EXPECT_EQ(Settings().PointNo, 1);
    EXPECT_EQ(Items(dialog->RadioGroupPoint), QStringList({"高松", "多度津", "内海", "滝宮", "引田", "財田"}));
    // The same click on another item does act.
    Click(dialog->RadioGroupPref, QStringLiteral("愛媛"));
    EXPECT_EQ(Settings().PrefNo, 3);
    EXPECT_EQ(Settings().PointNo, -1);
    dialog->hide();
}

// OK means a station: an area or a prefecture alone cannot be stored.
TEST_F(SelectPointTest, OkIsEnabledOnlyWhileAPointIsChosen) {
    Start();
    const QByteArray file = SettingsBytes();
    QStringList enabled;
    RunPointCommand(
        [&] {
            enabled.append(dialog->OKBtn->isEnabled() ? "on" : "off");
            Click(dialog->RadioGroupArea, QStringLiteral("北海道"));
            enabled.append(dialog->OKBtn->isEnabled() ? "on" : "off");
            Click(dialog->RadioGroupPref, Items(dialog->RadioGroupPref).first());
            enabled.append(dialog->OKBtn->isEnabled() ? "on" : "off");
            // click() on a disabled button does nothing, so the dialog is expected to be still
            // open in the next entry.
            dialog->OKBtn->click(); // disabled: nothing
            enabled.append(dialog->isVisible() ? "open" : "closed");
            Click(dialog->RadioGroupPoint, Items(dialog->RadioGroupPoint).first());
            enabled.append(dialog->OKBtn->isEnabled() ? "on" : "off");
        },
        [&] { dialog->CancelBtn->click(); });
    // The stored point counts as chosen, so OK starts enabled. The area and the prefecture each
    // leave it disabled, and the new point enables it again.
    EXPECT_EQ(enabled, QStringList({"on", "off", "off", "open", "on"}));
    EXPECT_EQ(SettingsBytes(), file);
}

TEST_F(SelectPointTest, CtrlPOpensTheDialogAndEscapeCancels) {
    Start();
    bool shown = false;
    // Set before the key press, which does not return until the dialog has closed. Visibility must
    // be recorded in here because the dialog is gone afterwards.
    QTimer::singleShot(0, [&] {
        shown = dialog->isVisible();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // The key is sent to the grid and not to the window, so the shortcut has to work while the
    // grid has the focus.
    QTest::keyClick(form->StringGrid1, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(dialog->isVisible());
}

// From the keyboard alone: Ctrl+P, a few letters, Enter chooses the first
// match, Enter again is OK, and the settings file holds the station.
TEST_F(SelectPointTest, AStationIsChosenWithCtrlPAFewLettersAndTwoEnters) {
    Start();
    // What is typed, the station number the stored URL must start with, and the name stored with
    // it.
    struct Case {
        const char16_t* typed;
        const char* station;
        const char16_t* name;
    };
    // 山形 of 山形県, not its namesake in 岩手, named with its prefecture; a town
    // without a station offers the nearest one.
    for (const Case& c : {Case{u"nukabira", "20186", u"ぬかびら源泉郷"}, Case{u"なは", "91197", u"那覇"},
                          Case{u"tokyo", "44132", u"東京"}, Case{u"yamagata", "35426", u"山形（山形）"},
                          Case{u"江戸川", "44132", u"東京"}}) {
        QString listed;
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(dialog->focusWidget(), dialog->SearchEdit);
            Type(dialog->SearchEdit, QString::fromUtf16(c.typed));
            // Without a match there is no first item; the empty text then fails the check below
            // instead of a null pointer being used.
            listed = dialog->MatchList->item(0) ? dialog->MatchList->item(0)->text() : QString();
            // The first Enter takes the match into the three lists, the second reaches the default
            // button.
            QTest::keyClick(dialog->SearchEdit, Qt::Key_Return);
            QTest::keyClick(dialog->SearchEdit, Qt::Key_Return);
        });
        // Ctrl+P on the first opening; its action, as the shortcut triggers it, on the next.
        if (c.station == std::string("20186"))
            QTest::keyClick(form->StringGrid1, Qt::Key_P, Qt::ControlModifier);
        else
            form->Act_Conf->trigger();
        // The stored name may carry the prefecture in brackets, so it is cut before the
        // comparison: 山形（山形） becomes 山形. A town without a station is listed with an arrow to the
        // station it leads to.
        EXPECT_TRUE(listed.startsWith(QString::fromUtf16(c.name).section(u'（', 0, 0)) ||
                    listed.startsWith(QStringLiteral("江戸川区 → ") + QString::fromUtf16(c.name)))
            << listed.toStdString();
        EXPECT_FALSE(dialog->isVisible());
        // Opened anew in each round, so that it reads what OK has just written.
        const IniFile ini(SettingsPath());
        EXPECT_TRUE(ini.ReadString("URL", "URL", "").startsWith(QString::fromLatin1(c.station)))
            << ini.ReadString("URL", "URL", "").toStdString();
        EXPECT_EQ(ini.ReadString("URL", "PointName", ""), QString::fromUtf16(c.name));
        // The same program serves all five cases. Waiting keeps the refresh of one choice from
        // running into the next.
        WaitForRefresh();
    }
}

// Down and Up move through the matches; the highlighted one is chosen, exactly as clicking it would.
TEST_F(SelectPointTest, TheHighlightedMatchSelectsItsAreaPrefectureAndPoint) {
    Start();
    QString second;
    QString selected;
    RunPointCommand(
        [&] {
            Type(dialog->SearchEdit, QStringLiteral("おお"));
            // Three matches are needed so that the keys can go beyond the second one and come back
            // to it.
            ASSERT_GE(dialog->MatchList->count(), 3);
            // A match may be followed by details in brackets, while the point list shows the bare
            // name.
            second = dialog->MatchList->item(1)->text().section(u'（', 0, 0);
            for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
                QTest::keyClick(dialog->SearchEdit, key);
            EXPECT_EQ(dialog->MatchList->currentRow(), 1);
            QTest::keyClick(dialog->SearchEdit, Qt::Key_Return);
            selected = Selected(dialog->RadioGroupPoint);
            EXPECT_FALSE(dialog->MatchList->isVisible());
            EXPECT_TRUE(dialog->OKBtn->isEnabled());
            EXPECT_EQ(Settings().PointName, selected);
        },
        [&] { dialog->CancelBtn->click(); });
    // Two empty texts would also be equal, so the name must have been read at all.
    EXPECT_FALSE(second.isEmpty());
    EXPECT_EQ(selected, second);
}

// In a list, typing jumps to the next item starting with the typed text.
TEST_F(SelectPointTest, TypingInAListSelectsTheItemThatStartsWithIt) {
    // The group stands alone here: the program is not started and no catalogue is involved.
    TRadioGroup group(QStringLiteral("test"));
    group.AddItems({{QStringLiteral("Aomori"), 1}, {QStringLiteral("Akita"), 2}, {QStringLiteral("Iwate"), 3}});
    group.show();
    QRadioButton* first = group.findChildren<QRadioButton*>().first();
    first->setFocus();
    QTest::keyClick(first, Qt::Key_I);
    EXPECT_EQ(group.ItemIndex(), 2);
    // Letters typed in quick succession form one text. The pause lets the "I" expire; otherwise
    // the next key would continue it as "ia".
    QTest::qWait(1100);
    QTest::keyClick(group.findChildren<QRadioButton*>()[2], Qt::Key_A);
    // The search goes on from the current item and wraps around: after Iwate, the last one, "a"
    // finds Aomori. The "k" follows without a pause, makes it "ak" and moves on to Akita.
    EXPECT_EQ(group.ItemIndex(), 0);
    QTest::keyClick(group.findChildren<QRadioButton*>()[0], Qt::Key_K);
    EXPECT_EQ(group.ItemIndex(), 1); // "ak"
    // The arrow keys select too.
    QTest::keyClick(group.findChildren<QRadioButton*>()[1], Qt::Key_Down);
    EXPECT_EQ(group.ItemIndex(), 2);
}

TEST_F(SelectPointTest, ANewPrefectureWithoutAPointCannotBeConfirmed) {
    Start();
    const QByteArray file = SettingsBytes();
    // Taken after the first refresh, so an equal count at the end means that opening and
    // cancelling fetched nothing.
    const size_t requests = pages.Requests().size();
    bool okEnabled = true;
    RunPointCommand(
        [&] {
            Click(dialog->RadioGroupPref, QStringLiteral("愛媛"));
            okEnabled = dialog->OKBtn->isEnabled();
        },
        [&] { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(SettingsBytes(), file);
    EXPECT_EQ(pages.Requests().size(), requests);
    EXPECT_EQ(Settings().PrefNo, 1);
    EXPECT_EQ(Settings().PointNo, 1);
}

TEST_F(SelectPointTest, ANewPointThenOkWritesAllKeysAndShowsItAtOnce) {
    Start();
    RunPointCommand(
        [&] {
            Click(dialog->RadioGroupPref, QStringLiteral("愛媛"));
            Click(dialog->RadioGroupPoint, QStringLiteral("宇和島"));
        },
        [&] { dialog->OKBtn->click(); });
    WaitForRefresh();
    const IniFile ini(SettingsPath());
    EXPECT_EQ(ini.ReadInteger("URL", "AreaNo", -9), 9);
    EXPECT_EQ(ini.ReadInteger("URL", "PrefNo", -9), 3);
    EXPECT_EQ(ini.ReadInteger("URL", "PointNo", -9), 2);
    EXPECT_EQ(ini.ReadString("URL", "PointName", ""), QStringLiteral("宇和島"));
    EXPECT_EQ(ini.ReadString("URL", "URL", ""), QStringLiteral("73442.html?groupCode=55&amp;areaCode=000"));
    // Its heat-stroke alert area beside it, so a start needs no catalogue for it.
    EXPECT_EQ(ini.ReadString("URL", "AlertArea", ""), QStringLiteral("73442:73/0"));
    EXPECT_EQ(ini.ReadString("URL", "Today", ""), pages.TodayPrefix());
    EXPECT_EQ(RequestsFor("today-73442.html?groupCode=55&amp;areaCode=000"), 1u);
    EXPECT_EQ(RequestsFor("yesterday-73442"), 1u);
    EXPECT_TRUE(form->Panel1->text().endsWith(QStringLiteral(" 宇和島 不快指数")));
}

// A full disk or a read-only file: the user is told that the choice will not
// come back, and the new point still shows for this run.
TEST_F(SelectPointTest, AChoiceThatCannotBeStoredIsShownAndReported) {
    Start();
    const QByteArray file = SettingsBytes();
    // The limit applies to the whole process. It is therefore set just before OK is clicked and
    // lifted as soon as the command returns, so that the start and the checks are not affected.
    std::optional<FileSizeLimit> fullDisk;
    RunPointCommand([&] { Click(dialog->RadioGroupPoint, QStringLiteral("多度津")); },
                    [&] {
                        fullDisk.emplace(8);
                        dialog->OKBtn->click();
                    });
    fullDisk.reset();
    WaitForRefresh();
    // Equal bytes show that the failed write neither emptied nor shortened the old file.
    EXPECT_EQ(SettingsBytes(), file);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("選択した地点を保存できませんでした。"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(SettingsPath())) << boxes[0].toStdString();
    EXPECT_TRUE(form->Panel1->text().endsWith(QStringLiteral(" 多度津 不快指数")));
}

TEST_F(SelectPointTest, ANewPointAbandonsTheRefreshStillWaitingForTheOldOne) {
    Start();
    // Set after Start, so the first refresh was answered normally and the next one for 高松 will
    // hang. Other stations are still answered at once, as the server has threads to spare.
    heldStation = "72086";
    program->Timer1Timer();
    ASSERT_TRUE(program->RefreshRunning());
    RunPointCommand(
        [&] {
            Click(dialog->RadioGroupPref, QStringLiteral("愛媛"));
            Click(dialog->RadioGroupPoint, QStringLiteral("宇和島"));
        },
        [&] { dialog->OKBtn->click(); });
    // Returns when the new point's refresh has ended, although the server is still holding back
    // the answer for the old one.
    WaitForRefresh();
    EXPECT_EQ(form->StringGrid1->Cells(1, 1), QStringLiteral("18.8")); // 宇和島's page
    heldStation.clear();
    // Leaves time for the held answer to arrive, which it can only do after the new page has been
    // shown.
    QTest::qWait(200);
    // The old point's late answer is never painted over the new one.
    EXPECT_EQ(form->StringGrid1->Cells(1, 1), QStringLiteral("18.8"));
    EXPECT_TRUE(form->Panel1->text().endsWith(QStringLiteral(" 宇和島 不快指数")));
    // Every refresh, the abandoned one included, has its end line.
    const QStringList lines = DayLogLines(dir.path());
    const qsizetype started =
        lines.filter(QRegularExpression(QStringLiteral("処理開始.*TFormMain.Act_GetURLDataExecute$"))).size();
    // One refresh from Start, one from the timer and one from OK. The count of end lines must
    // match, so the abandoned refresh has to log its end as well.
    EXPECT_EQ(started, 3);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("処理終了.*TFormMain.Act_GetURLDataExecute$"))).size(),
              started);
}

TEST_F(SelectPointTest, CancelAndTheFrameCloseLeaveTheFileAndRestoreTheSettings) {
    Start();
    const QByteArray file = SettingsBytes();
    const std::function<void()> closings[] = {
        [&] { dialog->CancelBtn->click(); },
        [&] { QTest::keyClick(dialog, Qt::Key_Escape); },
        [&] { dialog->close(); },
    };
    // Each round starts from the restored 高松, so the click on 多度津 is a real change every time.
    for (const auto& closing : closings) {
        RunPointCommand([&] { Click(dialog->RadioGroupPoint, QStringLiteral("多度津")); }, closing);
        EXPECT_EQ(SettingsBytes(), file);
        // The click had already changed the settings in memory, so an untouched file is not
        // enough: the old values must be put back.
        EXPECT_EQ(Settings().PointName, QStringLiteral("高松"));
        EXPECT_EQ(Settings().PointNo, 1);
    }
}

// The window closed (by the session, the window manager) while the dialog is
// open: the dialog ends as Cancel and nothing touches the released settings.
TEST_F(SelectPointTest, ClosingTheWindowDuringTheDialogEndsItAsCancel) {
    Start();
    const QByteArray file = SettingsBytes();
    RunPointCommand([&] { Click(dialog->RadioGroupPoint, QStringLiteral("多度津")); }, [&] { form->close(); });
    EXPECT_FALSE(dialog->isVisible());
    // The closed window has released the settings, so from here on the file has to be read
    // directly.
    EXPECT_EQ(program->IniFileData(), nullptr);
    // Only the placement was added.
    const QByteArray closed = SettingsBytes();
    // The placement section is written after the existing ones, so the text before its heading
    // must be the old file. Line breaks around it do not count.
    EXPECT_EQ(closed.left(closed.indexOf("[TFormMain]")).trimmed(), file.trimmed());
    EXPECT_TRUE(DayLogLines(dir.path()).last().contains(QStringLiteral("終了　　")));
}

// A point chosen but not confirmed is never shown: the minute's refresh
// during the dialog reads home, and after Cancel home is all there is.
TEST_F(SelectPointTest, ATimerRefreshDuringTheDialogReadsHomeNotTheChoiceSoFar) {
    Start();
    RunPointCommand(
        [&] {
            Click(dialog->RadioGroupPoint, QStringLiteral("多度津"));
            EXPECT_EQ(Settings().PointName, QStringLiteral("多度津"));
            EXPECT_EQ(program->IniFileData()->PointName, QStringLiteral("高松"));
            program->Timer1Timer();
        },
        [&] { dialog->CancelBtn->click(); });
    WaitForRefresh();
    EXPECT_EQ(RequestsFor("today-72111"), 0u);
    EXPECT_TRUE(form->Panel1->text().endsWith(QStringLiteral(" 高松 不快指数")));
    EXPECT_EQ(Settings().PointName, QStringLiteral("高松"));
    EXPECT_EQ(program->PointChoice(), nullptr);
}

TEST_F(SelectPointTest, AMissingPrefectureFileIsReportedOnceAndTheRestStaysUsable) {
    // Removed before Start from the copy in the temporary folder.
    QFile::remove(dir.filePath(QStringLiteral("tblPrefMst.xml")));
    Start();
    // The catalogue is not read at start: nothing to report yet.
    EXPECT_TRUE(boxes.isEmpty());
    // The catalogue object is created when the dialog first needs it; showing the stored point
    // works without it.
    EXPECT_EQ(program->DM1(), nullptr);
    EXPECT_EQ(form->StringGrid1->Cells(0, 1), QStringLiteral("1"));

    // The dialog needs it: the missing file is said then, once, in the
    // window, not in a box; filling the prefecture list fails and is shown;
    // the areas are there.
    RunPointCommand([] {}, [&] { dialog->OKBtn->click(); });
    EXPECT_TRUE(program->DM1()->CDSArea.Active());
    EXPECT_FALSE(program->DM1()->CDSPref.Active());
    // The point table is still in the folder, yet it stays closed along with the prefectures.
    EXPECT_FALSE(program->DM1()->CDSPoint.Active());
    EXPECT_EQ(Items(dialog->RadioGroupArea).size(), 11);
    EXPECT_TRUE(Items(dialog->RadioGroupPref).isEmpty());
    // The one box comes from filling the list out of a table that is not open. The missing file
    // itself is named in the tooltip of the status line.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("閉じているデータセット")));
    const auto* line = form->findChild<QLabel*>(QStringLiteral("StatusSettings"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("地点の一覧を一部読めません"));
    EXPECT_TRUE(line->toolTip().contains(QStringLiteral("tblPrefMst.xml"))) << line->toolTip().toStdString();
    // Emptied so that the second opening is judged on its own: it must not name the file in a box
    // either.
    boxes.clear();
    RunPointCommand([] {}, [&] { dialog->CancelBtn->click(); });
    EXPECT_EQ(boxes.filter(QStringLiteral("tblPrefMst.xml")).size(), 0);
    // OK with the untouched choice writes the unchanged settings.
    EXPECT_EQ(IniFile(SettingsPath()).ReadString("URL", "PointName", ""), QStringLiteral("高松"));
}

} // namespace

namespace {

bool HasKanaOrKanji(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x3040 && u <= 0x30ff) || (u >= 0x3400 && u <= 0x9fff) || (u >= 0xff00 && u <= 0xffef);
    });
}

// In English every area, prefecture, point and match is written in Latin
// letters: the agency's English names, a town by the Hepburn romanisation
// of its reading.
TEST_F(SelectPointTest, InEnglishTheDialogHoldsNoKanaOrKanji) {
    IniFile(SettingsPath()).WriteString("Window", "Language", "en");
    const auto backToJapanese = qScopeGuard([] { InstallLanguage(TLanguage::Japanese); });
    Start();
    ASSERT_EQ(CurrentLanguage(), TLanguage::English);
    QStringList shown;
    QStringList matches;
    RunPointCommand(
        [&] {
            for (TRadioGroup* group : {dialog->RadioGroupArea, dialog->RadioGroupPref, dialog->RadioGroupPoint})
                for (int i = 0; i < group->Count(); ++i)
                    shown.append(group->ItemText(i));
            for (const char* typed : {"takamatsu", "shinjuku", "mori", "ishikari", "kagawa"}) {
                dialog->SearchEdit->setText(QString::fromLatin1(typed));
                for (int i = 0; i < dialog->MatchList->count(); ++i)
                    matches.append(dialog->MatchList->item(i)->text());
            }
        },
        [&] { dialog->reject(); });
    ASSERT_FALSE(matches.isEmpty());
    for (const QString& text : shown + matches)
        EXPECT_FALSE(HasKanaOrKanji(text)) << text.toStdString();
    for (const char* expected : {"Shikoku", "Kagawa", "Takamatsu"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(expected))) << expected;
    for (const char* expected : {"Shinjuku-ku → ", "Mori-machi → "})
        EXPECT_TRUE(std::any_of(matches.cbegin(), matches.cend(),
                                [&](const QString& m) { return m.startsWith(QString::fromUtf8(expected)); }))
            << expected << " in " << matches.join(u'|').toStdString();
}

} // namespace
