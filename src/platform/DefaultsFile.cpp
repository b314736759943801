// The defaults file's text: the tagged JSON form, and a reader that keeps damage where it is.

#include "platform/Defaults.h"

#include "platform/DefaultsWriter.h"
#include "platform/Json.h"
#include "platform/StoredRecord.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace nb {
namespace {

using json::Json;
using json::text::npos;
using json::text::skipSpace;
using json::text::stringEnd;
using json::text::valueEnd;

Json tagged(const DefaultsValue& v);

Json taggedArray(const DefaultsValue::Array& a) {
    Json out = Json::array();
    for (const auto& e : a) out.push_back(tagged(e));
    return out;
}

Json taggedDict(const DefaultsValue::Dict& d) {
    Json out = Json::object();
    for (const auto& [k, e] : d) out[k.toStdString()] = tagged(e);
    return out;
}

Json tagged(const DefaultsValue& v) {
    switch (v.kind()) {
    case DefaultsValue::Kind::Bool: return {{"bool", *v.asBool()}};
    case DefaultsValue::Kind::Int: return {{"int", *v.asInt()}};
    case DefaultsValue::Kind::Double: {
        // JSON has no infinities or NaN: a non-finite double is stored as null, which every read takes as nothing.
        double d = *v.asDouble();
        return std::isfinite(d) ? Json{{"double", d}} : Json{{"double", nullptr}};
    }
    case DefaultsValue::Kind::String: return {{"string", v.asString()->toStdString()}};
    case DefaultsValue::Kind::Data: return {{"data", v.asData()->toBase64().toStdString()}};
    case DefaultsValue::Kind::Array: return {{"array", taggedArray(*v.asArray())}};
    case DefaultsValue::Kind::Dict: return {{"dict", taggedDict(*v.asDict())}};
    }
    return nullptr;
}

// The kinds' names, as each value's one key spells them.
constexpr std::string_view kindNames[] = {"bool", "int", "double", "string", "data", "array", "dict"};

[[noreturn]] void malformed(const std::string& why) { throw std::runtime_error("defaults file: " + why); }

DefaultsValue untagged(const Json& j) {
    if (!j.is_object() || j.size() != 1) malformed("a value is not a one-key kind object");
    auto first = j.begin();
    const std::string kind = first.key();
    const Json& v = first.value();
    if (kind == "bool" && v.is_boolean()) return DefaultsValue(v.get<bool>());
    if (kind == "int" && v.is_number_integer()) {
        try {
            return DefaultsValue(json::toInt(v));  // beyond 64 bits is damage, not a wrapped number
        } catch (const json::DecodeError& e) {
            malformed(e.what());
        }
    }
    // Kept as it was written (a non-finite double writes as null again), so that a later write
    // does not drop it; every read takes it as nothing.
    if (kind == "double" && v.is_null()) return DefaultsValue(std::numeric_limits<double>::quiet_NaN());
    if (kind == "double" && v.is_number()) return DefaultsValue(v.get<double>());
    if (kind == "string" && v.is_string()) return DefaultsValue(QString::fromStdString(v.get<std::string>()));
    if (kind == "data" && v.is_string()) {
        auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(v.get<std::string>()),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) malformed("bad base64 data");
        return DefaultsValue(*decoded);
    }
    if (kind == "array" && v.is_array()) {
        DefaultsValue::Array out;
        out.reserve(v.size());
        for (const auto& e : v) out.push_back(untagged(e));
        return DefaultsValue(std::move(out));
    }
    if (kind == "dict" && v.is_object()) {
        DefaultsValue::Dict out;
        for (const auto& [k, e] : v.items()) out.emplace(QString::fromStdString(k), untagged(e));
        return DefaultsValue(std::move(out));
    }
    malformed("unknown kind or wrong value for kind \"" + kind + "\"");
}

