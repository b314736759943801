#include "platform/Defaults.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace nb {
namespace {

using nlohmann::json;

json tagged(const DefaultsValue& v);

json taggedArray(const DefaultsValue::Array& a) {
    json out = json::array();
    for (const auto& e : a) out.push_back(tagged(e));
    return out;
}

json taggedDict(const DefaultsValue::Dict& d) {
    json out = json::object();
    for (const auto& [k, e] : d) out[k.toStdString()] = tagged(e);
    return out;
}

json tagged(const DefaultsValue& v) {
    switch (v.kind()) {
    case DefaultsValue::Kind::Bool: return {{"bool", *v.asBool()}};
    case DefaultsValue::Kind::Int: return {{"int", *v.asInt()}};
    case DefaultsValue::Kind::Double: {
        // JSON has no infinities or NaN: a non-finite double is stored as null and reads back as absent.
        double d = *v.asDouble();
        return std::isfinite(d) ? json{{"double", d}} : json{{"double", nullptr}};
    }
    case DefaultsValue::Kind::String: return {{"string", v.asString()->toStdString()}};
    case DefaultsValue::Kind::Data: return {{"data", v.asData()->toBase64().toStdString()}};
    case DefaultsValue::Kind::Array: return {{"array", taggedArray(*v.asArray())}};
    case DefaultsValue::Kind::Dict: return {{"dict", taggedDict(*v.asDict())}};
    }
    return nullptr;
}

[[noreturn]] void malformed(const std::string& why) { throw std::runtime_error("defaults file: " + why); }

std::optional<DefaultsValue> untagged(const json& j) {
    if (!j.is_object() || j.size() != 1) malformed("a value is not a one-key kind object");
    auto first = j.begin();
    const std::string kind = first.key();
    const json& v = first.value();
    if (kind == "bool" && v.is_boolean()) return DefaultsValue(v.get<bool>());
    if (kind == "int" && v.is_number_integer()) return DefaultsValue(v.get<std::int64_t>());
    if (kind == "double" && v.is_null()) return std::nullopt;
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
        for (const auto& e : v)
            if (auto u = untagged(e)) out.push_back(*u);
        return DefaultsValue(std::move(out));
    }
    if (kind == "dict" && v.is_object()) {
        DefaultsValue::Dict out;
        for (const auto& [k, e] : v.items())
            if (auto u = untagged(e)) out.emplace(QString::fromStdString(k), *u);
        return DefaultsValue(std::move(out));
    }
    malformed("unknown kind or wrong value for kind \"" + kind + "\"");
}

QString defaultPath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/nimbrelune/defaults.json");
}

}  // namespace

QByteArray encodeDefaultsFile(const std::map<QString, DefaultsValue>& values) {
    json out = json::object();
    for (const auto& [k, v] : values) out[k.toStdString()] = tagged(v);
    return QByteArray::fromStdString(out.dump(1));
}

std::map<QString, DefaultsValue> decodeDefaultsFile(const QByteArray& bytes) {
    json root;
    try {
        root = json::parse(bytes.begin(), bytes.end());
    } catch (const json::exception& e) {
        malformed(e.what());
    }
    if (!root.is_object()) malformed("not an object");
    std::map<QString, DefaultsValue> values;
    for (const auto& [k, v] : root.items())
        if (auto u = untagged(v)) values.emplace(QString::fromStdString(k), *u);
    return values;
}

Defaults& Defaults::shared() {
    static Defaults* instance = [] {
        auto* d = new Defaults(defaultPath());
        d->load();
        if (auto* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, d, &Defaults::flush);
        return d;
    }();
    return *instance;
}

std::unique_ptr<Defaults> Defaults::inMemory() { return std::unique_ptr<Defaults>(new Defaults(QString())); }

std::unique_ptr<Defaults> Defaults::atFile(const QString& path) {
    std::unique_ptr<Defaults> d(new Defaults(path));
    d->load();
    return d;
}

Defaults::Defaults(QString path) : path_(std::move(path)) {}

Defaults::~Defaults() { flush(); }

void Defaults::load() {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return;  // no file yet: start empty
    QByteArray bytes = file.readAll();
    file.close();
    try {
        values_ = decodeDefaultsFile(bytes);
    } catch (const std::exception& e) {
        // Never overwrite what the user had: move it aside and start empty.
        quarantinedPath_ =
            path_ + QStringLiteral(".corrupt-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QFile::rename(path_, quarantinedPath_);
        logLine(QStringLiteral("Nimbrelune: settings file unreadable (%1), moved to %2")
                    .arg(QString::fromUtf8(e.what()), quarantinedPath_));
        values_.clear();
    }
}

std::optional<DefaultsValue> Defaults::value(const QString& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool Defaults::contains(const QString& key) const { return values_.count(key) != 0; }

std::optional<QByteArray> Defaults::data(const QString& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.asData()) return std::nullopt;
    return *it->second.asData();
}

std::optional<QString> Defaults::string(const QString& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.asString()) return std::nullopt;
    return *it->second.asString();
}

std::optional<double> Defaults::real(const QString& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    const auto& v = it->second;
    if (auto d = v.asDouble()) return std::isfinite(*d) ? std::optional<double>(*d) : std::nullopt;
    if (auto i = v.asInt()) return double(*i);
    if (auto b = v.asBool()) return *b ? 1.0 : 0.0;
    return std::nullopt;
}

std::optional<std::int64_t> Defaults::integer(const QString& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    const auto& v = it->second;
    if (auto i = v.asInt()) return *i;
    if (auto b = v.asBool()) return *b ? 1 : 0;
    if (auto d = v.asDouble()) {
        if (!std::isfinite(*d) || std::fabs(*d) >= 9.2e18) return std::nullopt;
        return std::int64_t(*d);
    }
    return std::nullopt;
}

std::optional<bool> Defaults::boolean(const QString& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    const auto& v = it->second;
    if (auto b = v.asBool()) return *b;
    if (auto i = v.asInt()) return *i != 0;
    if (auto d = v.asDouble()) return std::isfinite(*d) ? std::optional<bool>(*d != 0) : std::nullopt;
    return std::nullopt;
}

void Defaults::set(const QString& key, DefaultsValue value) {
    values_.insert_or_assign(key, std::move(value));
    ++writeCount_;
    scheduleWrite();
    emit changed(key);
}

void Defaults::remove(const QString& key) {
    if (values_.erase(key) == 0) return;
    ++writeCount_;
    scheduleWrite();
    emit changed(key);
}

void Defaults::scheduleWrite() {
    if (path_.isEmpty()) return;
    dirty_ = true;
    if (writeScheduled_) return;
    writeScheduled_ = true;
    // Without an event loop (command-line modes) the write waits for flush() or destruction.
    if (QCoreApplication::instance())
        QTimer::singleShot(0, this, [this] {
            writeScheduled_ = false;
            flush();
        });
}

void Defaults::flush() {
    if (!dirty_ || path_.isEmpty()) return;
    if (writeFile()) dirty_ = false;
}

bool Defaults::writeFile() {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        logLine(QStringLiteral("Nimbrelune: cannot write settings file %1: %2").arg(path_, file.errorString()));
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(encodeDefaultsFile(values_));
    if (!file.commit()) {
        logLine(QStringLiteral("Nimbrelune: cannot write settings file %1: %2").arg(path_, file.errorString()));
        return false;
    }
    ++fileWriteCount_;
    return true;
}

}  // namespace nb
