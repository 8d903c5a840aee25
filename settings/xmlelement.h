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
};

// The first top-level element of `document`; false for malformed or
// truncated text (an element left open, a broken tag, nesting deeper than
// a sane limit).
bool ParseXmlElement(const QString& document, TXmlElement& root);

// Entities back into characters.
QString UnescapeXmlText(const QString& text);
