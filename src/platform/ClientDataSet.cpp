/*
 * Holds a table read from an XML data packet in memory and walks it with a cursor, optionally as
 * the detail of another table. Fields, index and master are set up first, then a load fills and
 * sorts the rows. What callers see is a view, one contiguous range of the sorted rows, and the
 * cursor counts from its start. When a master's current row changes, each open detail recomputes
 * its view and passes the change on to its own details. Master and detail hold plain pointers to
 * each other, which the destructor clears on both sides.
 */
#include "platform/ClientDataSet.h"

#include "platform/Exception.h"

#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

EDatabaseError LoadError(const QString& fileName, const QString& fault) {
    return EDatabaseError(QStringLiteral("%1: %2").arg(fileName, fault));
}

// Numbers compare as numbers only when both sides are integers; otherwise text decides, where "10"
// comes before "9". A null reads as empty text, so it sorts before any number and equals an empty
// string.
int CompareValues(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::Int && b.typeId() == QMetaType::Int)
        return a.toInt() < b.toInt() ? -1 : (a.toInt() > b.toInt() ? 1 : 0);
    return QString::compare(a.toString(), b.toString());
}

} // namespace

ClientDataSet::~ClientDataSet() {
    if (master_)
        std::erase(master_->details_, this);
    for (ClientDataSet* detail : details_)
        detail->master_ = nullptr;
}

// The order of declaration fixes each value's position in a row, so fields must be declared before
// loading.
void ClientDataSet::DeclareField(const QString& name, FieldType type, int width, bool required) {
    fields_.push_back({name, type, width, required});
}

void ClientDataSet::SetIndexFieldNames(const QString& names) {
    indexFields_ = names.split(u';', Qt::SkipEmptyParts);
}

// This does not recompute the view, so link the tables before loading the detail.
void ClientDataSet::SetMasterSource(ClientDataSet* master, const QString& masterFields) {
    master_ = master;
    masterFields_ = masterFields.split(u';', Qt::SkipEmptyParts);
    master->details_.push_back(this);
}

void ClientDataSet::LoadFromFile(const QString& fileName) {
    Close();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw LoadError(fileName, QStringLiteral("cannot open the file (%1)").arg(file.errorString()));
    // The catalogue is read on the window's thread: a file far larger than
    // any catalogue would hold it for seconds.
    if (file.size() > MaxFileBytes)
        throw LoadError(fileName, QStringLiteral("the file has %1 bytes, more than the %2 a catalogue can have")
                                      .arg(file.size())
                                      .arg(MaxFileBytes));
    LoadFromDevice(file, fileName);
}

