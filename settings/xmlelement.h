#pragma once

#include <QString>
#include <vector>

// A small, tolerant XML element reader for the store files of this program:
// elements, one or more attributes (only the first is kept), text, comments,
// CDATA and a leading declaration. Entities: the five usual ones, "&pos;"
// for the apostrophe (written by earlier versions) and numeric references;
// an unknown entity stays as written.
struct TXmlElement {
    QString name;
    QString attribute;      // value of the first attribute
    bool hasAttribute = false;
    QString text;           // the element's own text, entities resolved
    std::vector<TXmlElement> children;
    bool complete = true; // false: cut off by the fault of a damaged document
};

// Where and why reading a damaged document stopped.
struct TXmlFault {
    qsizetype position = -1; // index into the document
    QString reason;
};

// The first top-level element of `document`. Malformed or truncated text (an
// element left open, a broken tag, nesting deeper than a sane limit) answers
// false with where and why in `fault`, and `root` keeps what was read before
// the fault: every element whose start tag was read whole, those cut off
// marked incomplete.
bool ParseXmlElement(const QString& document, TXmlElement& root, TXmlFault& fault);

// Entities back into characters.
QString UnescapeXmlText(const QString& text);
