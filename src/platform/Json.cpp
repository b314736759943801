#include "platform/Json.h"

#include <charconv>
#include <limits>

namespace nb::json {

bool toBool(const Json& j) {
    if (!j.is_boolean()) throw DecodeError("expected a boolean");
    return j.get<bool>();
}

std::int64_t toInt(const Json& j) {
    if (j.is_number_integer()) {
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            throw DecodeError("integer out of range");
        return j.get<std::int64_t>();
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18) return std::int64_t(d);
    }
    throw DecodeError("expected an integer");
}

int Codec<int>::decode(const Json& j) {
    std::int64_t v = toInt(j);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw DecodeError("integer out of range");
    return int(v);
}

double toDouble(const Json& j) {
    if (!j.is_number()) throw DecodeError("expected a number");
    return j.get<double>();
}

QString toString(const Json& j) {
    if (!j.is_string()) throw DecodeError("expected a string");
    return QString::fromStdString(j.get<std::string>());
}

QUuid toUuid(const Json& j) {
    QString s = toString(j);
    // Exactly the 8-4-4-4-12 hex form, in either case; braces or other shapes are not UUIDs here.
    if (s.size() != 36) throw DecodeError("malformed UUID");
    QUuid id = QUuid::fromString(s);
    if (id.isNull() && s != QStringLiteral("00000000-0000-0000-0000-000000000000")) throw DecodeError("malformed UUID");
    return id;
}

Date toDate(const Json& j) { return Date{toDouble(j)}; }

Json fromString(const QString& s) { return s.toStdString(); }

Json fromUuid(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper().toStdString(); }

Json fromDate(Date d) { return d.sinceReference; }

QUuid newUuid() { return QUuid::createUuid(); }

int intKey(const std::string& key) {
    int value = 0;
    const char* begin = key.data();
    const char* end = begin + key.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || begin == end) throw DecodeError("expected an integer key");
    return value;
}

const Json& expectObject(const Json& j) {
    if (!j.is_object()) throw DecodeError("expected an object");
    return j;
}

Json parse(const QByteArray& bytes) {
    // The parser itself keeps its own stack; the bound stops the tree before it is built.
    auto bounded = [](int depth, Json::parse_event_t event, Json&) {
        if (depth >= maxDepth && (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start))
            throw DecodeError("nested deeper than " + std::to_string(maxDepth) + " levels");
        return true;
    };
    try {
        return Json::parse(bytes.begin(), bytes.end(), bounded);
    } catch (const Json::exception& e) {
        throw DecodeError(e.what());
    }
}

QByteArray dump(const Json& j) {
    // Non-finite numbers have no JSON form; replace invalid UTF-8 rather than throw.
    return QByteArray::fromStdString(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace nb::json
