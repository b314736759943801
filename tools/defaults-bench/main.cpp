// defaults-bench [N...]
//
// For each N (default 0 100000 400000) prints the milliseconds taken to read a settings file whose
// one key holds an array of N small tagged dictionaries, and to parse a stored record (the JSON
// text of a data value) that is an array of N small objects. Both should grow in step with N.

#include "platform/Defaults.h"
#include "platform/Json.h"

#include <QByteArray>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// `open`, then n elements made by `element` separated by commas, then `close`.
template <class Element>
QByteArray list(const char* open, long n, Element element, const char* close) {
    QByteArray text = open;
    for (long i = 0; i < n; ++i) {
        if (i > 0) text += ',';
        text += element(QByteArray::number(qlonglong(i)));
    }
    return text + close;
}

QByteArray settingsFile(long n) {
    return list("{\"nimbrelune_other\": {\"bool\": true}, \"nimbrelune_list\": {\"array\": [", n,
                [](const QByteArray& i) { return "{\"dict\": {\"id\": {\"int\": " + i + "}, \"on\": {\"bool\": false}}}"; },
                "]}}");
}

QByteArray record(long n) {
    return list("[", n, [](const QByteArray& i) { return "{\"id\": " + i + ", \"text\": \"item\", \"done\": false}"; }, "]");
}

template <class Work>
double milliseconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::strtol(argv[i], nullptr, 10));
    if (counts.empty()) counts = {0, 100000, 400000};
    std::printf("%10s %12s %14s %12s %14s\n", "N", "file MB", "file read ms", "record MB", "record parse ms");
    for (long n : counts) {
        const QByteArray file = settingsFile(n);
        const QByteArray json = record(n);
        std::size_t keys = 0;
        const double fileMs = milliseconds([&] { keys = nb::decodeDefaultsFile(file).values.size(); });
        std::size_t items = 0;
        const double recordMs = milliseconds([&] { items = nb::json::parse(json).size(); });
        std::printf("%10ld %12.1f %14.1f %12.1f %14.1f\n", n, file.size() / 1e6, fileMs, json.size() / 1e6, recordMs);
        if (keys != 2 || items != std::size_t(n)) {
            std::fprintf(stderr, "defaults-bench: read %zu keys and %zu items\n", keys, items);
            return 1;
        }
    }
    return 0;
}
