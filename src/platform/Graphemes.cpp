/*
 * Walks Unicode grapheme boundaries, given as UTF-16 offsets, to split, count and cut text without
 * breaking a character apart.
 */
#include "platform/Graphemes.h"

#include <QTextBoundaryFinder>

namespace nb {

std::vector<QString> graphemes(const QString& text) {
    std::vector<QString> out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // Each boundary ends one cluster and starts the next; the finder gives -1 past the last one,
    // which ends the loop.
    for (qsizetype next = finder.toNextBoundary(); next >= 0; next = finder.toNextBoundary()) {
        if (next > start) out.push_back(text.mid(start, next - start));
        start = next;
    }
    return out;
}

int characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0) ++count;
    return count;
}

QString firstCharacters(const QString& text, int count) {
    if (count <= 0) return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int n = 0; n < count; ++n) {
        end = finder.toNextBoundary();
        // The text ran out first: asking for 5 characters of "abc" returns "abc" whole.
        if (end < 0) return text;
    }
    return text.left(end);
}

bool canonicallyEqual(const QString& x, const QString& y) {
    if (x == y) return true;
    return x.normalized(QString::NormalizationForm_D) == y.normalized(QString::NormalizationForm_D);
}

}  // namespace nb