// Rows are gathered in a local list and taken over only after every check on the packet has
// passed. As the old content is closed first, a failed load leaves the table closed rather than
// half filled.
void ClientDataSet::LoadFromDevice(QIODevice& device, const QString& fileName) {
    Close();
    QXmlStreamReader xml(&device);
    std::vector<std::vector<QVariant>> rows;
    QStringList packetFields;
    bool sawPacket = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // A data packet needs no document type; none is ever read or resolved.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            throw LoadError(fileName, QStringLiteral("document type declarations are not allowed"));
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView element = xml.name();
        if (!sawPacket) {
            if (element != u"DATAPACKET")
                throw LoadError(fileName, QStringLiteral("not a data packet (root element %1)").arg(element));
            sawPacket = true;
        } else if (element == u"FIELD") {
            packetFields.append(xml.attributes().value(QLatin1String("attrname")).toString());
        } else if (element == u"ROW") {
            const QXmlStreamAttributes attributes = xml.attributes();
            std::vector<QVariant> row;
            row.reserve(fields_.size());
            for (const Field& field : fields_) {
                // A missing attribute is a null, not an error. Names must match exactly here,
                // unlike in FieldIndex, which ignores case.
                if (!attributes.hasAttribute(field.name)) {
                    row.emplace_back(); // a null value
                    continue;
                }
                const QString text = attributes.value(field.name).toString();
                if (field.type == ftString) {
                    row.emplace_back(text);
                    continue;
                }
                bool ok = false;
                const int number = text.toInt(&ok);
                // Numbers must fit 16 signed bits: "32767" is accepted, while "40000" and an empty
                // text stop the load.
                if (!ok || number < -32768 || number > 32767)
                    throw LoadError(fileName, QStringLiteral("'%1' is not a valid value for %2").arg(text, field.name));
                row.emplace_back(number);
            }
            rows.push_back(std::move(row));
        }
    }
    // A syntax error also ends the loop above without throwing, so it has to be checked here,
    // before the rows can be used.
    if (xml.hasError())
        throw LoadError(fileName,
                        QStringLiteral("XML error at line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    if (!sawPacket)
        throw LoadError(fileName, QStringLiteral("not a data packet"));
    // Required columns are looked up among the packet's FIELD elements, so a missing column is
    // found even when there are no rows.
    for (const Field& field : fields_)
        if (field.required && !packetFields.contains(field.name))
            throw LoadError(fileName, QStringLiteral("the column %1 is missing").arg(field.name));

    rows_ = std::move(rows);
    // The order matters: Refilter needs sorted rows, and the details filter by this table only
    // once it is active.
    SortRows();
    active_ = true;
    Refilter();
    CurrentChanged();
}

void ClientDataSet::Close() {
    active_ = false;
    rows_.clear();
    viewBegin_ = viewEnd_ = current_ = 0;
}

void ClientDataSet::SortRows() {
    std::vector<int> keys;
    for (const QString& name : indexFields_)
        keys.push_back(FieldIndex(name));
    // The sort is stable, so rows with equal keys, or all rows when there is no index, keep the
    // file's order.
    std::stable_sort(rows_.begin(), rows_.end(), [&keys](const auto& a, const auto& b) {
        for (int k : keys) {
            const int order = CompareValues(a[size_t(k)], b[size_t(k)]);
            if (order != 0)
                return order < 0;
        }
        return false;
    });
}

// Puts the cursor back on the first row and sets the view as a half-open range of rows_. Without
// an open master the view is the whole table.
void ClientDataSet::Refilter() {
    current_ = 0;
    viewBegin_ = 0;
    viewEnd_ = rows_.size();
    if (!master_ || !master_->active_)
        return;
    // Without a master row nothing matches.
    if (master_->Eof() && master_->RecordCount() == 0) {
        viewEnd_ = 0;
        return;
    }
    std::vector<std::pair<int, QVariant>> key;
    for (const QString& name : masterFields_)
        key.emplace_back(FieldIndex(name), master_->Value(name));
    const auto matches = [&key](const std::vector<QVariant>& row) {
        for (const auto& [index, value] : key)
            if (CompareValues(row[size_t(index)], value) != 0)
                return false;
        return true;
    };
    // The master fields lead the index, so the matching rows stand together.
    const auto begin = std::find_if(rows_.begin(), rows_.end(), matches);
    // The search stops at the first row that differs. With keys 1, 1, 2, 2, 2, 3 and the master at
    // 2, the view runs from 2 up to but not including 5, three rows. Without a match both ends are
    // the table's size, and the view is empty.
    const auto end = std::find_if_not(begin, rows_.end(), matches);
    viewBegin_ = size_t(begin - rows_.begin());
    viewEnd_ = size_t(end - rows_.begin());
}

void ClientDataSet::MasterMoved() {
    // A closed detail has nothing to filter; it reads the master's row when it is loaded itself.
    if (!active_)
        return;
    Refilter();
    CurrentChanged();
}

void ClientDataSet::CurrentChanged() {
    for (ClientDataSet* detail : details_)
        detail->MasterMoved();
}

void ClientDataSet::CheckActive() const {
    if (!active_)
        throw EDatabaseError(QStringLiteral("%1: 閉じているデータセットでは操作を実行できません").arg(name_));
}

void ClientDataSet::First() {
    CheckActive();
    current_ = 0;
    CurrentChanged();
}

void ClientDataSet::Next() {
    CheckActive();
    // The cursor may go one past the last row, which is what Eof reports, and no further. With
    // three rows it stops at 3, and the details stay on the row at 2.
    if (current_ < viewEnd_ - viewBegin_) {
        ++current_;
        // Past the last row the table keeps showing the last one.
        if (!Eof())
            CurrentChanged();
    }
}

bool ClientDataSet::Eof() const {
    CheckActive();
    return current_ >= viewEnd_ - viewBegin_;
}

int ClientDataSet::RecordCount() const {
    CheckActive();
    return int(viewEnd_ - viewBegin_);
}

// Searches the current view only, from its start, not from the cursor. When nothing matches, the
// cursor and the details stay where they were.
bool ClientDataSet::Locate(const QStringList& fields, const QList<int>& values) {
    CheckActive();
    std::vector<int> indexes;
    for (const QString& name : fields)
        indexes.push_back(FieldIndex(name));
    for (size_t i = viewBegin_; i < viewEnd_; ++i) {
        bool equal = true;
        for (size_t k = 0; k < indexes.size() && equal; ++k) {
            const QVariant& value = rows_[i][size_t(indexes[k])];
            // A null would convert to 0, so it is ruled out first and never matches a search for
            // 0.
            equal = !value.isNull() && value.toInt() == values.value(qsizetype(k));
        }
        if (equal) {
            current_ = i - viewBegin_;
            CurrentChanged();
            return true;
        }
    }
    return false;
}

int ClientDataSet::FieldIndex(const QString& field) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    throw EDatabaseError(QStringLiteral("%1: フィールド '%2' が見つかりません").arg(name_, field));
}

// Returns a reference into the row itself, so it must not be kept across a Close or another load.
// An empty view gives a shared null value instead.
const QVariant& ClientDataSet::Value(const QString& field) const {
    CheckActive();
    static const QVariant null;
    const int index = FieldIndex(field);
    const size_t count = viewEnd_ - viewBegin_;
    if (count == 0)
        return null;
    // Past the end the last row is still read: with three rows and the cursor at 3, the offset is
    // 2.
    const size_t row = viewBegin_ + std::min(current_, count - 1);
    return rows_[row][size_t(index)];
}

// A null, or text that is not a number, gives 0.
int ClientDataSet::FieldAsInteger(const QString& field) const {
    const QVariant& value = Value(field);
    if (value.typeId() == QMetaType::Int)
        return value.toInt();
    return value.toString().toInt();
}

QString ClientDataSet::FieldAsString(const QString& field) const {
    return Value(field).toString();
}
