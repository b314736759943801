#pragma once
// User-perceived characters (grapheme clusters): what a person counts in a text, so that an
// accented letter or a flag is one character wherever texts are measured, cut or typed out.

#include <QString>

#include <vector>

namespace nb {

std::vector<QString> graphemes(const QString& text);
int characterCount(const QString& text);
// The first `count` characters of the text (all of it when it has fewer).
QString firstCharacters(const QString& text, int count);
// Whether two texts are the same under Unicode canonical equivalence ("é" as one code point or as
// "e" and a combining accent).
bool canonicallyEqual(const QString& x, const QString& y);

}  // namespace nb
