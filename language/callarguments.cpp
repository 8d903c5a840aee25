/*
 * Counts the arguments of a parenthesised list and the parameters of a SUBROUTINE line from lexer
 * tokens. subroutineParameters finds the SUBROUTINE line and gathers its tokens, line by line,
 * over at most MaxListLines lines. After each line it asks countList whether the list has closed,
 * so a -1 from countList means "read one more line".
 */
#include "callarguments.h"

namespace callarguments {

namespace {

    using L1 = QLatin1String;

    // A parameter list that spills over this many lines is not counted.
    constexpr int MaxListLines = 20;

} // namespace

int countList(const TLineTokens& tokens, int open)
{
    // An `open` past the end, or a token there other than "(", means there is no list: 0, not -1.
    if (open >= tokens.size() || tokens[open].text != L1("("))
        return 0;
    int depth = 0;
    int count = 1;
    for (int i = open; i < tokens.size(); ++i) {
        const TSourceToken& token = tokens[i];
        // Any token that is neither code nor a string, a comment say, leaves the list unclosed.
        if (!token.isCode() && token.kind != TTokenKind::String)
            return -1;
        if (token.text == L1("(")) {
            ++depth;
        } else if (token.text == L1(")")) {
            // The ")" that brings depth back to 0 ends the list. "()" gives 0, and "(A, B(1, 2))"
            // gives 2, because only the comma at depth 1 counts.
            if (--depth == 0)
                return i == open + 1 ? 0 : count;
        } else if (token.text == L1(",") && depth == 1) {
            ++count;
        }
    }
    return -1;
}

int subroutineParameters(const QList<TLineTokens>& lines)
{
    for (int line = 0; line < lines.size(); ++line) {
        const TLineTokens& tokens = lines[line];
        int at = 0;
        if (at < tokens.size() && tokens[at].kind == TTokenKind::Label)
            ++at;
        if (at >= tokens.size() || !tokens[at].isWord(L1("SUBROUTINE")))
            continue;
        // The list as one run of tokens, comments and line ends left out.
        TLineTokens list;
        for (int more = line; more < lines.size() && more < line + MaxListLines; ++more) {
            for (int i = more == line ? at + 1 : 0; i < lines[more].size(); ++i) {
                const TSourceToken& token = lines[more][i];
                if (token.kind == TTokenKind::Comment)
                    break;
                if (token.isWord(L1("VAR.ARGS")) || token.text == L1("="))
                    return -1;
                list.append(token);
            }
            // Token 0 of `list` is the word after SUBROUTINE (its name), so the "(" is looked for
            // at index 1. The list is counted again after each added line until it closes.
            const int count = countList(list, 1);
            if (count >= 0)
                return count;
        }
        return -1;
    }
    return -1;
}

} // namespace callarguments
