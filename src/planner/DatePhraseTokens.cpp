/*
 * Cuts text into number, word and punctuation tokens and answers small questions about them for
 * the parser. Tokens keep their begin and end in the original text, so a phrase found among them
 * can be traced back to its place there. Spaces give no token and survive only as the spaceBefore
 * flag of the next one.
 */
#include "planner/DatePhraseParser.h"

namespace nb::datephrase {

namespace {
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
}  // namespace

std::vector<Token> tokenize(const QString& text) {
    std::vector<Token> tokens;
    const int n = int(text.size());
    // The start of the text counts as a space before the first token.
    bool space = true;
    int i = 0;
    while (i < n) {
        QChar c = text[i];
        if (c.isSpace()) {
            space = true;
            ++i;
            continue;
        }
        Token t;
        t.begin = i;
        t.spaceBefore = space;
        space = false;
        if (isAsciiDigit(c)) {
            t.kind = Token::Number;
            std::int64_t value = 0;
            while (i < n && isAsciiDigit(text[i])) {
                // The guard stops growth at seven digits, so the value fits an int however long
                // the run is; digits still counts them all.
                if (value < 1000000) value = value * 10 + (text[i].unicode() - '0');
                ++t.digits;
                ++i;
            }
            t.value = int(value);
        } else if (c.isLetter()) {
            // A word is letters only: "3pm" gives "3" and "pm", and "o'clock" gives three tokens,
            // as oclock expects.
            t.kind = Token::Word;
            t.capital = c.isUpper();
            while (i < n && text[i].isLetter()) ++i;
            t.text = text.mid(t.begin, i - t.begin).toLower();
        } else {
            t.kind = Token::Punct;
            // En and em dashes read as a hyphen in ranges ("10am–2pm"), a typographic apostrophe as one.
            bool dash = c == QChar(0x2013) || c == QChar(0x2014);
            bool apostrophe = c == QChar(0x2019);
            t.text = dash ? QStringLiteral("-") : apostrophe ? QStringLiteral("'") : QString(c);
            ++i;
        }
        t.end = i;
        tokens.push_back(std::move(t));
    }
    return tokens;
}

bool closesPhrase(const QString& p) {
    static const QString closers = QStringLiteral(".,;:!?)]}\"'");
    return p.size() == 1 && closers.contains(p[0]);
}

// The words that join the two ends of a range: "-", "to", "till", "til", "until", "through", "thru".
bool Parser::rangeWord(int i) const {
    if (punct(i, '-')) return true;
    for (const char* w : {"to", "till", "til", "until", "through", "thru"})
        if (word(i, w)) return true;
    return false;
}

// False for a token glued to a word or number, such as the "2" of "v2"; "(friday" passes.
bool Parser::startsAtBoundary(int i) const {
    if (i == 0 || tokens_[i].spaceBefore) return true;
    return tokens_[i - 1].kind == Token::Punct;
}

}  // namespace nb::datephrase