// Why a value's text cannot be read; empty when it can.
std::string whyUnreadable(std::string_view value) {
    try {
        untagged(json::parseText(value));  // bounded nesting keeps the recursive reading safe
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

// The key whose string starts at `at`, and where the text after its colon starts.
std::optional<std::pair<std::string, std::size_t>> keyAt(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] != '"') return std::nullopt;
    const std::size_t end = stringEnd(text, at);
    if (end == npos) return std::nullopt;
    std::size_t colon = skipSpace(text, end);
    if (colon == text.size() || text[colon] != ':') return std::nullopt;
    try {
        const Json key = json::parseText(text.substr(at, end - at));
        if (!key.is_string()) return std::nullopt;
        return std::pair{key.get<std::string>(), skipSpace(text, colon + 1)};
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

// Whether a member of the file's shape ("key": {"kind": …) starts at `at`: the places to look for
// the next member after damage. Cheap, so that a damaged stretch costs no more than its length.
bool looksLikeMember(std::string_view text, std::size_t at) {
    if (text[at] != '"' || (at > 0 && text[at - 1] == '\\')) return false;
    const std::size_t end = stringEnd(text, at);
    if (end == npos) return false;
    std::size_t p = skipSpace(text, end);
    if (p == text.size() || text[p] != ':') return false;
    p = skipSpace(text, p + 1);
    if (p == text.size() || text[p] != '{') return false;
    p = skipSpace(text, p + 1);
    for (std::string_view kind : kindNames) {
        if (p + kind.size() + 2 <= text.size() && text[p] == '"' && text.substr(p + 1, kind.size()) == kind &&
            text[p + 1 + kind.size()] == '"')
            return keyAt(text, at).has_value();
    }
    return false;
}

struct Member {
    std::string key;
    std::size_t begin;       // its key's quote
    std::string_view value;  // its value's text
    DefaultsValue read;
    std::size_t separator;   // the comma or closing brace after it
};

// The member whose key's quote is at `at`, when it reads on its own and a comma or the object's
// closing brace follows it.
std::optional<Member> memberAt(std::string_view text, std::size_t at) {
    const auto key = keyAt(text, at);
    if (!key) return std::nullopt;
    const std::size_t begin = key->second;
    const std::size_t end = valueEnd(text, begin);
    if (end == npos || text[end] == ']') return std::nullopt;
    std::size_t last = end;
    while (last > begin && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    const std::string_view value = text.substr(begin, last - begin);
    try {
        return Member{key->first, at, value, untagged(json::parseText(value)), end};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Members read one after another from `at` while each reads and a comma parts them.
struct Chain {
    enum class End { Closed, Nested, Broken };
    std::vector<Member> members;
    End end = End::Broken;
    std::size_t next = 0;  // Broken: where the member that did not read starts; else past the brace
};

Chain chainAt(std::string_view text, std::size_t at) {
    Chain chain;
    while (auto member = memberAt(text, at)) {
        const std::size_t separator = member->separator;
        chain.members.push_back(std::move(*member));
        at = skipSpace(text, separator + 1);
        if (text[separator] == '}') {
            // A brace with more text after it closed an object within a value, not the file's.
            chain.end = at == text.size() ? Chain::End::Closed : Chain::End::Nested;
            chain.next = at;
            return chain;
        }
    }
    chain.next = at;
    return chain;
}

// A stretch of the text that did not read, from `begin` to the next member that does.
struct Stretch {
    std::size_t begin, end;
};

// The members of the file's text and the damaged stretches between them.
struct FileText {
    std::vector<Member> members;
    std::vector<Stretch> damaged;
};

FileText readFileText(std::string_view text) {
    FileText file;
    std::size_t at = skipSpace(text, 0);
    const bool opens = at < text.size() && text[at] == '{';
    if (opens) {
        at = skipSpace(text, at + 1);
        if (at < text.size() && text[at] == '}' && skipSpace(text, at + 1) == text.size()) return file;  // {}
    }
    Chain chain = opens ? chainAt(text, at) : Chain{{}, Chain::End::Broken, at};
    for (;;) {
        for (Member& member : chain.members) file.members.push_back(std::move(member));
        if (chain.end == Chain::End::Closed) return file;
        // Resynchronise: the next place where a member of the file's shape reads, and the members
        // that follow it up to the file's end or the next damage. A chain that ends in a brace with
        // more text after it lay within a damaged value; nothing inside it is looked at again.
        const std::size_t damageBegins = chain.next;
        Chain found;
        for (std::size_t q = damageBegins; q < text.size(); ++q) {
            if (!looksLikeMember(text, q)) continue;
            Chain candidate = chainAt(text, q);
            if (candidate.members.empty()) continue;
            if (candidate.end == Chain::End::Nested) {
                q = candidate.next - 1;
                continue;
            }
            found = std::move(candidate);
            break;
        }
        const std::size_t damageEnds = found.members.empty() ? text.size() : found.members.front().begin;
        if (damageEnds > damageBegins || found.members.empty()) file.damaged.push_back({damageBegins, damageEnds});
        if (found.members.empty()) return file;
        chain = std::move(found);
    }
}

// A damaged stretch's text without the separators and space around it, and without the file's
// closing brace when it runs to the end.
std::string_view trimmed(std::string_view text, Stretch s, bool opens) {
    std::string_view part = text.substr(s.begin, s.end - s.begin);
    auto trimBack = [&] {
        while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) part.remove_suffix(1);
    };
    trimBack();
    if (s.end == text.size() && opens && !part.empty() && part.back() == '}') part.remove_suffix(1);
    else if (!part.empty() && part.back() == ',') part.remove_suffix(1);
    trimBack();
    return part;
}

QByteArray bytesOf(std::string_view text) { return QByteArray(text.data(), qsizetype(text.size())); }

// One key's copies in the file, in order: each either read, or only its text.
struct Copy {
    std::optional<DefaultsValue> read;
    std::string_view text;
    std::string why;  // why it did not read
};

}  // namespace

void DefaultsFileText::set(const QString& key, const DefaultsValue& value) {
    std::string name = key.toStdString();
    // Compact, as one dump of the whole object writes it (an indented dump grows with the square of
    // the nesting). Data goes straight in: base64 needs no escapes, and the values a settings file
    // holds are mostly data.
    QByteArray text = QByteArray::fromStdString(Json(name).dump()) + ':';
    if (const QByteArray* data = value.asData()) text += "{\"data\":\"" + data->toBase64() + "\"}";
    else text += QByteArray::fromStdString(tagged(value).dump());
    members_.insert_or_assign(key, Member{std::move(name), std::move(text)});
}

void DefaultsFileText::remove(const QString& key) { members_.erase(key); }

QByteArray DefaultsFileText::text() const {
    // The file's object orders its members by their keys' bytes; of two keys spelt alike there (text
    // that is not Unicode), the later one stands.
    std::map<std::string_view, const QByteArray*> order;
    qsizetype size = 2;
    for (const auto& [key, member] : members_) order.insert_or_assign(member.key, &member.text);
    for (const auto& [name, text] : order) size += text->size() + 1;
    QByteArray out;
    out.reserve(size);
    out += '{';
    for (const auto& [name, text] : order) {
        if (out.size() > 1) out += ',';
        out += *text;
    }
    out += '}';
    return out;
}

QByteArray encodeDefaultsFile(const std::map<QString, DefaultsValue>& values) {
    DefaultsFileText text;
    for (const auto& [key, value] : values) text.set(key, value);
    return text.text();
}

DefaultsFileContents decodeDefaultsFile(const QByteArray& bytes) {
    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    FileText file = readFileText(text);
    if (file.members.empty() && !file.damaged.empty()) malformed("no value in it can be read");
    const std::size_t first = skipSpace(text, 0);
    const bool opens = first < text.size() && text[first] == '{';

    DefaultsFileContents contents;
    std::map<std::string, std::vector<Copy>> copies;
    for (Member& member : file.members) copies[member.key].push_back({std::move(member.read), member.value, {}});
    for (const Stretch& stretch : file.damaged) {
        const std::string_view part = trimmed(text, stretch, opens);
        const auto key = keyAt(part, 0);
        if (key && key->second < part.size()) {
            const std::string_view value = part.substr(key->second);
            const std::string why = whyUnreadable(value);
            copies[key->first].push_back({std::nullopt, value, why.empty() ? "it does not end where it should" : why});
        } else if (!part.empty() || stretch.end == text.size()) {
            contents.unplaced << QStringLiteral("bytes %1 to %2").arg(stretch.begin).arg(stretch.end);
        }
    }
    // Of a key's copies the last that reads is used; the last other one is kept aside, and a
    // third copy only in the file's own copy. A value kept aside replaces an earlier copy there,
    // wherever that stood in the file.
    std::map<QString, QByteArray> asides;
    for (auto& [name, list] : copies) {
        const QString key = QString::fromStdString(name);
        auto used = std::find_if(list.rbegin(), list.rend(), [](const Copy& c) { return c.read.has_value(); });
        if (used != list.rend()) contents.values.insert_or_assign(key, *used->read);
        const Copy* aside = nullptr;
        int others = 0;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (it == used) continue;
            ++others;
            if (!aside || (aside->read && !it->read)) aside = &*it;  // a damaged copy first
        }
        if (!aside) continue;
        asides.insert_or_assign(key, bytesOf(aside->text));
        contents.damaged << QStringLiteral("\"%1\" (%2)")
                                .arg(key, aside->read ? QStringLiteral("a second copy of it, not used")
                                                      : QString::fromStdString(aside->why));
        if (others > 1) contents.unplaced << QStringLiteral("%1 more copies of \"%2\"").arg(others - 1).arg(key);
    }
    for (auto& [key, text] : asides) contents.values.insert_or_assign(stored::corruptKey(key), DefaultsValue(text));
    return contents;
}

}  // namespace nb
