/*
 * Turns the raw JSON of one block into a map from 14-digit times to hourly values, and names,
 * trims and lays out such maps. One cursor, at_, moves forward over the bytes: Members reads each
 * key and hands it to a callback, which must consume the value, so Read leads to Time, and Time to
 * Pair or SkipValue. A false result ends the scan and travels back up; if failure_ is set by then
 * the shape was wrong, otherwise the text is reported as not JSON at the byte where the cursor
 * stopped. The static methods at the end share the scanner's key format, so what HourKey builds
 * can be looked up in what Read returned.
 */
#include "observation/AmedasBlock.h"

#include "observation/DayHours.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

using Hours = QHash<QString, std::optional<TAmedasHour>>;

// Nesting no block needs: deeper input is refused before it can exhaust the stack.
constexpr int kMaxDepth = 32;

// Checks the form alone, not the calendar: "20269999999999" passes here, and its last four digits
// then make it count as no whole hour.
bool IsTimeKey(QByteArrayView key) {
    return key.size() == 14 && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads a block's JSON as it goes, without building a document: a block is a
// small flat object read every minute, and only two elements of each whole
// hour count. Everything else is checked to be JSON and passed over.
class BlockScanner {
public:
    // Holds pointers into json and a reference to name, copying neither, so both must outlive the
    // scanner.
    BlockScanner(const QByteArray& json, const QString& name)
        : begin_(json.constData()), at_(begin_), end_(begin_ + json.size()), name_(name) {}

    Expected<Hours> Read() {
        // Checked once for the whole input, because String hands back unescaped text as raw bytes
        // without looking at its encoding.
        if (!QByteArrayView(begin_, end_ - begin_).isValidUtf8())
            return Bad(QStringLiteral("not JSON (not UTF-8 text)"));
        SkipSpace();
        if (!Peek('{')) {
            // Well-formed JSON of another kind is told apart from no JSON.
            if (!SkipValue(0) || (SkipSpace(), at_ != end_))
                return NotJson();
            return Bad(QStringLiteral("not an object of times"));
        }
        Hours hours;
        const bool read = Members(0, [&](const QByteArray& key) { return Time(key, hours); });
        // A callback that disliked the shape has left its reason in failure_; without one, the
        // syntax itself broke.
        if (!read)
            return failure_ ? std::move(*failure_) : NotJson();
        SkipSpace();
        // Anything but white space after the closing brace spoils the whole block, even when its
        // hours were read. An empty object, on the other hand, succeeds with no hours.
        if (at_ != end_)
            return NotJson();
        return hours;
    }

private:
    struct Element {
        std::optional<double> value;
        double quality = -1;
    };

    // One time of the block and its values.
    bool Time(const QByteArray& key, Hours& hours) {
        if (!IsTimeKey(key))
            return Refuse(QStringLiteral("\"%1\" is not a time").arg(QString::fromUtf8(key.left(40))));
        const QString time = QString::fromLatin1(key);
        SkipSpace();
        if (!Peek('{'))
            return Refuse(QStringLiteral("the values of %1 are not an object").arg(time));
        // "20261216091000" is passed over here and "20261216090000" goes on. The value is still
        // scanned, since the cursor has to end behind it and broken JSON inside it must fail the
        // block.
        if (!key.endsWith("0000"))
            return SkipValue(1); // only whole hours are hourly values
        std::optional<Element> temperature;
        std::optional<Element> humidity;
        const bool read = Members(1, [&](const QByteArray& element) {
            if (element == "temp")
                return Pair(QStringLiteral("temp"), time, temperature);
            if (element == "humidity")
                return Pair(QStringLiteral("humidity"), time, humidity);
            return SkipValue(2);
        });
        if (!read)
            return false;
        // The quality is compared as a number, so 0 and 1 pass and 0.5 does not. Both elements
        // must pass: a good temperature beside a null humidity leaves the hour without values.
        const auto usable = [](const std::optional<Element>& e) {
            return e && e->value && (e->quality == 0 || e->quality == 1) && std::isfinite(*e->value);
        };
        if (usable(temperature) && usable(humidity))
            hours.insert(time, TAmedasHour{double(*temperature->value), double(*humidity->value)});
        else
            hours.insert(time, std::nullopt);
        // An unusable hour is stored as an empty entry and does not fail the block. A time that
        // appears twice keeps its later entry.
        return true;
    }

    // An element's [value, quality]; a value that is no number is absent.
    bool Pair(const QString& element, const QString& time, std::optional<Element>& into) {
        const auto notAPair = [&] {
            return Refuse(QStringLiteral("%1 of %2 is not [value, quality]").arg(element, time));
        };
        SkipSpace();
        // Input that ends here is broken JSON, so no shape failure is recorded; any other value in
        // place of the array is reported as a wrong shape.
        if (!Take('['))
            return at_ < end_ ? (SkipValue(2), notAPair()) : false;
        Element pair;
        int count = 0;
        SkipSpace();
        if (!Take(']')) {
            do {
                SkipSpace();
                std::optional<double> number = Number();
                // Number takes nothing when it fails, so SkipValue starts at the same byte. In
                // [null, 0] the null is passed over and the value stays absent, with quality 0.
                if (!number && !SkipValue(3))
                    return false;
                if (count == 0)
                    pair.value = number;
                else if (count == 1 && !number)
                    return notAPair();
                else if (count == 1)
                    pair.quality = *number;
                // Elements past the second are checked as JSON and otherwise ignored, so [21.4, 0,
                // 5] reads like [21.4, 0], while [21.4, null] has already been refused.
                ++count;
                SkipSpace();
            } while (Take(','));
            if (!Take(']'))
                return false;
        }
        if (count < 2)
            return notAPair();
        into = pair;
        return true;
    }

    // An object's members, each key given to member, which reads its value.
    template <class Member> bool Members(int depth, Member member) {
        // The depth is tested before anything is taken. SkipValue passes depth + 1 for each level
        // inside, which bounds the recursion of the two together.
        if (depth > kMaxDepth || !Take('{'))
            return false;
        SkipSpace();
        if (Take('}'))
            return true;
        do {
            SkipSpace();
            std::optional<QByteArray> key = String();
            SkipSpace();
            // The order matters: the colon must be taken before member runs, as member expects the
            // cursor in front of the value. After a trailing comma String finds no key, so
            // {"a":1,} is refused.
            if (!key || !Take(':') || !member(*key))
                return false;
            SkipSpace();
        } while (Take(','));
        return Take('}');
    }

    // Checks a value of any kind and moves past it, keeping nothing. On false the cursor may stand
    // inside the value, so callers give up instead of trying another reading.
    bool SkipValue(int depth) {
        SkipSpace();
        if (depth > kMaxDepth || at_ == end_)
            return false;
        switch (*at_) {
        case '{':
            return Members(depth, [&](const QByteArray&) { return SkipValue(depth + 1); });
        case '[':
            ++at_;
            SkipSpace();
            if (Take(']'))
                return true;
            do {
                if (!SkipValue(depth + 1))
                    return false;
                SkipSpace();
            } while (Take(','));
            return Take(']');
        case '"':
            return String().has_value();
        case 't':
            return Word("true");
        case 'f':
            return Word("false");
        case 'n':
            return Word("null");
        default:
            return SkipNumber();
        }
    }

    // Passes over a number as JSON writes it; false, nothing taken, for anything else.
    bool SkipNumber() {
        const char* last = NumberEnd();
        if (!last)
            return false;
        at_ = last;
        return true;
    }

    // A number as JSON writes it, or nothing (and nothing taken) for anything else.
    std::optional<double> Number() {
        const char* last = NumberEnd();
        if (!last)
            return std::nullopt;
        double value = 0;
        const auto [end, error] = std::from_chars(at_, last, value);
        if (error != std::errc() || end != last)
            return std::nullopt;
        at_ = last;
        return value;
    }

    // Where the number at at_ ends; null where there is none. A number beyond
    // a double's range is refused, as Qt's own reader refuses it.
    const char* NumberEnd() const {
        const char* p = at_;
        const auto digits = [&] {
            const char* first = p;
            while (p < end_ && *p >= '0' && *p <= '9')
                ++p;
            return p > first;
        };
        if (p < end_ && *p == '-')
            ++p;
        // A leading zero stands alone: in 012 the number ends after the 0, and the caller then
        // fails on the 1, which is neither a comma nor a closing bracket.
        if (p < end_ && *p == '0')
            ++p;
        else if (!digits())
            return nullptr;
        // The comma operator steps past the point first and then demands a digit, so "1." is no
        // number.
        if (p < end_ && *p == '.' && (++p, !digits()))
            return nullptr;
        if (p < end_ && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p < end_ && (*p == '+' || *p == '-'))
                ++p;
            if (!digits())
                return nullptr;
        }
        // A number beyond a double's range is no number either; only a long
        // one or one with an exponent can be.
        constexpr ptrdiff_t kSurelyInRange = 15;
        // Up to 15 characters without an exponent cannot leave a double's range, so ordinary
        // readings skip this conversion. 1e999 is short but has an exponent, so it is tried and
        // refused.
        if (p - at_ > kSurelyInRange || std::find_if(at_, p, [](char c) { return c == 'e' || c == 'E'; }) != p) {
            double value = 0;
            if (std::from_chars(at_, p, value).ec != std::errc())
                return nullptr;
        }
        return p;
    }

    // A string's text as UTF-8, its escapes undone.
    std::optional<QByteArray> String() {
        if (!Take('"'))
            return std::nullopt;
        const char* first = at_;
        QString escaped; // only for a string with escapes
        bool hasEscapes = false;
        // run marks the start of the plain text not yet copied to escaped. It is moved behind each
        // escape, and the last stretch is added after the closing quote.
        const char* run = first;
        while (at_ < end_ && *at_ != '"') {
            // Raw control characters are let through, as Qt's own reader lets them.
            if (*at_ != '\\') {
                ++at_;
                continue;
            }
            hasEscapes = true;
            escaped += QString::fromUtf8(run, at_ - run);
            if (++at_ == end_)
                return std::nullopt;
            const char kind = *at_++;
            static constexpr std::string_view kSimple = "\"\\/bfnrt";
            static constexpr std::string_view kMeaning = "\"\\/\b\f\n\r\t";
            // The two strings run in parallel: n is at index 5 of kSimple, and index 5 of kMeaning
            // is the line feed. Changing one means changing the other at the same place.
            if (const auto simple = kSimple.find(kind); simple != std::string_view::npos) {
                escaped += QLatin1Char(kMeaning[simple]);
            } else if (kind == 'u' && end_ - at_ >= 4) {
                bool hex = false;
                const ushort unit = QByteArray(at_, 4).toUShort(&hex, 16);
                // toUShort also accepts forms such as a 0x prefix, so each of the four characters
                // must be a hex digit as well.
                if (!hex || !std::all_of(at_, at_ + 4, [](char h) { return std::isxdigit(uchar(h)); }))
                    return std::nullopt;
                // Added as one UTF-16 unit, so the two escapes of a surrogate pair join up in
                // escaped before toUtf8 converts them.
                escaped += QChar(unit);
                at_ += 4;
            } else {
                return std::nullopt;
            }
            run = at_;
        }
        if (at_ == end_)
            return std::nullopt;
        const char* last = at_++;
        // No copy is made: the key points into the block's bytes and is valid only while they
        // live. Time makes its own QString before storing it.
        if (!hasEscapes)
            return QByteArray::fromRawData(first, last - first);
        escaped += QString::fromUtf8(run, last - run);
        return escaped.toUtf8();
    }

    // Does not look at what follows the word; in nullx the null is taken and the caller fails on
    // the x.
    bool Word(std::string_view word) {
        if (size_t(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    void SkipSpace() {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r'))
            ++at_;
    }
    bool Peek(char c) const { return at_ < end_ && *at_ == c; }
    bool Take(char c) {
        if (!Peek(c))
            return false;
        ++at_;
        return true;
    }

    // A block of another shape: said once, and the scan ends.
    bool Refuse(const QString& why) {
        // The first reason is kept, so a later refusal cannot replace it.
        if (!failure_)
            failure_ = Bad(why);
        return false;
    }
    Failure Bad(const QString& why) const {
        return Failure{QStringLiteral("Observation block %1: %2").arg(name_, why)};
    }
    Failure NotJson() const { return Bad(QStringLiteral("not JSON (unreadable at byte %1)").arg(at_ - begin_)); }

    const char* begin_;
    const char* at_;
    const char* end_;
    const QString& name_;
    std::optional<Failure> failure_;
};

} // namespace

QString TAmedasBlock::FileName(const QDate& jstDate, int hour) {
    // Integer division rounds down to the block's first hour: 10 / 3 * 3 is 9, giving "_09.json",
    // and 23 gives "_21.json".
    return jstDate.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral("_%1.json").arg(hour / 3 * 3, 2, 10, QChar(u'0'));
}

QString TAmedasBlock::HourKey(const QDate& jstDate, int hour) {
    // Hour 24 of 2026-12-16 moves to the next date and 24 % 24 is 0, giving "20261217000000"; hour
    // 9 stays on its date as "20261216090000".
    const QDate date = hour == 24 ? jstDate.addDays(1) : jstDate;
    return date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%1").arg(hour % 24, 2, 10, QChar(u'0')) +
           QStringLiteral("0000");
}

Expected<QHash<QString, std::optional<TAmedasHour>>> TAmedasBlock::Read(const QByteArray& json, const QString& name) {
    return BlockScanner(json, name).Read();
}

int TAmedasBlock::KeepOwnHours(QHash<QString, std::optional<TAmedasHour>>& hours, const QDate& jstDate, int firstHour) {
    const QString day = jstDate.toString(QStringLiteral("yyyyMMdd"));
    int dropped = 0;
    for (auto it = hours.begin(); it != hours.end();) {
        // Characters 8 and 9 of the key are its hour. With firstHour 9, the hours 9, 10 and 11 of
        // that day stay.
        const int hour = it.key().mid(8, 2).toInt();
        const bool own = it.key().startsWith(day) && hour >= firstHour && hour < firstHour + 3;
        if (own) {
            ++it;
        } else {
            // erase returns the next entry, so the iterator is advanced in just one of the two
            // branches. Entries without values count as dropped too.
            it = hours.erase(it);
            ++dropped;
        }
    }
    return dropped;
}

void TAmedasBlock::FillDay(TDayHours& day, const QDate& jstDate,
                           const QHash<QString, std::optional<TAmedasHour>>& readings) {
    for (int hour = 1; hour <= 24; ++hour) {
        // An hour missing from readings and one stored without values both come out empty here,
        // and AddReading is still called, so every hour from 1 to 24 gets its call, in order.
        const std::optional<TAmedasHour> reading = readings.value(HourKey(jstDate, hour));
        day.AddReading(hour, reading ? std::optional<double>(reading->Temperature) : std::nullopt,
                       reading ? std::optional<double>(reading->Humidity) : std::nullopt);
    }
}
