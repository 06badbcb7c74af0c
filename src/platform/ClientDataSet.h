#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QIODevice;
#include <vector>

// An in-memory table loaded from an XML data packet (DATAPACKET, METADATA with
// FIELDS, ROWDATA with one ROW per row, one attribute per column). Rows are
// ordered by the index fields; a detail table shows only the rows whose master
// fields equal those of its master's current row, and stands on the first of
// them whenever the master moves. Every use of a closed table raises
// EDatabaseError.
class ClientDataSet {
public:
    enum FieldType { ftSmallint, ftString };

    explicit ClientDataSet(QString name) : name_(std::move(name)) {}
    ClientDataSet(const ClientDataSet&) = delete;
    ClientDataSet& operator=(const ClientDataSet&) = delete;
    ~ClientDataSet();

    // The columns the table declares; a file must carry every required one.
    // An optional column missing from a file reads as null (empty text).
    void DeclareField(const QString& name, FieldType type, int width = 0, bool required = true);
    // Semicolon-separated, e.g. "AreaNo;PrefNo".
    void SetIndexFieldNames(const QString& names);
    // Links this table as a detail of master on the given fields ("AreaNo;PrefNo").
    void SetMasterSource(ClientDataSet* master, const QString& masterFields);

    // Replaces the rows with the file's and opens the table. Raises
    // EDatabaseError naming the file and the fault; the table is then closed.
    // A file over MaxFileBytes (some twenty times the point table) is refused.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;
    void LoadFromFile(const QString& fileName);
    // The same from an open device; name stands for the file in messages.
    void LoadFromDevice(QIODevice& device, const QString& name);
    void Close();

    const QString& Name() const { return name_; }
    bool Active() const { return active_; }
    void First();
    void Next();
    bool Eof() const;
    int RecordCount() const;
    // From the first row on, the first row whose fields equal values; when
    // found it becomes the current row.
    bool Locate(const QStringList& fields, const QList<int>& values);
    int FieldAsInteger(const QString& field) const;
    QString FieldAsString(const QString& field) const;

private:
    struct Field {
        QString name;
        FieldType type;
        int width;
        bool required;
    };

    void CheckActive() const;
    int FieldIndex(const QString& field) const;
    const QVariant& Value(const QString& field) const;
    void SortRows();
    void Refilter();       // recompute the visible rows from the master's current row
    void MasterMoved();    // the master's current row changed
    void CurrentChanged(); // tell the details

    QString name_;
    std::vector<Field> fields_;
    QStringList indexFields_;
    ClientDataSet* master_ = nullptr;
    QStringList masterFields_;
    std::vector<ClientDataSet*> details_;

    bool active_ = false;
    std::vector<std::vector<QVariant>> rows_;
    // The visible rows are rows_[viewBegin_, viewEnd_); current_ counts from viewBegin_.
    size_t viewBegin_ = 0;
    size_t viewEnd_ = 0;
    size_t current_ = 0;
};
