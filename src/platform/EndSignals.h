#pragma once

#include <QObject>

class QSocketNotifier;

// The system's requests to end (SIGTERM at logout or shutdown, SIGHUP when
// the terminal goes, SIGINT from Ctrl+C), turned into a signal on the event
// loop, so the program ends as 終了 does: placement stored, end line
// written. One object at a time.
class TEndSignals : public QObject {
    Q_OBJECT
public:
    explicit TEndSignals(QObject* parent = nullptr);
    ~TEndSignals() override;
    TEndSignals(const TEndSignals&) = delete;
    TEndSignals& operator=(const TEndSignals&) = delete;

signals:
    void EndRequested();

private:
    QSocketNotifier* notifier_ = nullptr;
};
