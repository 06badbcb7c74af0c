#pragma once

// The program and its window driven as a user does, with a fixture that
// makes them over a temporary program folder and a local service.

#include "SamplePage.h"
#include "SampleWbgt.h"
#include "core/WindowModel.h"
#include "mainwindow/FileVersion.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/Program.h"
#include "mainwindow/TrayIcon.h"
#include "mainwindow/WindowPlacement.h"
#include "observation/PageReader.h"
#include "observation/WbgtFiles.h"
#include "platform/AppPaths.h"
#include "platform/Autostart.h"
#include "platform/IniFile.h"
#include "platform/JstClock.h"
#include "platform/Language.h"
#include "platform/ScopeGuard.h"
#include "settings/Settings.h"
#include "support/AmedasService.h"
#include "support/PageService.h"
#include "support/TestSupport.h"
#include "widgets/BgrColor.h"
#include "widgets/MessageBox.h"
#include "widgets/SettingsDialog.h"
#include "widgets/StringGrid.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>

// The fixture page cut off inside the row of the given hour, after its temperature cell.
inline QByteArray PageEndingInsideHour(const QByteArray& page, int hour) {
    const QByteArray hourCell = "<td class=\"time left\">" + QByteArray::number(hour) + "</td>";
    const qsizetype at = page.indexOf(hourCell);
    const qsizetype temperatureEnd = page.indexOf("</td>", page.indexOf("block middle", at)) + 5;
    return page.first(temperatureEnd) + "\r\n";
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        IniFile settings(dir.filePath(QStringLiteral("Sultrix.ini")));
        settings.WriteString("URL", "Today", pages.TodayPrefix());
        settings.WriteString("URL", "Yesterday", pages.YesterdayPrefix());
        SetMessageBoxHookForTesting([this](QMessageBox::Icon, const QString& title, const QString& text) {
            boxes.append(title + u'|' + text);
            return boxAnswer;
        });
    }
    void TearDown() override {
        program.reset();
        SetMessageBoxHookForTesting(nullptr);
        if (designedFont)
            QApplication::setFont(*designedFont);
    }

    // The desktop's font at another size, until the test ends.
    void UseDesktopFontPixels(int pixels) {
        if (!designedFont)
            designedFont = QApplication::font();
        QFont font = *designedFont;
        font.setPixelSize(pixels);
        QApplication::setFont(font);
    }
    std::optional<QFont> designedFont;

    // The window's parts, found by their names as a user's tools would.
    template <typename T> T* Find(const char* name) const {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLabel* Label(const char* name) const { return Find<QLabel>(name); }
    QAction* Action(const char* name) const { return Find<QAction>(name); }
    StringGrid& Grid() const { return *Find<StringGrid>("StringGrid1"); }

    // Makes the program and its window, as the main block does, without showing it.
    void StartProgram() {
        program = std::make_unique<TProgram>();
        form = program->FormMain();
    }

    // Creates and shows the window; its first activation refreshes the grid.
    void ShowWindow() {
        StartProgram();
        form->show();
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return program->Timer1->isActive() && !program->RefreshRunning(); }, 10000));
    }

    // The settings window with the user's changes, then OK (or Cancel); a
    // window that refuses OK is closed after the change has looked at it.
    void RunSettingsWindow(const std::function<void(TDlgSettings&)>& change, bool ok = true) {
        QTimer::singleShot(0, [&] {
            TDlgSettings& dialog = *program->DlgSettings();
            change(dialog);
            (ok ? dialog.OKBtn : dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel))->click();
            if (dialog.isVisible())
                dialog.reject();
        });
        program->Act_SettingsExecute();
    }

    // A timer tick, waited for until its answers are painted.
    void Tick() {
        program->Timer1Timer();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !program->RefreshRunning(); }, 10000));
    }

    QStringList GridRow(int row) const {
        QStringList texts;
        for (int col = 0; col < Grid().ColCount(); ++col)
            texts.append(Grid().Cells(col, row));
        return texts;
    }
    QList<QStringList> AllRows() const {
        QList<QStringList> rows;
        for (int row = 0; row < Grid().RowCount(); ++row)
            rows.append(GridRow(row));
        return rows;
    }
    QStringList LogLines() const { return DayLogLines(dir.path()); }
    void ExpectAllColumnsInView() const {
        const StringGrid& grid = Grid();
        int right = 0;
        for (int col = 0; col < grid.ColCount(); ++col)
            right += grid.ColWidths(col) + StringGrid::GridLineWidth;
        EXPECT_LE(right, grid.viewport()->width());
        EXPECT_GE(grid.ColWidths(6), 300);
    }
    // The message of each log line (after the time stamp and level).
    QStringList LogMessages() const {
        QStringList messages;
        for (const QString& line : LogLines())
            messages.append(line.isEmpty() ? QString() : line.section(u'\t', 1));
        return messages;
    }

    TemporaryProgramFolder dir;
    PageService pages;
    QStringList boxes;
    QMessageBox::StandardButton boxAnswer = QMessageBox::No;
    std::unique_ptr<TProgram> program;
    TFormMain* form = nullptr;
};

// The ink a label's text is painted in: of its pixels, the one furthest in
// contrast from the background it is painted on.
inline QColor PaintedInk(QLabel* label) {
    const QImage image = label->grab().toImage();
    const QColor background = image.pixelColor(0, 0);
    QColor ink = background;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ContrastRatio(image.pixelColor(x, y), background) > ContrastRatio(ink, background))
                ink = image.pixelColor(x, y);
    return ink;
}

inline bool Reddish(const QColor& colour) {
    return colour.red() > colour.green() + 60 && colour.red() > colour.blue() + 60;
}

// Counts a widget's paints; onPaint, where set, looks at each as it comes.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget, std::function<void()> onPaint = {}) : onPaint_(std::move(onPaint)) {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (onPaint_)
                onPaint_();
        }
        return false;
    }

private:
    std::function<void()> onPaint_;
};

// The window on the agency's observation service.
class AmedasWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        IniFile settings(dir.filePath(QStringLiteral("Sultrix.ini")));
        settings.WriteString("URL", "Source", "amedas");
        settings.WriteString("URL", "AmedasBase", service.Base());
        settings.WriteString("WBGT", "Base", service.WbgtBase());
        service.SetLatest(Jst(2026, 7, 20, 14, 50));
        // The heat-stroke alert area of the station comes from the catalogue.
        for (const QString& table :
             {QStringLiteral("tblAreaMst.xml"), QStringLiteral("tblPrefMst.xml"), QStringLiteral("tblPointMst.xml")})
            QFile::copy(QStringLiteral(SULTRIX_DATA_DIR "/") + table, dir.filePath(table));
    }
    std::vector<std::string> Requests() {
        std::vector<std::string> requests = service.TakeRequests();
        std::sort(requests.begin(), requests.end());
        return requests;
    }
    QStringList ErrorMessages() const {
        return LogMessages().filter(QStringLiteral("TFormMain.Act_GetURLDataExecute:"));
    }

    AmedasService service;
};

inline QString WbgtCell(double wbgt) {
    return QString::number(wbgt, 'f', 1);
}

inline bool HasJapanese(const QString& text) {
    static const QRegularExpression japanese(QStringLiteral("[\\p{Hiragana}\\p{Katakana}\\p{Han}]"));
    return text.contains(japanese);
}
